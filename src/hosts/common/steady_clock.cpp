#include "hosts/common/steady_clock.h"

#include <algorithm>

namespace horoskop {
namespace {

using Wide = __int128;  // counts times nanoseconds outgrow 64 bits after about 2 hours
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t timerCountsAfter(std::chrono::nanoseconds elapsed) {
  const Wide nanoseconds = std::max<std::int64_t>(elapsed.count(), 0);
  return static_cast<std::int64_t>(nanoseconds * kTimerInputHz / kNanosecondsPerSecond);
}

std::chrono::nanoseconds timeOfTimerCount(std::int64_t counts) {
  const Wide numerator = static_cast<Wide>(counts) * kNanosecondsPerSecond;
  return std::chrono::nanoseconds(static_cast<std::int64_t>((numerator + kTimerInputHz - 1) / kTimerInputHz));
}

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

CalendarDate localToday() {
  const std::tm local = localTimeNow();
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

}  // namespace horoskop
