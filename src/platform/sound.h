// Tones played from a queue in the background, the warning beep, and waits
// counted in clock ticks of the system timer.
#pragma once

#include <cstdint>

#include "platform/graphics_screen.h"
#include "platform/timer.h"

namespace horoskop {

class Sound {
 public:
  static constexpr int kMinimumFrequencyHz = 37;
  static constexpr int kMaximumFrequencyHz = 32767;
  static constexpr double kMaximumDurationTicks = 67108864.0;
  static constexpr double kMaximumDelaySeconds = 86400.0;
  static constexpr std::uint16_t kBeepDivisor = 1492;  // 799.7 Hz
  static constexpr std::uint32_t kBeepLengthUnits = 144;  // 4.5 clock ticks
  static constexpr std::int64_t kBeepWaitTicks = 8;

  explicit Sound(GraphicsScreen& screen) : screen_(screen) {}

  // Divisor 1492 for 144/32 ticks, then an 8-tick wait.
  void beep();
  // 37..32767 Hz and 0..67108864 ticks (else error 5); 0 ticks silences and
  // empties the queue. Returns at once unless the queue is full.
  void playTone(int frequencyHz, double durationTicks);
  // 0..86400 seconds (else error 5), counted as clock-tick changes.
  void delay(double seconds);
  // Waits for the given number of clock-tick changes, showing the screen first.
  void waitTicks(std::int64_t ticks);

  static std::int64_t delayTicks(double seconds);              // half to even
  static std::uint16_t toneDivisor(int frequencyHz);           // 1193182 div f
  static std::uint32_t toneLengthUnits(double durationTicks);  // half to even, at least 1

 private:
  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits);

  GraphicsScreen& screen_;
};

// Rounds to the nearest whole number, halves to the even neighbour, whatever
// rounding mode the floating-point unit is in.
double roundHalfToEven(double value);

}  // namespace horoskop
