#include "hosts/common/square_wave.h"

#include <algorithm>
#include <cmath>

#include "platform/scaled_count.h"

namespace horoskop {

SquareWaveSynth::SquareWaveSynth(int sampleRateHz)
    : sampleRateHz_(std::max(sampleRateHz, 1)),
      rampSamples_(std::max(1, static_cast<int>(std::lround(sampleRateHz_ * kRampSeconds)))) {}

// Products of sample numbers and timer counts outgrow 64 bits for the longest
// tones the queue may hold, so both conversions scale without them.
std::int64_t SquareWaveSynth::sampleAtCounts(std::int64_t counts) const {
  return scaledCount(std::max<std::int64_t>(counts, 0), sampleRateHz_, kTimerInputHz, Rounding::Up);
}

std::int64_t SquareWaveSynth::countsAtSample(std::int64_t sample) const {
  return scaledCount(std::max<std::int64_t>(sample, 0), kTimerInputHz, sampleRateHz_, Rounding::Down);
}

std::int64_t SquareWaveSynth::endSample() const {
  return tones_.empty() ? position_ : std::max(position_, tones_.back().endSample);
}

void SquareWaveSynth::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  queueToneAt(countsAtSample(position_), divisor, lengthUnits);
}

void SquareWaveSynth::queueToneAt(std::int64_t startCounts, std::uint16_t divisor, std::uint32_t lengthUnits) {
  if (lengthUnits == 0) return;
  Tone tone;
  tone.divisor = std::max<std::uint16_t>(divisor, 1);
  // A tone can begin no earlier than the next sample still to be rendered.
  tone.startCounts = std::max(startCounts, countsAtSample(position_));
  if (!tones_.empty()) tone.startCounts = std::max(tone.startCounts, tones_.back().endCounts);
  tone.endCounts = tone.startCounts + static_cast<std::int64_t>(lengthUnits) * kTimerCountsPerToneUnit;
  tone.startSample = std::max(position_, sampleAtCounts(tone.startCounts));
  tone.endSample = sampleAtCounts(tone.endCounts);
  if (tone.endSample <= tone.startSample) return;  // shorter than one sample at this rate
  tones_.push_back(tone);
}

void SquareWaveSynth::stop() {
  while (!tones_.empty() && tones_.front().endSample <= position_) tones_.pop_front();
  while (!tones_.empty() && tones_.back().startSample >= position_) tones_.pop_back();
  if (tones_.empty()) return;
  // The tone that sounds now: keep it for one ramp so that it fades, not clicks.
  tones_.resize(1);
  Tone& sounding = tones_.front();
  sounding.endSample = std::min(sounding.endSample, position_ + rampSamples_);
  sounding.endCounts = countsAtSample(sounding.endSample);
}

std::size_t SquareWaveSynth::pendingTones() const {
  return static_cast<std::size_t>(
      std::count_if(tones_.begin(), tones_.end(), [this](const Tone& tone) { return tone.endSample > position_; }));
}

std::int16_t SquareWaveSynth::renderSample(const Tone& tone, AfterTone after) {
  // Ramp up where the sound starts, down where it stops, not between tones
  // that follow each other directly.
  const double remaining = static_cast<double>(tone.endSample - position_);
  const double target = after == AfterTone::NextTone ? 1.0 : std::min(1.0, remaining / rampSamples_);
  gain_ = std::min(target, gain_ + 1.0 / rampSamples_);
  // The timer's output is high for the first half of each period of divisor
  // counts, measured from the tone's start in units of 1/sampleRate count:
  // the whole counts since then, which a sounding tone has not less than 0
  // of, and the fraction of the count at this sample, below sampleRate. The
  // fraction is exact in unsigned arithmetic modulo 2^64, as it is small.
  const std::int64_t counts = countsAtSample(position_);
  const auto fraction =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(position_) * kTimerInputHz -
                                static_cast<std::uint64_t>(counts) * static_cast<std::uint64_t>(sampleRateHz_));
  const std::int64_t period = std::int64_t{tone.divisor} * sampleRateHz_;
  const std::int64_t inPeriod = (counts - tone.startCounts) % tone.divisor * sampleRateHz_ + fraction;
  const bool high = inPeriod < period / 2;
  const double value = (high ? 1.0 : -1.0) * kLevel * gain_;
  return static_cast<std::int16_t>(std::lround(value));
}

void SquareWaveSynth::render(std::span<std::int16_t> samples) {
  for (std::int16_t& sample : samples) {
    while (!tones_.empty() && tones_.front().endSample <= position_) tones_.pop_front();
    if (!tones_.empty() && tones_.front().startSample <= position_) {
      const bool followedDirectly = tones_.size() > 1 && tones_[1].startSample == tones_.front().endSample;
      sample = renderSample(tones_.front(), followedDirectly ? AfterTone::NextTone : AfterTone::Silence);
    } else {
      sample = 0;
      gain_ = 0;
    }
    ++position_;
  }
}

std::vector<std::int16_t> renderToneSequence(std::span<const TimedTone> tones, int sampleRateHz) {
  SquareWaveSynth synth(sampleRateHz);
  for (const TimedTone& tone : tones) synth.queueToneAt(tone.startCounts, tone.divisor, tone.lengthUnits);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(synth.endSample()));
  synth.render(samples);
  return samples;
}

}  // namespace horoskop
