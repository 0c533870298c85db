#include "messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

#include "astronomy.h"
#include "civil_time.h"
#include "eclipses.h"
#include "holidays.h"
#include "local_sky.h"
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
  int sign = 0;
  std::string_view name;
};
constexpr Season kSeasons[] = {{0, "Frühlingsanfang"}, {3, "Sommeranfang"}, {6, "Herbstanfang"}, {9, "Winteranfang"}};

constexpr std::array<std::string_view, 4> kPhaseNames = {"Neumond", "Erstes Viertel", "Vollmond", "Letztes Viertel"};

constexpr std::array<std::string_view, kBodies> kBodyNames = {"Sonne", "Mond", "Merkur", "Venus", "Mars", "Jupiter", "Saturn"};
constexpr Body kPlanets[] = {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn};
// The bright planets that a reader finds in the morning or the evening sky.
constexpr Body kBrightPlanets[] = {Body::Venus, Body::Jupiter};
// A bright planet counts as seen in the evening (morning) sky when it stands
// this high at the moment the Sun has sunk (will rise) to civil twilight's
// depth: about when it first shows to the naked eye.
constexpr double kSeenAltitude = 3.0;

// Parts of a line, in the order in which they are told; a line that would be
// too long loses its least needed parts first.
enum class Need { Always, Sky, MoonSign, MoonLight, Sun };

struct MessagePart {
  int minute = -1;  // the clock time it happens, or -1 for what holds all day
  Need need = Need::Always;
  std::string text;
  std::string shortText = {};  // a shorter form, for a line that is too long; empty when there is none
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

MessagePart timed(int minute, Need need, std::string text, std::string shortText = {}) {
  return {minute, need, clockTime(minute) + " " + text, shortText.empty() ? "" : clockTime(minute) + " " + shortText};
}

MessagePart sunEntryPart(const SkyEvent& entry) {
  const std::string season = seasonOf(entry.value);
  const std::string entering = "Sonne tritt " + std::string(kSignWords[static_cast<std::size_t>(entry.value)].into);
  return timed(entry.localMinute, Need::Always, season.empty() ? entering : season + ", " + entering, season);
}

MessagePart phasePart(const SkyEvent& phase, int moonSign) {
  return timed(phase.localMinute, Need::Always,
               std::string(kPhaseNames[static_cast<std::size_t>(phase.value)]) + " " +
                   std::string(kSignWords[static_cast<std::size_t>(moonSign)].in));
}

MessagePart moonEntryPart(const SkyEvent& entry) {
  return timed(entry.localMinute, Need::MoonSign, "Mond tritt " + std::string(kSignWords[static_cast<std::size_t>(entry.value)].into));
}

// A waxing or waning Moon is never shown as 0 or 100 per cent lit: those are
// the new and the full moon themselves.
long shownPercent(double illuminated) { return std::clamp(std::lround(illuminated * 100.0), 1L, 99L); }

MessagePart moonStatePart(double noonElongation, double noonIlluminated, const int* noonSign) {
  const std::string phase = noonElongation < 180.0 ? "Zunehmender Mond" : "Abnehmender Mond";
  const std::string light = ", " + std::to_string(shownPercent(noonIlluminated)) + " % beleuchtet";
  if (!noonSign) return {-1, Need::MoonLight, phase + light};
  return {-1, Need::MoonLight, phase + " " + std::string(kSignWords[static_cast<std::size_t>(*noonSign)].in) + light, phase + light};
}

// The first sunrise and sunset after local midnight.
void addSunTimes(std::vector<MessagePart>& parts, DayNumber day) {
  const double midnight = germanNoon(day) - 0.5;
  for (const bool rising : {true, false}) {
    const auto moment = sunPasses(kSunriseAltitude, rising, midnight, midnight + 1.0);
    if (!moment) continue;
    const LocalMoment local = germanMoment(*moment);
    if (local.day == day) parts.push_back(timed(local.minute, Need::Sun, rising ? "Sonnenaufgang" : "Sonnenuntergang"));
  }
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
    if (moment.day == day) {
      const std::string text = clockChangeText(change);
      parts.push_back(timed(moment.minute, Need::Always, text, text.substr(0, text.find(','))));
    }
  }
}

