// The tone generator on the audio device: the square-wave synthesiser run by
// the device's callback, with a small buffer so that a queued tone starts
// within a few milliseconds.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>

#include "hosts/common/square_wave.h"

namespace horoskop {

class SdlAudio {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kWantedRateHz = 48000;
  static constexpr int kBufferSamples = 512;  // 10.7 ms at 48 kHz
  // An open device wakes its thread for every buffer, tones or not; after this
  // long without a tone it is closed, and opened again for the next one.
  static constexpr std::chrono::seconds kIdleBeforeClose{5};

  // The opened device, or nothing when there is none. Audio must be initialised.
  static std::unique_ptr<SdlAudio> open();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits);
  void stop();
  bool idle();
  // Closes the device once it has had nothing to play for kIdleBeforeClose.
  void closeWhenIdle(Clock::time_point now);
  bool deviceOpen() const { return device_ != 0; }
  // How long the device takes to play what the callback has handed it.
  double bufferSeconds() const;

 private:
  SdlAudio() = default;
  bool openDevice();
  void closeDevice();
  static void fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  SquareWaveSynth synth_{kWantedRateHz};
  int bufferSamples_ = kBufferSamples;
  std::optional<Clock::time_point> idleSince_;
};

}  // namespace horoskop
