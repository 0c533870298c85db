// Counts scaled by a ratio in 64 bits: exact where the product x * numerator
// outgrows 64 bits, rounded as asked, and at the largest value where the
// result does not fit. The expected values are exact integer arithmetic.
#include "platform/scaled_count.h"

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace horoskop {
namespace {

// Serves both as the largest input and as the result expected when the true one does not fit.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

TEST(ScaledCount, ExactUpToTheLimitsOf64Bits) {
  struct Case {
    const char* what;
    std::int64_t x, numerator, denominator;
    Rounding rounding;
    std::int64_t expected;
  };
  // One count lasts about 838.1 ns, so rounding up gives 839, while a quotient without remainder
  // must stay as it is. The time of the last fitting count lies 89 below kLargest; one more count
  // adds about 838 and passes it, so kLargest is returned. kLargest is odd: doubling its truncated
  // half gives kLargest - 1, and doubling one more than that half gives 2^63, one too many.
  const Case kCases[] = {
      {"nothing", 0, kTimerInputHz, kNanosecondsPerSecond, Rounding::Down, 0},
      {"a second of counts", kNanosecondsPerSecond, kTimerInputHz, kNanosecondsPerSecond, Rounding::Down,
       kTimerInputHz},
      {"a nanosecond short of it", kNanosecondsPerSecond - 1, kTimerInputHz, kNanosecondsPerSecond, Rounding::Down,
       kTimerInputHz - 1},
      {"285 years of nanoseconds, the product far beyond 64 bits", 9'000'000'000'000'000'000, kTimerInputHz,
       kNanosecondsPerSecond, Rounding::Down, 10'738'638'000'000'000},
      {"the largest x", kLargest, kTimerInputHz, kNanosecondsPerSecond, Rounding::Down, 11'005'161'493'678'455},
      {"one count, up", 1, kNanosecondsPerSecond, kTimerInputHz, Rounding::Up, 839},
      {"a second's counts, up, exact", kTimerInputHz, kNanosecondsPerSecond, kTimerInputHz, Rounding::Up,
       kNanosecondsPerSecond},
      {"one count more, up", kTimerInputHz + 1, kNanosecondsPerSecond, kTimerInputHz, Rounding::Up,
       1'000'000'839},
      {"the last count whose time fits", 11'005'161'493'678'455, kNanosecondsPerSecond, kTimerInputHz, Rounding::Up,
       9'223'372'036'854'775'718},
      {"the first whose time does not", 11'005'161'493'678'456, kNanosecondsPerSecond, kTimerInputHz, Rounding::Up,
       kLargest},
      {"the largest x unscaled", kLargest, 1, 1, Rounding::Up, kLargest},
      {"doubled to one below the largest", kLargest / 2, 2, 1, Rounding::Down, kLargest - 1},
      {"doubled to one beyond it", kLargest / 2 + 1, 2, 1, Rounding::Down, kLargest},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Exact comparison is meant: near these limits a detour through double would be off by whole
    // counts, since a double holds only 53 significant bits.
    EXPECT_EQ(scaledCount(c.x, c.numerator, c.denominator, c.rounding), c.expected);
  }
}

}  // namespace
}  // namespace horoskop
