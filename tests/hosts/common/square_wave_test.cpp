/*
 * Checks the samples that SquareWaveSynth makes from queued tones. A tone is a timer divisor and a
 * length in units of 2048 timer counts; render turns the queue into 16-bit samples and moves the
 * position on, so the order of queueing, rendering and stopping matters. Most tests render through
 * renderAll and then measure the result with signChanges or nonZeroExtent. Expected sample
 * positions come from sampleAt, which works them out apart from the synth.
 */
#include "hosts/common/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/timer.h"

namespace horoskop {
namespace {

// Sample numbers written out in the tests, such as 11864 for the beep and 48 for the ramp, hold
// for this rate only.
constexpr int kRate = 48000;

// The first sample at or after a timer-count time, computed independently.
std::int64_t sampleAt(std::int64_t counts, int rate) {
  // Adding the divisor less one rounds the division up, for counts from 0 on. Example: 144 units
  // are 294912 counts, which at 48000 Hz come to 11863.89 samples, so the result is 11864.
  return (counts * rate + kTimerInputHz - 1) / kTimerInputHz;
}

std::vector<std::int16_t> renderAll(SquareWaveSynth& synth, std::int64_t extra = 0) {
  // The size has to be taken before render, which advances the position. The extra samples lie
  // past the end of the last tone and let a test see the silence there.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(synth.endSample() - synth.position() + extra));
  synth.render(samples);
  return samples;
}

// Sign changes between successive non-zero samples.
int signChanges(std::span<const std::int16_t> samples) {
  int changes = 0;
  int lastSign = 0;
  for (const std::int16_t s : samples) {
    const int sign = (s > 0) - (s < 0);
    // Zero samples neither count nor reset the last sign, so silence between two half waves adds
    // no change.
    if (sign != 0 && lastSign != 0 && sign != lastSign) ++changes;
    if (sign != 0) lastSign = sign;
  }
  return changes;
}

// With nothing but silence both fields stay 0, so the tests for silence look at end. Zeros between
// sounding samples belong to the extent.
struct Extent {
  std::size_t first = 0;
  std::size_t end = 0;  // one past the last non-zero sample
};

Extent nonZeroExtent(std::span<const std::int16_t> samples) {
  Extent extent;
  bool found = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (!found) extent.first = i;
    found = true;
    extent.end = i + 1;
  }
  return extent;
}

TEST(SquareWave, FrequencyIsTimerRateOverDivisor) {
  struct Case {
    std::uint16_t divisor;
    double expectedHz;
  };
  constexpr Case kCases[] = {{1492, 799.7}, {298, 4004.0}, {596, 2002.0}, {5965, 200.03}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.divisor);
    SquareWaveSynth synth(kRate);
    // The length keeps the counting error small: at 200 Hz there are about 1406 sign changes, so
    // one more or less is 0.07 percent, within the 0.1 percent allowed below.
    synth.queueTone(c.divisor, 32 * 64);  // 64 ticks, about 3.5 s
    const auto samples = renderAll(synth);
    const double seconds = static_cast<double>(samples.size()) / kRate;
    // A period has two sign changes, hence the division by two.
    const double measuredHz = signChanges(samples) / 2.0 / seconds;
    EXPECT_NEAR(measuredHz, c.expectedHz, c.expectedHz * 0.001);
  }
}

TEST(SquareWave, HalfPeriodsAlternateAtFullLevelAfterTheRamp) {
  SquareWaveSynth synth(kRate);
  synth.queueTone(1492, 144);
  const auto samples = renderAll(synth);
  // 1492 counts at 48 kHz: half periods of 30.01 samples, so the level
  // changes after samples 30, 60, 90 and 120.
  const std::size_t start = static_cast<std::size_t>(synth.rampSamples());
  for (std::size_t i = start; i < start + 240; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(std::abs(samples[i]), SquareWaveSynth::kLevel);
  }
  // A sample lasts 24.858 counts and a half period 746. Sample 30 falls at 745.7 counts and is
  // still high, sample 31 at 770.6 is low; sample 60 at 1491.5 is still low, just before the
  // period ends at 1492.
  constexpr std::pair<std::size_t, int> kSigns[] = {{0, 1},  {30, 1},  {31, -1}, {60, -1}, {61, 1},
                                                    {90, 1}, {91, -1}, {120, -1}, {121, 1}};
  for (const auto& [index, sign] : kSigns) {
    SCOPED_TRACE(index);
    EXPECT_EQ((samples[index] > 0) - (samples[index] < 0), sign);
  }
}

