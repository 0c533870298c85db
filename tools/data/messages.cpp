#include "messages.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "astronomy.h"
#include "holidays.h"
#include "platform/cp437.h"
#include "sky_events.h"

namespace horoskop::data {
namespace {

struct SignWords {
  std::string_view in;    // where the Moon stands: "im Widder"
  std::string_view into;  // where it goes: "in den Widder"
};

constexpr std::array<SignWords, 12> kSignWords = {{
    {"im Widder", "in den Widder"},
    {"im Stier", "in den Stier"},
    {"in den Zwillingen", "in die Zwillinge"},
    {"im Krebs", "in den Krebs"},
    {"im Löwen", "in den Löwen"},
    {"in der Jungfrau", "in die Jungfrau"},
    {"in der Waage", "in die Waage"},
    {"im Skorpion", "in den Skorpion"},
    {"im Schützen", "in den Schützen"},
    {"im Steinbock", "in den Steinbock"},
    {"im Wassermann", "in den Wassermann"},
    {"in den Fischen", "in die Fische"},
}};

// The Sun entering these signs begins a season.
struct Season {
  int sign;
  std::string_view name;
};
constexpr Season kSeasons[] = {{0, "Frühlingsanfang"}, {3, "Sommeranfang"}, {6, "Herbstanfang"}, {9, "Winteranfang"}};

constexpr std::array<std::string_view, 4> kPhaseNames = {"Neumond", "Erstes Viertel", "Vollmond", "Letztes Viertel"};

// One part of a message in a full and in a short wording; the short ones are
// used, from the last part backwards, only when a line would be too long.
struct MessagePart {
  std::string full;
  std::string brief;
};

std::string clockTime(int minuteOfDay) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (minuteOfDay / 60) % 24, minuteOfDay % 60);
  return text;
}

std::string seasonOf(int sign) {
  for (const Season& season : kSeasons)
    if (season.sign == sign) return std::string(season.name);
  return {};
}

MessagePart holidayPart(std::string_view name) {
  const std::string text = "Feiertag: " + std::string(name) + ".";
  return {text, text};
}

MessagePart sunPart(const SkyEvent& entry) {
  const std::string time = clockTime(entry.localMinute);
  const std::string season = seasonOf(entry.value);
  const std::string sentence =
      "Die Sonne tritt um " + time + " Uhr " + std::string(kSignWords[entry.value].into) + ".";
  if (season.empty()) return {sentence, "Sonne ab " + time + " Uhr " + std::string(kSignWords[entry.value].in) + "."};
  return {season + ": " + sentence, season + " um " + time + " Uhr."};
}

MessagePart phasePart(const SkyEvent* phase, double noonElongation, double noonIlluminated) {
  if (phase) {
    const std::string text = std::string(kPhaseNames[phase->value]) + " um " + clockTime(phase->localMinute) + " Uhr.";
    return {text, text};
  }
  const std::string trend = noonElongation < 180.0 ? "Zunehmender Mond" : "Abnehmender Mond";
  const long percent = std::lround(noonIlluminated * 100.0);
  return {trend + ", " + std::to_string(percent) + " % beleuchtet.", trend + "."};
}

MessagePart moonSignPart(const SkyEvent* entry, int noonSign) {
  if (entry) {
    const std::string time = clockTime(entry->localMinute);
    return {"Der Mond wechselt um " + time + " Uhr " + std::string(kSignWords[entry->value].into) + ".",
            "Mond ab " + time + " Uhr " + std::string(kSignWords[entry->value].in) + "."};
  }
  return {"Der Mond steht " + std::string(kSignWords[noonSign].in) + ".",
          "Mond " + std::string(kSignWords[noonSign].in) + "."};
}

// The date, then the parts; short wordings from the end until the line fits.
std::string composeLine(DayNumber day, const std::vector<MessagePart>& parts) {
  std::vector<bool> useBrief(parts.size(), false);
  for (std::size_t shortened = 0;; ++shortened) {
    std::string line = formatDate(day);
    for (std::size_t i = 0; i < parts.size(); ++i) line += " " + (useBrief[i] ? parts[i].brief : parts[i].full);
    std::string bytes = utf8ToCp437(line);
    if (bytes.size() <= kMaxMessageLength || shortened == parts.size()) return bytes;
    useBrief[parts.size() - 1 - shortened] = true;
  }
}

}  // namespace

std::vector<std::string> messageLines(DayNumber first, long count) {
  const auto events = findSkyEvents(first, count);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  auto event = events.begin();
  for (DayNumber day = first; day < first + count; ++day) {
    const SkyEvent* sunEntry = nullptr;
    const SkyEvent* moonEntry = nullptr;
    const SkyEvent* phase = nullptr;
    for (; event != events.end() && event->localDay == day; ++event) {
      if (event->kind == SkyEventKind::SunEntersSign) sunEntry = &*event;
      if (event->kind == SkyEventKind::MoonEntersSign) moonEntry = &*event;
      if (event->kind == SkyEventKind::MoonPhase) phase = &*event;
    }
    const double noon = germanNoon(day);
    std::vector<MessagePart> parts;
    if (const auto holiday = publicHoliday(day)) parts.push_back(holidayPart(*holiday));
    if (sunEntry) parts.push_back(sunPart(*sunEntry));
    parts.push_back(phasePart(phase, moonElongation(noon), moonIlluminatedFraction(noon)));
    parts.push_back(moonSignPart(moonEntry, zodiacSignOf(moonLongitude(noon))));
    lines.push_back(composeLine(day, parts));
  }
  return lines;
}

}  // namespace horoskop::data