// A partial eclipse never reads as 0 or 100 per cent.
std::string coverageText(double fraction) { return std::to_string(std::clamp(std::lround(fraction * 100.0), 1L, 99L)) + " %"; }

MessagePart eclipsePart(const Eclipse& eclipse, int minute) {
  static constexpr std::array<std::string_view, 4> kSolarKinds = {"Partielle", "Ringförmige", "Totale", "Hybride"};
  static constexpr std::array<std::string_view, 4> kLunarKinds = {"Partielle", "", "Totale", ""};
  const auto kind = static_cast<std::size_t>(eclipse.kind);
  std::string text;
  if (eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany) {
    // Named as it is seen here: total only where the Moon covers the whole Sun.
    const bool totalHere = eclipse.kind != EclipseKind::Annular && eclipse.localObscuration >= 1.0;
    text = std::string(totalHere ? "Totale" : "Partielle") + " Sonnenfinsternis";
    if (!totalHere) text += ", " + coverageText(eclipse.localObscuration) + " der Sonnenscheibe bedeckt";
  } else if (eclipse.body == EclipsedBody::Sun) {
    text = std::string(kSolarKinds[kind]) + " Sonnenfinsternis, in Deutschland nicht zu sehen";
  } else {
    text = std::string(kLunarKinds[kind]) + " Mondfinsternis";
    text += eclipse.visibleInGermany ? ", in Deutschland zu sehen" : ", in Deutschland nicht zu sehen";
  }
  return timed(minute, Need::Always, text);
}

// Stations of the planets, the signs they enter and Jupiter opposite the
// Sun, from the noon (UT) positions of the day and the day before.
void addPlanetFacts(std::vector<MessagePart>& parts, const SkyDay& before, const SkyDay& today) {
  for (Body planet : kPlanets) {
    const int b = bodyIndex(planet);
    const std::string name(kBodyNames[static_cast<std::size_t>(b)]);
    if (before.dailyMotion[b] >= 0 && today.dailyMotion[b] < 0) parts.push_back({-1, Need::Sky, name + " wird rückläufig"});
    if (before.dailyMotion[b] < 0 && today.dailyMotion[b] >= 0)
      parts.push_back({-1, Need::Sky, name + " wird wieder rechtläufig"});
    // The sign data turn with the planets' signs: the line names each entry.
    const int sign = zodiacSignOf(today.longitude[b]);
    if (sign != zodiacSignOf(before.longitude[b])) {
      const std::string into(kSignWords[static_cast<std::size_t>(sign)].into);
      parts.push_back({-1, Need::Sky, today.dailyMotion[b] < 0 ? name + " kehrt " + into + " zurück" : name + " tritt " + into});
    }
  }
  const double sunBefore = before.longitude[bodyIndex(Body::Sun)];
  const double sunToday = today.longitude[bodyIndex(Body::Sun)];
  const int jupiter = bodyIndex(Body::Jupiter);
  const double was = signedDifference(sunBefore, before.longitude[jupiter]);  // > 0: east of the Sun
  const double is = signedDifference(sunToday, today.longitude[jupiter]);
  if ((was > 0) != (is > 0) && std::fabs(is) > 90.0)  // from the morning sky into the evening sky
    parts.push_back({-1, Need::Sky, "Jupiter steht der Sonne gegenüber, die ganze Nacht zu sehen"});
}

// Whether a bright planet is seen in the twilight of each day from `first`
// to `last`, in the evening and in the morning.
struct TwilightSight {
  std::vector<std::array<bool, 2>> evening, morning;  // by day, then Venus, Jupiter
};

