#include "messages.h"

#include <libnova/solar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "astronomy.h"
#include "civil_time.h"
#include "eclipses.h"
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

constexpr std::array<std::string_view, kBodies> kBodyNames = {"Sonne", "Mond", "Merkur", "Venus", "Mars", "Jupiter", "Saturn"};
constexpr Body kPlanets[] = {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn};
// The bright planets that a reader finds in the morning or the evening sky.
constexpr Body kBrightPlanets[] = {Body::Venus, Body::Jupiter};
// Distance from the Sun from which a bright planet shows in the twilight.
constexpr double kVisibleElongation = 15.0;

// The geographical centre of Germany, for sunrise and sunset.
constexpr double kCentreLatitude = 51.16;
constexpr double kCentreLongitude = 10.45;  // east

// Parts of a line, in the order in which they are told; a line that would be
// too long loses its least needed parts first.
enum class Need { Always, Sky, Moon, Sun };

struct MessagePart {
  int minute = -1;  // the clock time it happens, or -1 for what holds all day
  Need need = Need::Always;
  std::string text;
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

MessagePart timed(int minute, Need need, std::string text) { return {minute, need, clockTime(minute) + " " + text}; }

MessagePart sunEntryPart(const SkyEvent& entry) {
  const std::string season = seasonOf(entry.value);
  const std::string entering = "Sonne tritt " + std::string(kSignWords[static_cast<std::size_t>(entry.value)].into);
  return timed(entry.localMinute, Need::Always, season.empty() ? entering : season + ", " + entering);
}

MessagePart phasePart(const SkyEvent& phase, int moonSign) {
  return timed(phase.localMinute, Need::Always,
               std::string(kPhaseNames[static_cast<std::size_t>(phase.value)]) + " " +
                   std::string(kSignWords[static_cast<std::size_t>(moonSign)].in));
}

MessagePart moonEntryPart(const SkyEvent& entry) {
  return timed(entry.localMinute, Need::Moon, "Mond tritt " + std::string(kSignWords[static_cast<std::size_t>(entry.value)].into));
}

// A waxing or waning Moon is never shown as 0 or 100 per cent lit: those are
// the new and the full moon themselves.
long shownPercent(double illuminated) { return std::clamp(std::lround(illuminated * 100.0), 1L, 99L); }

MessagePart moonStatePart(double noonElongation, double noonIlluminated, const int* noonSign) {
  std::string text = noonElongation < 180.0 ? "Zunehmender Mond" : "Abnehmender Mond";
  if (noonSign) text += " " + std::string(kSignWords[static_cast<std::size_t>(*noonSign)].in);
  text += ", " + std::to_string(shownPercent(noonIlluminated)) + " % beleuchtet";
  return {-1, Need::Moon, text};
}

void addSunTimes(std::vector<MessagePart>& parts, DayNumber day) {
  ln_lnlat_posn centre{kCentreLongitude, kCentreLatitude};
  ln_rst_time times{};
  // The first rise and set after local midnight.
  if (ln_get_solar_rst(germanNoon(day) - 0.5, &centre, &times) != 0) return;
  const LocalMoment rise = germanMoment(times.rise);
  const LocalMoment set = germanMoment(times.set);
  if (rise.day == day) parts.push_back(timed(rise.minute, Need::Sun, "Sonnenaufgang"));
  if (set.day == day) parts.push_back(timed(set.minute, Need::Sun, "Sonnenuntergang"));
}

std::string clockChangeText(const ClockChange& change) {
  const int shift = change.offsetAfterMinutes - change.offsetBeforeMinutes;
  const int hours = std::abs(shift) / 60;
  std::string text = !change.summerTimeBefore && change.summerTimeAfter   ? "Beginn der Sommerzeit"
                     : change.summerTimeBefore && !change.summerTimeAfter ? "Ende der Sommerzeit"
                                                                          : "Zeitumstellung";
  text += hours == 1 ? ", Uhren eine Stunde " : ", Uhren " + std::to_string(hours) + " Stunden ";
  text += shift > 0 ? "vor" : "zurück";
  return text;
}

// The clock time on the clocks before they are changed.
void addClockChanges(std::vector<MessagePart>& parts, DayNumber day) {
  for (const ClockChange& change : germanClockChanges()) {
    const LocalMoment moment = localMoment(change.julianDayUt, change.offsetBeforeMinutes / 60.0);
    if (moment.day == day) parts.push_back(timed(moment.minute, Need::Always, clockChangeText(change)));
  }
}

// A partial eclipse never reads as 100 per cent.
std::string coverageText(double fraction) { return std::to_string(std::min(std::lround(fraction * 100.0), 99L)) + " %"; }

MessagePart eclipsePart(const Eclipse& eclipse, int minute) {
  static constexpr std::array<std::string_view, 3> kSolarKinds = {"Partielle", "Ringförmige", "Totale"};
  static constexpr std::array<std::string_view, 3> kLunarKinds = {"Partielle", "", "Totale"};
  const auto kind = static_cast<std::size_t>(eclipse.kind);
  std::string text;
  if (eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany) {
    // Named as it is seen here: total only where the Moon covers the whole Sun.
    const bool totalHere = eclipse.kind == EclipseKind::Total && eclipse.localCoverage >= 1.0;
    text = std::string(totalHere ? "Totale" : "Partielle") + " Sonnenfinsternis";
    if (!totalHere) text += ", die Sonne zu " + coverageText(eclipse.localCoverage) + " bedeckt";
  } else if (eclipse.body == EclipsedBody::Sun) {
    text = std::string(kSolarKinds[kind]) + " Sonnenfinsternis, in Deutschland nicht zu sehen";
  } else {
    text = std::string(kLunarKinds[kind]) + " Mondfinsternis";
    text += eclipse.visibleInGermany ? ", in Deutschland zu sehen" : ", in Deutschland nicht zu sehen";
  }
  return timed(minute, Need::Always, text);
}

// Stations of the planets and the bright planets' coming and going in the
// twilight, from the noon positions of the day and the day before.
void addPlanetFacts(std::vector<MessagePart>& parts, const SkyDay& before, const SkyDay& today) {
  for (Body planet : kPlanets) {
    const int b = bodyIndex(planet);
    const std::string name(kBodyNames[static_cast<std::size_t>(b)]);
    if (before.dailyMotion[b] >= 0 && today.dailyMotion[b] < 0) parts.push_back({-1, Need::Sky, name + " wird rückläufig"});
    if (before.dailyMotion[b] < 0 && today.dailyMotion[b] >= 0)
      parts.push_back({-1, Need::Sky, name + " wird wieder rechtläufig"});
  }
  const double sunBefore = before.longitude[bodyIndex(Body::Sun)];
  const double sunToday = today.longitude[bodyIndex(Body::Sun)];
  for (Body planet : kBrightPlanets) {
    const int b = bodyIndex(planet);
    const std::string name(kBodyNames[static_cast<std::size_t>(b)]);
    const double was = signedDifference(sunBefore, before.longitude[b]);  // > 0: east of the Sun, in the evening sky
    const double is = signedDifference(sunToday, today.longitude[b]);
    const std::string_view star = is > 0 ? "Abendstern" : "Morgenstern";
    if (std::fabs(was) < kVisibleElongation && std::fabs(is) >= kVisibleElongation)
      parts.push_back({-1, Need::Sky, name + " zeigt sich als " + std::string(star)});
    if (std::fabs(was) >= kVisibleElongation && std::fabs(is) < kVisibleElongation)
      parts.push_back({-1, Need::Sky, name + " verschwindet vom " + std::string(was > 0 ? "Abendhimmel" : "Morgenhimmel")});
    if ((was > 0) != (is > 0) && std::fabs(is) > 90.0)  // from the morning sky into the evening sky
      parts.push_back({-1, Need::Sky, name + " steht der Sonne gegenüber, die ganze Nacht zu sehen"});
  }
}

// The parts in the order of the line: what holds all day first (the
// calendar), then the day's events by the clock, then the sky of the day.
std::string composeLine(DayNumber day, std::vector<MessagePart> parts) {
  std::stable_sort(parts.begin(), parts.end(), [](const MessagePart& a, const MessagePart& b) {
    const int rankA = a.minute >= 0 ? 1 : a.need == Need::Always ? 0 : 2;
    const int rankB = b.minute >= 0 ? 1 : b.need == Need::Always ? 0 : 2;
    if (rankA != rankB) return rankA < rankB;
    return rankA == 1 && a.minute < b.minute;
  });
  for (Need dropped : {Need::Always, Need::Sun, Need::Moon, Need::Sky}) {
    if (dropped != Need::Always)
      parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const MessagePart& part) { return part.need == dropped; }),
                  parts.end());
    std::string line = formatDate(day);
    for (const MessagePart& part : parts) line += " " + part.text + ".";
    std::string bytes = utf8ToCp437(line);
    if (bytes.size() <= kTickerLineLength) return bytes;
  }
  std::string bytes = utf8ToCp437(formatDate(day));
  for (const MessagePart& part : parts) {
    const std::string next = utf8ToCp437(" " + part.text + ".");
    if (bytes.size() + next.size() > kTickerLineLength) break;
    bytes += next;
  }
  return bytes;
}

}  // namespace

