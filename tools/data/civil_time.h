// Germany's civil time as the system's time-zone data for Europe/Berlin give
// it: the offset from Universal Time at any moment, and the moments at which
// the clocks are changed.
#pragma once

#include <vector>

#include "civil_date.h"

namespace horoskop::data {

// Hours to add to Universal Time at that moment (1 in winter, 2 in summer).
double germanUtcOffsetHours(double julianDayUt);

struct ClockChange {
  double julianDayUt = 0;
  int offsetBeforeMinutes = 0;  // ahead of Universal Time, before and after the change
  int offsetAfterMinutes = 0;
  bool summerTimeBefore = false;
  bool summerTimeAfter = false;
};

// Every change of the German clocks from 1900 to 2099, in time order.
const std::vector<ClockChange>& germanClockChanges();

}  // namespace horoskop::data
