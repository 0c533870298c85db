/*
 * Plays queued tones by letting SDL's audio thread pull samples out of a square-wave synthesiser.
 * open() builds the object, opens the device with fill() as its callback, matches the synthesiser
 * to the rate obtained and only then starts playback. From then on the synthesiser is shared
 * between two threads, so the queue methods hold the device lock while they touch it.
 */
#include "hosts/sdl_audio.h"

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

SdlAudio::SdlAudio(int sampleRateHz, int bufferSamples) : synth_(sampleRateHz), bufferSamples_(bufferSamples) {}

std::unique_ptr<SdlAudio> SdlAudio::open() {
  std::unique_ptr<SdlAudio> audio(new SdlAudio(kWantedRateHz, kBufferSamples));
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlAudio::fill;
  // The callback keeps this raw address; moving the unique_ptr leaves the object itself in place.
  wanted.userdata = audio.get();
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request. SDL converts format and channels itself, so fill()
  // can count on 16-bit mono.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->device_ == 0) return nullptr;
  // The device opens paused: the callback does not run before it is started,
  // so the synthesiser can still take the rate the device chose.
  audio->synth_ = SquareWaveSynth(obtained.freq);
  audio->bufferSamples_ = obtained.samples;
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Closing ends the callback before synth_ is destroyed. The handle is 0 when opening failed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  // The length is in bytes, two to a sample: 1024 bytes are 512 samples.
  const std::span samples(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
  audio->synth_.render(samples);
}

void SdlAudio::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  DeviceLock lock(device_);
  synth_.queueTone(divisor, lengthUnits);
}

void SdlAudio::stop() {
  DeviceLock lock(device_);
  synth_.stop();
}

bool SdlAudio::idle() {
  DeviceLock lock(device_);
  return synth_.idle();
}

double SdlAudio::bufferSeconds() const { return static_cast<double>(bufferSamples_) / synth_.sampleRateHz(); }

}  // namespace horoskop
