/*
 * Converts between time since the start and counts of the timer input, and reads the local date;
 * negative input counts as zero.
 */
#include "hosts/common/steady_clock.h"

#include <algorithm>

#include "platform/scaled_count.h"

namespace horoskop {
namespace {

// Counts times nanoseconds outgrow 64 bits after about 2 hours, so the
// conversions scale without that product.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t timerCountsAfter(std::chrono::nanoseconds elapsed) {
  return scaledCount(std::max<std::int64_t>(elapsed.count(), 0), kTimerInputHz, kNanosecondsPerSecond,
                     Rounding::Down);
}

// Rounded up so that timerCountsAfter of the result has reached the count; rounded down it could
// still be one short.
std::chrono::nanoseconds timeOfTimerCount(std::int64_t counts) {
  return std::chrono::nanoseconds(
      scaledCount(std::max<std::int64_t>(counts, 0), kNanosecondsPerSecond, kTimerInputHz, Rounding::Up));
}

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

CalendarDate localToday() {
  const std::tm local = localTimeNow();
  // tm_year counts from 1900 and tm_mon from 0: 124 and 4 become 2024 and 5.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

}  // namespace horoskop
