// A host's time as the program counts it: counts of the timer input since the
// host started, from the system's steady clock, and the local date.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/host.h"

namespace horoskop {

// Timer-input periods that have passed after a time since the start.
std::int64_t timerCountsAfter(std::chrono::nanoseconds elapsed);
// The time since the start at which a timer count is reached (rounded up).
std::chrono::nanoseconds timeOfTimerCount(std::int64_t counts);

class SteadyClock {
 public:
  using Clock = std::chrono::steady_clock;

  std::int64_t nowCounts() const { return timerCountsAfter(Clock::now() - start_); }
  Clock::time_point timeOf(std::int64_t counts) const { return start_ + timeOfTimerCount(counts); }

 private:
  Clock::time_point start_ = Clock::now();
};

// The local time and date now, in the system's time zone.
std::tm localTimeNow();
CalendarDate localToday();

}  // namespace horoskop