TEST(SquareWave, LengthIsExactInSamples) {
  struct Case {
    int rate;
    std::uint32_t units;
  };
  // One unit at 48000 Hz is 83 samples, fewer than two ramps of 48, so the length must hold even
  // where the rise and the fall have no room for both.
  constexpr Case kCases[] = {{48000, 144}, {48000, 1}, {44100, 144}, {22050, 96}, {96000, 32 * 55}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.units) + " units");
    SquareWaveSynth synth(c.rate);
    synth.queueTone(1492, c.units);
    const auto samples = renderAll(synth, 100);
    const Extent extent = nonZeroExtent(samples);
    EXPECT_EQ(extent.first, 0u);
    EXPECT_EQ(static_cast<std::int64_t>(extent.end),
              sampleAt(static_cast<std::int64_t>(c.units) * kTimerCountsPerToneUnit, c.rate));
  }
}

TEST(SquareWave, BeepLastsAQuarterSecond) {
  SquareWaveSynth synth(kRate);
  synth.queueTone(1492, 144);
  const auto samples = renderAll(synth);
  EXPECT_EQ(samples.size(), 11864u);  // 144 * 2048 / 1193182 s = 0.24717 s
}

TEST(SquareWave, QueuedTonesFollowWithoutGapOrRampBetweenThem) {
  SquareWaveSynth synth(kRate);
  synth.queueTone(298, 32);
  synth.queueTone(596, 64);
  synth.queueTone(5965, 96);
  EXPECT_EQ(synth.pendingTones(), 3u);
  const auto samples = renderAll(synth);
  // The boundaries come from the summed units, 32 and then 96, not from lengths rounded one by
  // one. The first is 2636.4 samples, so the second tone starts at sample 2637.
  const std::int64_t firstEnd = sampleAt(32 * 2048, kRate);
  const std::int64_t secondEnd = sampleAt(96 * 2048, kRate);
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), sampleAt(192 * 2048, kRate));
  const auto ramp = static_cast<std::size_t>(synth.rampSamples());
  // Leaves out the ramps at both ends. Adding ramp to i instead of subtracting it from the size
  // avoids an unsigned wrap-around.
  for (std::size_t i = ramp; i + ramp < samples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(std::abs(samples[i]), SquareWaveSynth::kLevel);
  }
  // Each tone's phase starts high where it begins.
  EXPECT_GT(samples[static_cast<std::size_t>(firstEnd)], 0);
  EXPECT_GT(samples[static_cast<std::size_t>(secondEnd)], 0);
  EXPECT_EQ(synth.pendingTones(), 0u);
}

TEST(SquareWave, ManyShortTonesDoNotDrift) {
  SquareWaveSynth synth(44100);
  for (int i = 0; i < 1000; ++i) synth.queueTone(static_cast<std::uint16_t>(i % 2 ? 1000 : 2000), 1);
  // One unit is 75.69 samples at this rate. Rounding each tone up to 76 would give 76000 samples,
  // while rounding only the total gives 75695.
  EXPECT_EQ(synth.endSample(), sampleAt(1000 * 2048, 44100));
  const auto samples = renderAll(synth);
  const Extent extent = nonZeroExtent(samples);
  EXPECT_EQ(extent.first, 0u);
  EXPECT_EQ(extent.end, samples.size());
}

TEST(SquareWave, RampsOfAMillisecondAtStartAndStop) {
  SquareWaveSynth synth(kRate);
  ASSERT_EQ(synth.rampSamples(), 48);
  synth.queueTone(5965, 144);  // long half periods: the ramp is within one of them
  const auto samples = renderAll(synth, 10);
  const std::size_t end = samples.size() - 10;
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE(i);
    // The ramp starts at 1/48 of the level, not at 0, so the very first sample of a tone already
    // sounds. The fall at the end mirrors it.
    const std::int16_t expected = static_cast<std::int16_t>(std::lround(SquareWaveSynth::kLevel * (i + 1) / 48.0));
    EXPECT_EQ(std::abs(samples[static_cast<std::size_t>(i)]), expected);
    EXPECT_EQ(std::abs(samples[end - 1 - static_cast<std::size_t>(i)]), expected);
  }
  EXPECT_EQ(std::abs(samples[48]), SquareWaveSynth::kLevel);
  for (std::size_t i = end; i < samples.size(); ++i) EXPECT_EQ(samples[i], 0);
}

