#include "hosts/sdl/sdl_audio.h"

#include <span>

namespace horoskop {
namespace {

// Locks out the device's callback while the queue changes.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  if (!audio->openDevice()) return nullptr;
  return audio;
}

SdlAudio::~SdlAudio() { closeDevice(); }

bool SdlAudio::openDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // The device opens paused: the callback does not run before it is started,
  // so the synthesiser can still take the rate the device chose.
  synth_ = SquareWaveSynth(obtained.freq);
  bufferSamples_ = obtained.samples;
  idleSince_.reset();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::closeDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::span samples(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
  audio->synth_.render(samples);
}

// Without a device the tone is not heard; the host's clock keeps its time.
void SdlAudio::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  if (device_ == 0 && !openDevice()) return;
  idleSince_.reset();
  DeviceLock lock(device_);
  synth_.queueTone(divisor, lengthUnits);
}

void SdlAudio::stop() {
  if (device_ == 0) return;
  DeviceLock lock(device_);
  synth_.stop();
}

bool SdlAudio::idle() {
  if (device_ == 0) return true;
  DeviceLock lock(device_);
  return synth_.idle();
}

void SdlAudio::closeWhenIdle(Clock::time_point now) {
  if (device_ == 0) return;
  if (!idle()) {
    idleSince_.reset();
    return;
  }
  if (!idleSince_) idleSince_ = now;
  if (now - *idleSince_ >= kIdleBeforeClose) closeDevice();
}

double SdlAudio::bufferSeconds() const { return static_cast<double>(bufferSamples_) / synth_.sampleRateHz(); }

}  // namespace horoskop
