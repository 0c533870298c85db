// The tone generator: square waves of kTimerInputHz / divisor, as the timer-driven
// loudspeaker makes them, rendered into 16-bit samples at any sample rate. The
// real host feeds its audio device from it; the headless runner renders a run's
// tones into a WAV file with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/timer.h"

namespace horoskop {

class SquareWaveSynth {
 public:
  // A moderate level: a full-scale square wave is unpleasantly loud.
  static constexpr std::int16_t kLevel = 6000;
  static constexpr double kRampSeconds = 0.001;

  explicit SquareWaveSynth(int sampleRateHz);

  int sampleRateHz() const { return sampleRateHz_; }
  int rampSamples() const { return rampSamples_; }

  // Queues a tone right after the queued ones, or at the next sample when silent.
  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits);
  // Queues a tone at a time in timer counts since sample 0, or right after the
  // queued ones when they end later.
  void queueToneAt(std::int64_t startCounts, std::uint16_t divisor, std::uint32_t lengthUnits);
  // Fades out what sounds within one ramp and drops the rest of the queue.
  void stop();

  void render(std::span<std::int16_t> samples);

  std::size_t pendingTones() const;  // queued or sounding
  bool idle() const { return pendingTones() == 0; }
  std::int64_t position() const { return position_; }  // samples rendered so far
  // The sample after the last queued tone (the position when nothing is queued).
  std::int64_t endSample() const;

 private:
  struct Tone {
    std::uint16_t divisor = 1;
    std::int64_t startCounts = 0;
    std::int64_t endCounts = 0;
    std::int64_t startSample = 0;  // first sample of the tone
    std::int64_t endSample = 0;    // first sample after it
  };

  // The first sample whose time lies at or after a timer-count time.
  std::int64_t sampleAtCounts(std::int64_t counts) const;
  // The latest timer-count time whose first sample is this one.
  std::int64_t countsAtSample(std::int64_t sample) const;
  // What comes after a tone: silence, which it ramps down to, or a tone that
  // starts at its last sample, which it runs straight into.
  enum class AfterTone { Silence, NextTone };
  std::int16_t renderSample(const Tone& tone, AfterTone after);

  int sampleRateHz_ = 48000;
  int rampSamples_ = 48;
  std::int64_t position_ = 0;
  double gain_ = 0;
  std::deque<Tone> tones_;
};

// A tone of a run, with the timer-count time at which it started.
struct TimedTone {
  std::int64_t startCounts = 0;
  std::uint16_t divisor = 1;
  std::uint32_t lengthUnits = 0;
};

// The samples of a run's tones, silence between them, up to the end of the last.
std::vector<std::int16_t> renderToneSequence(std::span<const TimedTone> tones, int sampleRateHz);

}  // namespace horoskop
