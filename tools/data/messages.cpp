#include "messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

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

constexpr std::array<std::string_view, kBodies> kBodyNames = {"Sonne", "Mond",    "Merkur", "Venus",
                                                              "Mars",  "Jupiter", "Saturn"};
constexpr Body kPlanets[] = {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn};
// The bright planets that a reader finds in the morning or the evening sky.
constexpr Body kBrightPlanets[] = {Body::Venus, Body::Jupiter};
// A bright planet counts as seen in the evening (morning) sky when it stands
// this high at the moment the Sun has sunk (will rise) to civil twilight's
// depth: about when it first shows to the naked eye.
constexpr double kSeenAltitude = 3.0;

// What a part of the line tells, from the most needed to the least. A line
// that would be too long first takes the shorter wordings, then leaves out
// single parts from the least needed, one at a time. Up to the planets in the
// twilight every part stays in the line: these alone always fit.
enum class Need {
  SunTimes, Calendar, Eclipse, Season, PlanetTurn, Twilight,
  MoonPhase, SunSign, PlanetSign, MoonSign, MoonLight,
};

// Where a part stands: the calendar's day first, then the day's events by the
// clock, then the sky of the day.
enum class Place { Calendar, Clock, Sky };

struct MessagePart {
  Place place = Place::Sky;
  int minute = -1;    // on the clock: minutes after local midnight
  double moment = 0;  // on the clock: the moment itself, which orders the events of one minute
  Need need = Need::MoonLight;
  std::vector<std::string> forms = {};  // its wordings, the longest first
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

std::string_view signIn(int sign) { return kSignWords[static_cast<std::size_t>(sign)].in; }
std::string_view signInto(int sign) { return kSignWords[static_cast<std::size_t>(sign)].into; }

MessagePart timed(double moment, int minute, Need need, std::vector<std::string> forms) {
  for (std::string& form : forms) form = clockTime(minute) + " " + form;
  return {Place::Clock, minute, moment, need, std::move(forms)};
}

MessagePart timed(const SkyEvent& event, Need need, std::vector<std::string> forms) {
  return timed(event.julianDayUt, event.localMinute, need, std::move(forms));
}

MessagePart skyPart(Need need, std::vector<std::string> forms) { return {Place::Sky, -1, 0, need, std::move(forms)}; }

MessagePart sunEntryPart(const SkyEvent& entry) {
  const std::string season = seasonOf(entry.value);
  const std::string entering = "Sonne tritt " + std::string(signInto(entry.value));
  if (season.empty()) return timed(entry, Need::SunSign, {entering, "Sonne " + std::string(signIn(entry.value))});
  return timed(entry, Need::Season, {season + ", " + entering, season});
}

MessagePart phasePart(const SkyEvent& phase, int moonSign) {
  const std::string name(kPhaseNames[static_cast<std::size_t>(phase.value)]);
  return timed(phase, Need::MoonPhase, {name + " " + std::string(signIn(moonSign)), name});
}

MessagePart moonEntryPart(const SkyEvent& entry) {
  return timed(entry, Need::MoonSign,
               {"Mond tritt " + std::string(signInto(entry.value)), "Mond " + std::string(signIn(entry.value))});
}

// A waxing or waning Moon is never shown as 0 or 100 per cent lit: those are
// the new and the full moon themselves.
long shownPercent(double illuminated) { return std::clamp(std::lround(illuminated * 100.0), 1L, 99L); }

MessagePart moonStatePart(double noonElongation, double noonIlluminated, const int* noonSign) {
  const std::string phase = noonElongation < 180.0 ? "Zunehmender Mond" : "Abnehmender Mond";
  const std::string light = ", " + std::to_string(shownPercent(noonIlluminated)) + " % beleuchtet";
  if (!noonSign) return skyPart(Need::MoonLight, {phase + light});
  return skyPart(Need::MoonLight, {phase + " " + std::string(signIn(*noonSign)) + light, phase + light});
}

// The first sunrise and sunset after local midnight.
void addSunTimes(std::vector<MessagePart>& parts, DayNumber day) {
  const double midnight = germanNoon(day) - 0.5;
  for (const bool rising : {true, false}) {
    const auto moment = sunPasses(kSunriseAltitude, rising, midnight, midnight + 1.0);
    if (!moment) continue;
    const LocalMoment local = germanMoment(*moment);
    if (local.day == day)
      parts.push_back(timed(*moment, local.minute, Need::SunTimes, {rising ? "Sonnenaufgang" : "Sonnenuntergang"}));
  }
}

// "Feiertag: Tag der Arbeit und Christi Himmelfahrt", or without "Feiertag: ".
void addHolidays(std::vector<MessagePart>& parts, DayNumber day) {
  std::string names;
  for (std::string_view name : publicHolidays(day)) names += (names.empty() ? "" : " und ") + std::string(name);
  if (!names.empty()) parts.push_back({Place::Calendar, -1, 0, Need::Calendar, {"Feiertag: " + names, names}});
  if (const auto observed = observedDay(day))
    parts.push_back({Place::Calendar, -1, 0, Need::Calendar, {std::string(*observed)}});
}

std::string clockChangeText(const ClockChange& change) {
  return !change.summerTimeBefore && change.summerTimeAfter   ? "Beginn der Sommerzeit"
         : change.summerTimeBefore && !change.summerTimeAfter ? "Ende der Sommerzeit"
                                                              : "Zeitumstellung";
}

std::string clockShiftText(const ClockChange& change) {
  const int shift = change.offsetAfterMinutes - change.offsetBeforeMinutes;
  const int hours = std::abs(shift) / 60;
  std::string text = hours == 1 ? "Uhren eine Stunde " : "Uhren " + std::to_string(hours) + " Stunden ";
  return text + (shift > 0 ? "vor" : "zurück");
}

// The clock time on the clocks before they are changed.
void addClockChanges(std::vector<MessagePart>& parts, DayNumber day) {
  for (const ClockChange& change : germanClockChanges()) {
    const LocalMoment moment = localMoment(change.julianDayUt, change.offsetBeforeMinutes / 60.0);
    if (moment.day == day) {
      const std::string text = clockChangeText(change);
      parts.push_back(
          timed(change.julianDayUt, moment.minute, Need::Calendar, {text + ", " + clockShiftText(change), text}));
    }
  }
}

// A partial eclipse never reads as 0 or 100 per cent.
std::string coverageText(double fraction) {
  return std::to_string(std::clamp(std::lround(fraction * 100.0), 1L, 99L)) + " %";
}

std::vector<std::string> eclipseForms(const Eclipse& eclipse) {
  static constexpr std::array<std::string_view, 4> kSolarKinds = {"Partielle", "Ringförmige", "Totale", "Hybride"};
  static constexpr std::array<std::string_view, 4> kLunarKinds = {"Partielle", "", "Totale", ""};
  const auto kind = static_cast<std::size_t>(eclipse.kind);
  if (eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany) {
    // Named as it is seen here: total only where the Moon covers the whole Sun.
    const bool totalHere = eclipse.kind != EclipseKind::Annular && eclipse.localObscuration >= 1.0;
    if (totalHere) return {"Totale Sonnenfinsternis"};
    const std::string covered = "Partielle Sonnenfinsternis, " + coverageText(eclipse.localObscuration);
    return {covered + " der Sonnenscheibe bedeckt", covered + " bedeckt"};
  }
  const std::string name = eclipse.body == EclipsedBody::Sun ? std::string(kSolarKinds[kind]) + " Sonnenfinsternis"
                                                             : std::string(kLunarKinds[kind]) + " Mondfinsternis";
  const std::string seen = eclipse.visibleInGermany ? " zu sehen" : " nicht zu sehen";
  return {name + ", in Deutschland" + seen, name + ", hier" + seen};
}

void addEclipses(std::vector<MessagePart>& parts, const std::vector<Eclipse>& eclipses, DayNumber day) {
  for (const Eclipse& eclipse : eclipses) {
    const bool seenHere = eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany;
    const double moment = seenHere ? eclipse.localMaximumUt : eclipse.julianDayUt;
    const LocalMoment local = germanMoment(moment);
    if (local.day == day) parts.push_back(timed(moment, local.minute, Need::Eclipse, eclipseForms(eclipse)));
  }
}

// Stations of the planets, the signs they enter and the outer planets
// opposite the Sun, from the noon (UT) positions of the day and the day before.
void addPlanetFacts(std::vector<MessagePart>& parts, const SkyDay& before, const SkyDay& today) {
  const double sunBefore = before.longitude[bodyIndex(Body::Sun)];
  const double sunToday = today.longitude[bodyIndex(Body::Sun)];
  for (Body planet : kPlanets) {
    const int b = bodyIndex(planet);
    const std::string name(kBodyNames[static_cast<std::size_t>(b)]);
    if (before.dailyMotion[b] >= 0 && today.dailyMotion[b] < 0)
      parts.push_back(skyPart(Need::PlanetTurn, {name + " wird rückläufig"}));
    if (before.dailyMotion[b] < 0 && today.dailyMotion[b] >= 0)
      parts.push_back(skyPart(Need::PlanetTurn, {name + " wird wieder rechtläufig", name + " wird rechtläufig"}));
    // The sign data turn with the planets' signs: the line names each entry.
    const int sign = zodiacSignOf(today.longitude[b]);
    if (sign != zodiacSignOf(before.longitude[b])) {
      const std::string in(signIn(sign)), into(signInto(sign));
      if (today.dailyMotion[b] < 0)
        parts.push_back(skyPart(Need::PlanetSign, {name + " kehrt " + into + " zurück", name + " zurück " + in}));
      else
        parts.push_back(skyPart(Need::PlanetSign, {name + " tritt " + into, name + " " + in}));
    }
    if (planet == Body::Mercury || planet == Body::Venus) continue;  // never opposite the Sun
    const double was = signedDifference(sunBefore, before.longitude[b]);  // > 0: east of the Sun
    const double is = signedDifference(sunToday, today.longitude[b]);
    if ((was > 0) != (is > 0) && std::fabs(is) > 90.0)  // from the morning sky into the evening sky
      parts.push_back(skyPart(Need::PlanetTurn, {name + " steht der Sonne gegenüber, die ganze Nacht zu sehen",
                                                 name + " steht der Sonne gegenüber", name + " in Opposition"}));
  }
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
    const std::string name = venus ? "Venus" : "Jupiter";
    for (const bool evening : {true, false}) {
      const auto& seen = evening ? sight.evening : sight.morning;
      const bool before = seen[index - 1][p], today = seen[index][p], after = seen[index + 1][p];
      const std::string sky = evening ? "Abendhimmel" : "Morgenhimmel";
      const std::string star = evening ? "Abendstern" : "Morgenstern";
      if (today && !before)
        parts.push_back(
            skyPart(Need::Twilight, {venus ? "Venus zeigt sich als " + star : "Jupiter erscheint am " + sky}));
      else if (today && !after)
        parts.push_back(
            skyPart(Need::Twilight, {name + " verabschiedet sich vom " + sky, name + " zuletzt am " + sky}));
    }
  }
}