TEST(SquareWave, RenderingInSmallBuffersGivesTheSameSamples) {
  auto queueAll = [](SquareWaveSynth& synth) {
    synth.queueTone(298, 32);
    synth.queueTone(596, 64);
    synth.queueTone(5965, 96);
  };
  SquareWaveSynth whole(kRate), chunked(kRate);
  queueAll(whole);
  queueAll(chunked);
  const auto expected = renderAll(whole, 200);
  std::vector<std::int16_t> actual(expected.size());
  // The 16019 samples make 31 buffers of 512 and a last one of 147. Tone changes fall inside
  // buffers, and phase, ramp and queue must carry over from one call to the next.
  for (std::size_t at = 0; at < actual.size(); at += 512)
    chunked.render(std::span(actual).subspan(at, std::min<std::size_t>(512, actual.size() - at)));
  EXPECT_EQ(actual, expected);
}

TEST(SquareWave, ToneQueuedWhileSilentStartsAtTheNextSample) {
  SquareWaveSynth synth(kRate);
  std::vector<std::int16_t> silence(1000);
  synth.render(silence);
  EXPECT_EQ(nonZeroExtent(silence).end, 0u);
  synth.queueTone(1492, 144);
  // The start is now sample 1000, which is no whole number of timer counts; the length must not
  // gain or lose a sample by that.
  EXPECT_EQ(synth.endSample() - synth.position(), 11864);  // the same length as from sample 0
  std::vector<std::int16_t> first(1);
  synth.render(first);
  EXPECT_NE(first[0], 0);
}

TEST(SquareWave, StopFadesWithinOneRampAndEmptiesTheQueue) {
  SquareWaveSynth synth(kRate);
  synth.queueTone(5965, 144);
  synth.queueTone(1492, 144);
  std::vector<std::int16_t> before(1000);
  // Stops in the middle of the first tone, past its ramp, so the fade starts from the full level.
  synth.render(before);
  synth.stop();
  EXPECT_EQ(synth.pendingTones(), 1u);  // the fade
  std::vector<std::int16_t> after(1000);
  synth.render(after);
  const Extent extent = nonZeroExtent(after);
  EXPECT_EQ(extent.end, static_cast<std::size_t>(synth.rampSamples()));
  // The last sample of the fade is near 1/48 of the level and so below 1/40; a tone merely cut off
  // would fail here.
  EXPECT_LT(std::abs(after[extent.end - 1]), SquareWaveSynth::kLevel / 40);
  EXPECT_TRUE(synth.idle());

  // A tone queued after the stop sounds again, from a fresh ramp.
  synth.queueTone(1492, 1);
  std::vector<std::int16_t> again(200);
  synth.render(again);
  EXPECT_EQ(nonZeroExtent(again).first, 0u);
}

TEST(SquareWave, StopBeforeAnythingSoundsLeavesSilence) {
  SquareWaveSynth synth(kRate);
  // The tone would start at sample 4023. The 10000 samples rendered below reach past that point,
  // so a tone that survived the stop would be heard.
  synth.queueToneAt(100000, 1492, 144);
  synth.stop();
  EXPECT_TRUE(synth.idle());
  std::vector<std::int16_t> samples(10000);
  synth.render(samples);
  EXPECT_EQ(nonZeroExtent(samples).end, 0u);
}

TEST(SquareWave, SequenceKeepsTheStartTimesAndTheSilenceBetween) {
  // A beep at 0 s, three tones back to back at 1 s (a divisor's length after the
  // other), and a tone queued before the previous one ended.
  const std::int64_t second = kTimerInputHz;
  const TimedTone tones[] = {
      {0, 1492, 144},
      {second, 298, 32},
      {second + 32 * 2048, 596, 64},
      {second + 96 * 2048, 5965, 96},
  };
  const auto samples = renderToneSequence(tones, kRate);
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), sampleAt(second + 192 * 2048, kRate));
  // Half a second separates the two parts: the beep ends at sample 11864, the next tone begins at
  // 48000, and the cut is at 24000.
  const Extent beep = nonZeroExtent(std::span(samples).first(static_cast<std::size_t>(kRate / 2)));
  EXPECT_EQ(beep.first, 0u);
  EXPECT_EQ(beep.end, 11864u);
  const Extent rest = nonZeroExtent(std::span(samples).subspan(static_cast<std::size_t>(kRate / 2)));
  EXPECT_EQ(static_cast<std::int64_t>(rest.first + kRate / 2), sampleAt(second, kRate));
  EXPECT_EQ(rest.end + kRate / 2, samples.size());

  // The second tone is due at count 1000, while the first lasts 294912. It waits its turn instead
  // of being mixed in or cutting the first short, so the total is 144 + 32 = 176 units.
  const TimedTone overlapping[] = {{0, 1492, 144}, {1000, 298, 32}};
  EXPECT_EQ(static_cast<std::int64_t>(renderToneSequence(overlapping, kRate).size()),
            sampleAt(176 * 2048, kRate));
  EXPECT_TRUE(renderToneSequence({}, kRate).empty());
}

}  // namespace
}  // namespace horoskop
