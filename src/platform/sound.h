// Tones played from a queue in the background, the warning beep, and waits
// counted in clock ticks of the system timer.
#pragma once

#include <cstdint>

#include "platform/graphics_screen.h"

namespace horoskop {

class Sound {
 public:
  explicit Sound(GraphicsScreen& screen) : screen_(screen) {}

  // Divisor 1492 for 144/32 ticks, then an 8-tick wait.
  void beep();
  // 37..32767 Hz and 0..67108864 ticks (else error 5); 0 ticks silences and
  // empties the queue. Returns at once unless the queue is full.
  void playTone(int frequencyHz, double durationTicks);
  // 0..86400 seconds (else error 5), counted as clock-tick changes.
  void delay(double seconds);
  // Waits for the given number of clock-tick changes, showing the screen.
  void waitTicks(std::int64_t ticks);

  static std::int64_t delayTicks(double seconds);                // half to even
  static std::uint16_t toneDivisor(int frequencyHz);             // 1193182 div f
  static std::uint32_t toneLengthUnits(double durationTicks);    // half to even, at least 1

 private:
  GraphicsScreen& screen_;
};

}  // namespace horoskop