// The parts in the order of the line, each in the wording chosen for it.
std::string render(DayNumber day, const std::vector<MessagePart>& parts, const std::vector<std::size_t>& wording) {
  std::string line = formatDate(day);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (wording[i] < parts[i].forms.size()) line += " " + parts[i].forms[wording[i]] + ".";
  return utf8ToCp437(line);
}

// The line as full as it can be within kTickerLineLength: the parts by need,
// each in its shortest wording while it fits, then the longer wordings by
// need again as far as they fit. A part that would not fit even in its
// shortest wording is left out; one less needed may still fit after it.
std::string composeLine(DayNumber day, std::vector<MessagePart> parts) {
  std::stable_sort(parts.begin(), parts.end(), [](const MessagePart& a, const MessagePart& b) {
    if (a.place != b.place) return a.place < b.place;
    if (a.minute != b.minute) return a.minute < b.minute;
    return a.moment < b.moment;
  });
  std::vector<std::size_t> byNeed(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) byNeed[i] = i;
  std::stable_sort(byNeed.begin(), byNeed.end(),
                   [&parts](std::size_t a, std::size_t b) { return parts[a].need < parts[b].need; });
  const std::size_t left = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> wording(parts.size(), left);
  const auto fits = [&] { return render(day, parts, wording).size() <= kTickerLineLength; };
  for (std::size_t i : byNeed) {
    wording[i] = parts[i].forms.size() - 1;
    if (!fits()) wording[i] = left;
  }
  for (std::size_t i : byNeed) {
    if (wording[i] == left) continue;
    const std::size_t shortest = wording[i];
    wording[i] = 0;
    while (wording[i] < shortest && !fits()) ++wording[i];
  }
  return render(day, parts, wording);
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
    addHolidays(parts, day);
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
        case SkyEventKind::MoonPhase:
          parts.push_back(phasePart(*event, zodiacSignOf(moonLongitude(event->julianDayUt))));
          phaseToday = true;
          break;
      }
    }
    addEclipses(parts, eclipses, day);
    addClockChanges(parts, day);
    addSunTimes(parts, day);
    const auto index = static_cast<std::size_t>(day - first);
    addPlanetFacts(parts, sky[index], sky[index + 1]);
    addTwilightFacts(parts, sight, index + 1);
    if (!phaseToday) {
      const double noon = germanNoon(day);
      const int noonSign = zodiacSignOf(moonLongitude(noon));
      parts.push_back(
          moonStatePart(moonElongation(noon), moonIlluminatedFraction(noon), moonEntersToday ? nullptr : &noonSign));
    }
    lines.push_back(composeLine(day, std::move(parts)));
  }
  return lines;
}

}  // namespace horoskop::data
