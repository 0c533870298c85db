// The system timer in the units the program counts in: its 1193182 Hz input
// clock, the clock tick of 65536 input periods (about 18.2 a second), the tone
// length unit of 1/32 clock tick, and the factor of delays. Everything that
// keeps time or times tones takes its numbers from here.
#pragma once

#include <cstdint>

namespace horoskop {

constexpr std::int64_t kTimerInputHz = 1193182;  // the PC's 14.31818 MHz crystal divided by 12
constexpr std::int64_t kTimerCountsPerTick = 65536;
constexpr std::int64_t kToneUnitsPerTick = 32;
constexpr std::int64_t kTimerCountsPerToneUnit = kTimerCountsPerTick / kToneUnitsPerTick;  // 2048
// The factor by which a delay turns seconds into clock ticks: the system's
// own figure, 1193180 / 65536, a trifle below the true rate of the ticks.
constexpr double kClockTicksPerSecond = 18.20648193359375;

// The clock tick that a count of the timer input falls in, and the count at
// which the next tick begins: where a wait for the next tick ends.
constexpr std::int64_t clockTickAt(std::int64_t counts) { return counts / kTimerCountsPerTick; }
constexpr std::int64_t nextTickStart(std::int64_t counts) { return (clockTickAt(counts) + 1) * kTimerCountsPerTick; }

constexpr double timerCountsToSeconds(std::int64_t counts) {
  return static_cast<double>(counts) / static_cast<double>(kTimerInputHz);
}

}  // namespace horoskop
