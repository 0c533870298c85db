// The moments at which the Sun or the Moon enters a zodiac sign and at which
// the Moon reaches one of its four main phases, in German civil time.
#pragma once

#include <vector>

#include "civil_date.h"

namespace horoskop::data {

enum class SkyEventKind { SunEntersSign, MoonEntersSign, MoonPhase };

// The four main phases, in the order in which they follow each other.
enum class MoonPhase { NewMoon, FirstQuarter, FullMoon, LastQuarter };

struct SkyEvent {
  SkyEventKind kind = SkyEventKind::MoonPhase;
  int value = 0;         // the sign entered (0 Aries ... 11 Pisces), or the MoonPhase
  DayNumber localDay = 0;  // the German calendar day, after rounding to the minute
  int localMinute = 0;   // minutes after local midnight, 0 ... 1439
  double julianDayUt = 0;  // the moment itself
};

// Every event whose German date lies in the `count` days from `first`, in
// the order in which they happen.
std::vector<SkyEvent> findSkyEvents(DayNumber first, long count);

// The Julian day (UT) of local noon in Germany on a calendar day.
double germanNoon(DayNumber day);

// A moment on the German clock, rounded to the minute.
struct LocalMoment {
  DayNumber day = 0;
  int minute = 0;  // after local midnight, 0 ... 1439
};
LocalMoment localMoment(double julianDayUt, double utcOffsetHours);
LocalMoment germanMoment(double julianDayUt);

}  // namespace horoskop::data
