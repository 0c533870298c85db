#include "sky_events.h"

#include <algorithm>
#include <cmath>

#include "astronomy.h"
#include "civil_time.h"

namespace horoskop::data {
namespace {

constexpr double kJulianDayOfEpoch1970 = 2440587.5;
constexpr int kMinutesPerDay = 1440;
// Six hours: the Moon moves at most 4 degrees in that time, so no step can
// pass two boundaries of signs (30 degrees) or of phases (90 degrees).
constexpr double kScanStepDays = 0.25;
constexpr double kOneSecondInDays = 1.0 / 86400.0;

using LongitudeFunction = double (*)(double);

struct Watch {
  SkyEventKind kind = SkyEventKind::SunEntersSign;
  LongitudeFunction angle = nullptr;
  double boundaryDegrees = 0;  // an event each time the angle passes a multiple of this
};

constexpr Watch kWatches[] = {
    {SkyEventKind::SunEntersSign, sunLongitude, 30.0},
    {SkyEventKind::MoonEntersSign, moonLongitude, 30.0},
    {SkyEventKind::MoonPhase, moonElongation, 90.0},
};

int sectorOf(double angle, double width) { return static_cast<int>(std::floor(angle / width)); }

// The moment within [before, after] at which the angle reaches `boundary`,
// to a second; the angle grows through the boundary in that interval.
double crossing(LongitudeFunction angle, double boundary, double before, double after) {
  while (after - before > kOneSecondInDays) {
    const double middle = (before + after) / 2;
    if (signedDifference(boundary, angle(middle)) < 0)
      before = middle;
    else
      after = middle;
  }
  return (before + after) / 2;
}

void addEvent(std::vector<SkyEvent>& events, SkyEventKind kind, int value, double julianDayUt, DayNumber first,
              long count) {
  const LocalMoment moment = germanMoment(julianDayUt);
  if (moment.day < first || moment.day >= first + count) return;
  events.push_back({kind, value, moment.day, moment.minute, julianDayUt});
}

}  // namespace

LocalMoment localMoment(double julianDayUt, double utcOffsetHours) {
  const double localDays = julianDayUt + utcOffsetHours / 24.0 - kJulianDayOfEpoch1970;
  const auto minutes = static_cast<long long>(std::llround(localDays * kMinutesPerDay));
  const auto day =
      static_cast<DayNumber>(minutes >= 0 ? minutes / kMinutesPerDay : (minutes - kMinutesPerDay + 1) / kMinutesPerDay);
  return {day, static_cast<int>(minutes - static_cast<long long>(day) * kMinutesPerDay)};
}

LocalMoment germanMoment(double julianDayUt) { return localMoment(julianDayUt, germanUtcOffsetHours(julianDayUt)); }

double germanNoon(DayNumber day) {
  const double noonAsIfUt = julianDay(day, 12.0);
  return noonAsIfUt - germanUtcOffsetHours(noonAsIfUt) / 24.0;
}

std::vector<SkyEvent> findSkyEvents(DayNumber first, long count) {
  std::vector<SkyEvent> events;
  // From before the first local midnight to after the last one.
  const double start = julianDay(first, 0.0) - 0.5;
  const double end = julianDay(first + count, 0.0) + 0.5;
  for (const Watch& watch : kWatches) {
    double before = start;
    int sector = sectorOf(watch.angle(before), watch.boundaryDegrees);
    while (before < end) {
      const double after = before + kScanStepDays;
      const int next = sectorOf(watch.angle(after), watch.boundaryDegrees);
      if (next != sector) {
        const double boundary = next * watch.boundaryDegrees;
        const int value = next % static_cast<int>(360.0 / watch.boundaryDegrees);
        addEvent(events, watch.kind, value, crossing(watch.angle, boundary, before, after), first, count);
        sector = next;
      }
      before = after;
    }
  }
  // Within a minute by the moment itself: the Moon's sign told with a phase
  // then agrees with an entry into a sign in the same minute.
  std::stable_sort(events.begin(), events.end(), [](const SkyEvent& a, const SkyEvent& b) {
    if (a.localDay != b.localDay) return a.localDay < b.localDay;
    if (a.localMinute != b.localMinute) return a.localMinute < b.localMinute;
    return a.julianDayUt < b.julianDayUt;
  });
  return events;
}

}  // namespace horoskop::data
