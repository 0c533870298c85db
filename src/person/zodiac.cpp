#include "person/zodiac.h"

#include "person/personal_data.h"
#include "platform/number_text.h"

namespace horoskop {
namespace {

// By sign number, from 1; code page 437 (ö 94h, ü 81h).
constexpr std::array<std::string_view, kZodiacSignCount> kSignNames = {
    "Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs",
    "L\x94we",    "Jungfrau", "Waage", "Skorpion", "Sch\x81tze", "Steinbock",
};

// Month-day numbers, both bounds included.
struct MonthDayRange {
  double from = 0;
  double to = 0;
};

// Two ranges per sign, by sign number: the end of one month and the start of
// the next. Every month's upper range ends at day 31 and every lower range
// starts at day 0, whatever the month's real length.
constexpr std::array<std::array<MonthDayRange, 2>, kZodiacSignCount> kSignRanges = {{
    {{{121, 131}, {200, 219}}},
    {{{220, 231}, {300, 320}}},
    {{{321, 331}, {400, 420}}},
    {{{421, 431}, {500, 520}}},
    {{{521, 531}, {600, 621}}},
    {{{622, 631}, {700, 722}}},
    {{{723, 731}, {800, 823}}},
    {{{824, 831}, {900, 923}}},
    {{{924, 931}, {1000, 1023}}},
    {{{1024, 1031}, {1100, 1122}}},
    {{{1123, 1131}, {1200, 1221}}},
    {{{1222, 1231}, {100, 120}}},
}};

constexpr std::array<std::string_view, 9> kPaddedDays = {"01", "02", "03", "04", "05", "06", "07", "08", "09"};

// The first two characters, with a one-digit day value written as two digits.
std::string dayText(std::string_view birthDate) {
  const std::string_view firstTwo = birthDate.substr(0, 2);
  const double day = numberFromText(firstTwo);
  for (std::size_t d = 1; d <= kPaddedDays.size(); ++d)
    if (day == static_cast<double>(d)) return std::string(kPaddedDays[d - 1]);
  return std::string(firstTwo);
}

// Characters 4 and 5, or as many of them as the text has.
std::string_view monthText(std::string_view birthDate) {
  return birthDate.size() > 3 ? birthDate.substr(3, 2) : std::string_view{};
}

}  // namespace

std::optional<ZodiacSign> ZodiacSign::named(std::string_view name) {
  for (const ZodiacSign sign : all())
    if (sign.name() == name) return sign;
  return std::nullopt;
}

std::string_view ZodiacSign::name() const { return kSignNames[static_cast<std::size_t>(number_ - 1)]; }

std::string ZodiacSign::dataFileName() const { return std::to_string(number_) + ".vga"; }

SignLine::SignLine(std::string_view text) : sign_(ZodiacSign::named(text)) {
  if (!sign_) otherText_ = text;
}

std::string_view SignLine::text() const { return sign_ ? sign_->name() : std::string_view(otherText_); }

void signFromBirthDate(PersonalData& personal) {
  const std::string_view birthDate = personal.birthDate;
  // A real number: "3.01" (month "3." and day "01") is 3.01 and falls in no range.
  const double monthDay = numberFromText(std::string(monthText(birthDate)) + dayText(birthDate));
  // The ranges do not overlap, so at most one matches.
  for (const ZodiacSign sign : ZodiacSign::all())
    for (const MonthDayRange& range : kSignRanges[static_cast<std::size_t>(sign.number() - 1)])
      if (range.from <= monthDay && monthDay <= range.to) personal.sign = sign;
}

}  // namespace horoskop