std::vector<std::string> tickerLines(DayNumber first, long count) {
  const auto events = findSkyEvents(first, count);
  const auto sky = dailySky(first - 1, count + 1);
  const auto eclipses = findEclipses(julianDay(first, 0.0) - 1.0, julianDay(first + count, 0.0) + 1.0);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  auto event = events.begin();
  for (DayNumber day = first; day < first + count; ++day) {
    std::vector<MessagePart> parts;
    if (const auto holiday = publicHoliday(day)) parts.push_back({-1, Need::Always, "Feiertag: " + std::string(*holiday)});
    if (const auto observed = observedDay(day)) parts.push_back({-1, Need::Always, std::string(*observed)});
    bool phaseToday = false, moonEntersToday = false;
    for (; event != events.end() && event->localDay == day; ++event) {
      switch (event->kind) {
        case SkyEventKind::SunEntersSign:
          parts.push_back(sunEntryPart(*event));
          break;
        case SkyEventKind::MoonEntersSign:
          parts.push_back(moonEntryPart(*event));
          moonEntersToday = true;
          break;
        case SkyEventKind::MoonPhase: {
          parts.push_back(phasePart(*event, zodiacSignOf(moonLongitude(event->julianDayUt))));
          phaseToday = true;
          break;
        }
      }
    }
    for (const Eclipse& eclipse : eclipses) {
      const bool seenHere = eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany;
      const LocalMoment moment = germanMoment(seenHere ? eclipse.localMaximumUt : eclipse.julianDayUt);
      if (moment.day == day) parts.push_back(eclipsePart(eclipse, moment.minute));
    }
    addClockChanges(parts, day);
    addSunTimes(parts, day);
    const auto index = static_cast<std::size_t>(day - first);
    addPlanetFacts(parts, sky[index], sky[index + 1]);
    if (!phaseToday) {
      const double noon = germanNoon(day);
      const int noonSign = zodiacSignOf(moonLongitude(noon));
      parts.push_back(moonStatePart(moonElongation(noon), moonIlluminatedFraction(noon), moonEntersToday ? nullptr : &noonSign));
    }
    lines.push_back(composeLine(day, std::move(parts)));
  }
  return lines;
}

}  // namespace horoskop::data
