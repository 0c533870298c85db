// The real hosts' time in timer counts: a wait for a count ends neither a
// nanosecond early nor a whole count late, also hours after the start.
#include "hosts/common/steady_clock.h"

#include <gtest/gtest.h>

#include <array>

namespace horoskop {
namespace {

TEST(SteadyClock, TheTimeOfACountIsTheFirstNanosecondThatReachesIt) {
  constexpr std::int64_t kTenHours = 10 * 3600 * kTimerInputHz;  // beyond 64 bits in count times nanoseconds
  constexpr std::int64_t kLastWhoseTimeFits = 11'005'161'493'678'455;  // 292 years: 2^63 - 89 ns
  for (std::int64_t counts :
       std::array<std::int64_t, 8>{0, 1, 2, 65535, 65536, kTimerInputHz, kTenHours, kLastWhoseTimeFits}) {
    SCOPED_TRACE(counts);
    const std::chrono::nanoseconds at = timeOfTimerCount(counts);
    EXPECT_EQ(timerCountsAfter(at), counts);
    if (counts > 0) {
      EXPECT_EQ(timerCountsAfter(at - std::chrono::nanoseconds(1)), counts - 1);
    }
  }
}

TEST(SteadyClock, ATimeBeforeTheStartCountsAsTheStart) {
  EXPECT_EQ(timerCountsAfter(std::chrono::nanoseconds(-5)), 0);
  EXPECT_EQ(timeOfTimerCount(-5), std::chrono::nanoseconds(0));
}

TEST(SteadyClock, TheNextTickStartsAtTheNextMultipleOfItsCounts) {
  struct Case {
    std::int64_t counts = 0;
    std::int64_t nextTick = 0;
  };
  for (const Case& c : {Case{0, kTimerCountsPerTick}, Case{kTimerCountsPerTick - 1, kTimerCountsPerTick},
                        Case{kTimerCountsPerTick, 2 * kTimerCountsPerTick}}) {
    SCOPED_TRACE(c.counts);
    EXPECT_EQ(nextTickStart(c.counts), c.nextTick);
    EXPECT_EQ(clockTickAt(c.nextTick), clockTickAt(c.counts) + 1);
  }
}

}  // namespace
}  // namespace horoskop
