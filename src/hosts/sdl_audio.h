// The tone generator on the audio device: the square-wave synthesiser run by
// the device's callback, with a small buffer so that a queued tone starts
// within a few milliseconds.
#pragma once

#include <SDL.h>

#include <memory>

#include "hosts/square_wave.h"

namespace horoskop {

class SdlAudio {
 public:
  static constexpr int kWantedRateHz = 48000;
  static constexpr int kBufferSamples = 512;  // 10.7 ms at 48 kHz

  // The opened device, or nothing when there is none. Audio must be initialised.
  static std::unique_ptr<SdlAudio> open();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits);
  void stop();
  bool idle();
  // How long the device takes to play what the callback has handed it.
  double bufferSeconds() const;

 private:
  SdlAudio(int sampleRateHz, int bufferSamples);
  static void fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  SquareWaveSynth synth_;
  int bufferSamples_ = kBufferSamples;
};

}  // namespace horoskop
