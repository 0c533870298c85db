#include "platform/sound.h"

#include <cmath>

#include "platform/fatal_error.h"

namespace horoskop {

std::int64_t Sound::delayTicks(double seconds) {
  return static_cast<std::int64_t>(std::nearbyint(seconds * kClockTicksPerSecond));
}

std::uint16_t Sound::toneDivisor(int frequencyHz) { return static_cast<std::uint16_t>(1193182 / frequencyHz); }

std::uint32_t Sound::toneLengthUnits(double durationTicks) {
  const double units = std::nearbyint(durationTicks * 32.0);
  return units < 1 ? 1u : static_cast<std::uint32_t>(units);
}

void Sound::waitTicks(std::int64_t ticks) {
  Host& host = screen_.host();
  for (std::int64_t i = 0; i < ticks; ++i) {
    screen_.present();
    const std::uint64_t start = host.clockTicks();
    while (host.clockTicks() == start) host.wait(WaitUntil::NextTick);
  }
}

void Sound::beep() {
  Host& host = screen_.host();
  while (host.queuedTones() >= kToneQueueCapacity) host.wait(WaitUntil::NextTick);
  host.queueTone(1492, 144);
  waitTicks(8);
}

void Sound::playTone(int frequencyHz, double durationTicks) {
  if (frequencyHz < 37 || frequencyHz > 32767 || !(durationTicks >= 0) || durationTicks > 67108864.0)
    raiseFatalError(5);
  Host& host = screen_.host();
  if (durationTicks == 0) {
    host.stopTones();
    return;
  }
  while (host.queuedTones() >= kToneQueueCapacity) host.wait(WaitUntil::NextTick);
  host.queueTone(toneDivisor(frequencyHz), toneLengthUnits(durationTicks));
}

void Sound::delay(double seconds) {
  if (!(seconds >= 0) || seconds > 86400.0) raiseFatalError(5);
  waitTicks(delayTicks(seconds));
}

}  // namespace horoskop
