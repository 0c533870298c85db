#include "platform/sound.h"

#include <cmath>

#include "platform/fatal_error.h"
#include "platform/stored_double.h"

namespace horoskop {

double roundHalfToEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for every finite value
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  // 2.5 gives 2 and 3.5 gives 4; fmod is also nonzero for a negative odd number, so -2.5 gives -2.
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::int64_t Sound::delayTicks(double seconds) {
  // The product as a stored double, so that one of exactly n + 1/2 ticks is
  // that also where the processor multiplies in extended precision.
  return static_cast<std::int64_t>(roundHalfToEven(storedDouble(seconds * kClockTicksPerSecond)));
}

std::uint16_t Sound::toneDivisor(int frequencyHz) {
  return static_cast<std::uint16_t>(kTimerInputHz / frequencyHz);
}

std::uint32_t Sound::toneLengthUnits(double durationTicks) {
  // Even the longest tone, 67108864 ticks at 32 units each, is 2147483648 units and fits 32 bits.
  const double units = roundHalfToEven(durationTicks * kToneUnitsPerTick);
  return units < 1 ? 1u : static_cast<std::uint32_t>(units);
}

void Sound::waitTicks(std::int64_t ticks) {
  if (ticks <= 0) return;
  Host& host = screen_.host();
  screen_.present();  // what is drawn is visible while the program waits
  for (std::int64_t i = 0; i < ticks; ++i) {
    // Changes are counted, not elapsed time, so the first tick may be a partial one.
    const std::uint64_t start = host.clockTicks();
    while (host.clockTicks() == start) host.wait(WaitUntil::NextTick);
  }
}

// Waits, tick by tick, while the tone queue is full.
void Sound::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  Host& host = screen_.host();
  if (host.queuedTones() >= kToneQueueCapacity) {
    screen_.present();
    while (host.queuedTones() >= kToneQueueCapacity) host.wait(WaitUntil::NextTick);
  }
  host.queueTone(divisor, lengthUnits);
}

void Sound::beep() {
  queueTone(kBeepDivisor, kBeepLengthUnits);
  waitTicks(kBeepWaitTicks);
}

void Sound::playTone(int frequencyHz, double durationTicks) {
  const bool frequencyInRange = frequencyHz >= kMinimumFrequencyHz && frequencyHz <= kMaximumFrequencyHz;
  const bool durationInRange = durationTicks >= 0 && durationTicks <= kMaximumDurationTicks;  // false for NaN
  if (!frequencyInRange || !durationInRange) raiseFatalError(ErrorNumber::InvalidArgument);
  // Zero must be caught before the conversion, which would turn it into a tone of one unit.
  if (durationTicks == 0) {
    screen_.host().stopTones();
    return;
  }
  queueTone(toneDivisor(frequencyHz), toneLengthUnits(durationTicks));
}

void Sound::delay(double seconds) {
  if (!(seconds >= 0 && seconds <= kMaximumDelaySeconds)) raiseFatalError(ErrorNumber::InvalidArgument);  // NaN too
  waitTicks(delayTicks(seconds));
}

}  // namespace horoskop