TwilightSight twilightSight(DayNumber first, DayNumber last) {
  TwilightSight sight;
  for (DayNumber day = first; day <= last; ++day) {
    const double noon = germanNoon(day);
    std::array<bool, 2> evening{}, morning{};
    const auto dusk = sunPasses(kCivilTwilightAltitude, false, noon, noon + 0.5);
    const auto dawn = sunPasses(kCivilTwilightAltitude, true, noon - 0.5, noon);
    for (std::size_t p = 0; p < std::size(kBrightPlanets); ++p) {
      evening[p] = dusk && planetAltitude(kBrightPlanets[p], *dusk) >= kSeenAltitude;
      morning[p] = dawn && planetAltitude(kBrightPlanets[p], *dawn) >= kSeenAltitude;
    }
    sight.evening.push_back(evening);
    sight.morning.push_back(morning);
  }
  return sight;
}

// The first and the last day of a bright planet in the evening or morning
// sky; `index` is the day's place in the sight, which starts a day earlier.
void addTwilightFacts(std::vector<MessagePart>& parts, const TwilightSight& sight, std::size_t index) {
  for (std::size_t p = 0; p < std::size(kBrightPlanets); ++p) {
    const bool venus = kBrightPlanets[p] == Body::Venus;
    for (const bool evening : {true, false}) {
      const auto& seen = evening ? sight.evening : sight.morning;
      const bool before = seen[index - 1][p], today = seen[index][p], after = seen[index + 1][p];
      const std::string sky = evening ? "Abendhimmel" : "Morgenhimmel";
      if (today && !before)
        parts.push_back({-1, Need::Sky,
                         venus ? std::string("Venus zeigt sich als ") + (evening ? "Abendstern" : "Morgenstern")
                               : "Jupiter erscheint am " + sky});
      else if (today && !after)
        parts.push_back({-1, Need::Sky, std::string(venus ? "Venus" : "Jupiter") + " verabschiedet sich vom " + sky});
    }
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
  const auto render = [day](const std::vector<MessagePart>& kept) {
    std::string line = formatDate(day);
    for (const MessagePart& part : kept) line += " " + part.text + ".";
    return utf8ToCp437(line);
  };
  const auto shorten = [&parts](Need need) {
    for (MessagePart& part : parts)
      if (part.need == need && !part.shortText.empty()) part.text = part.shortText;
  };
  const auto drop = [&parts](Need need) {
    parts.erase(std::remove_if(parts.begin(), parts.end(), [need](const MessagePart& part) { return part.need == need; }),
                parts.end());
  };
  // Sunrise and sunset stay: the rest gives way, a shorter form first.
  const std::function<void()> steps[] = {
      [] {},
      [&] { shorten(Need::MoonLight); },
      [&] { drop(Need::MoonLight); },
      [&] { drop(Need::MoonSign); },
      [&] { drop(Need::Sky); },
      [&] { shorten(Need::Always); },
  };
  for (const auto& step : steps) {
    step();
    std::string bytes = render(parts);
    if (bytes.size() <= kTickerLineLength) return bytes;
  }
  // Still too long: the calendar's and the day's events as far as they fit
  // beside sunrise and sunset.
  std::size_t room = kTickerLineLength - formatDate(day).size();
  for (const MessagePart& part : parts)
    if (part.need == Need::Sun) room -= utf8ToCp437(" " + part.text + ".").size();
  std::vector<MessagePart> kept;
  for (const MessagePart& part : parts) {
    const std::size_t size = utf8ToCp437(" " + part.text + ".").size();
    if (part.need != Need::Sun && size > room) continue;
    if (part.need != Need::Sun) room -= size;
    kept.push_back(part);
  }
  return render(kept);
}

}  // namespace

std::vector<std::string> tickerLines(DayNumber first, long count) {
  const auto events = findSkyEvents(first, count);
  const auto sky = dailySky(first - 1, count + 1);
  const TwilightSight sight = twilightSight(first - 1, first + count);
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
    addTwilightFacts(parts, sight, index + 1);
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
