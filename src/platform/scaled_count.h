// A count scaled by a ratio, x * numerator / denominator, rounded down or up,
// exact in 64 bits: the timer's input periods turned into nanoseconds or
// audio samples and back. x is split at the denominator, so no product
// exceeds numerator * denominator, which must stay below 2^63 (for the
// timer's 1193182 Hz and a nanosecond's 10^9 it is about 2^50). x must not be
// negative; a result beyond the 64 bits is their largest value.
#pragma once

#include <cstdint>
#include <limits>

namespace horoskop {

enum class Rounding { Down, Up };

constexpr std::int64_t scaledCount(std::int64_t x, std::int64_t numerator, std::int64_t denominator,
                                   Rounding rounding) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  const std::int64_t whole = x / denominator;
  const std::int64_t rest = x % denominator * numerator;
  const std::int64_t restScaled =
      rest / denominator + (rounding == Rounding::Up && rest % denominator != 0 ? 1 : 0);
  if (whole > (kLargest - restScaled) / numerator) return kLargest;
  return whole * numerator + restScaled;
}

}  // namespace horoskop
