#include "person/zodiac.h"

#include "person/personal_data.h"
#include "platform/number_text.h"

namespace horoskop {
namespace {

struct SignRange {
  double from = 0;  // month-day number, both bounds included
  double to = 0;
  std::string_view sign;
};

// Two ranges per sign; every month's upper range ends at day 31 and every lower
// range starts at day 0, whatever the month's real length.
constexpr std::array<SignRange, 24> kSignRanges = {{
    {121, 131, "Wassermann"}, {200, 219, "Wassermann"}, {220, 231, "Fische"},      {300, 320, "Fische"},
    {321, 331, "Widder"},     {400, 420, "Widder"},     {421, 431, "Stier"},       {500, 520, "Stier"},
    {521, 531, "Zwilling"},   {600, 621, "Zwilling"},   {622, 631, "Krebs"},       {700, 722, "Krebs"},
    {723, 731, "L\x94we"},    {800, 823, "L\x94we"},    {824, 831, "Jungfrau"},    {900, 923, "Jungfrau"},
    {924, 931, "Waage"},      {1000, 1023, "Waage"},    {1024, 1031, "Skorpion"},  {1100, 1122, "Skorpion"},
    {1123, 1131, "Sch\x81tze"}, {1200, 1221, "Sch\x81tze"}, {1222, 1231, "Steinbock"}, {100, 120, "Steinbock"},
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

const std::array<std::string_view, 12> kZodiacSigns = {
    "Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs",
    "L\x94we",    "Jungfrau", "Waage", "Skorpion", "Sch\x81tze", "Steinbock",
};

void signFromBirthDate(PersonalData& personal) {
  const std::string_view birthDate = personal.birthDate;
  // A real number: "3.01" (month "3." and day "01") is 3.01 and falls in no range.
  const double monthDay = numberFromText(std::string(monthText(birthDate)) + dayText(birthDate));
  for (const SignRange& range : kSignRanges)
    if (range.from <= monthDay && monthDay <= range.to) personal.sign = range.sign;
}

}  // namespace horoskop
