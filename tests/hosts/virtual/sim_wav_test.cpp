// The headless runner's --wav: the tones of a whole run, rendered by the
// synthesiser of the real host.
#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "platform/timer.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

constexpr int kRate = 48000;
constexpr std::size_t kHeaderSize = 44;

std::vector<std::int16_t> wavSamples(const std::string& bytes) {
  std::vector<std::int16_t> samples((bytes.size() - kHeaderSize) / 2);
  std::memcpy(samples.data(), bytes.data() + kHeaderSize, samples.size() * 2);  // little-endian host
  return samples;
}

double frequencyHz(std::span<const std::int16_t> samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  return changes / 2.0 / (static_cast<double>(samples.size()) / kRate);
}

std::size_t sampleAt(std::int64_t counts) {
  return static_cast<std::size_t>((counts * kRate + kTimerInputHz - 1) / kTimerInputHz);
}

TEST(SimWav, DateErrorTonesPlayBackToBackAtTheirPitches) {
  test::TempDir dir;
  dir.copyFixture("basic");
  // The fixture's sign data file has no record for this date: three tones.
  const auto result = test::runSim({"--dir", dir.path().string(), "--date", "20.12.1994", "--keys", "x",
                                    "--wav", (dir / "tones.wav").string()});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const std::string bytes = dir.read("tones.wav");
  ASSERT_GT(bytes.size(), kHeaderSize);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  const auto samples = wavSamples(bytes);

  // 1, 2 and 3 ticks: 32, 64 and 96 units of 2048 timer counts.
  const std::size_t ends[] = {sampleAt(32 * 2048), sampleAt(96 * 2048), sampleAt(192 * 2048)};
  ASSERT_EQ(samples.size(), ends[2]);
  struct Segment {
    std::size_t begin, end;
    double hz;
  };
  const Segment segments[] = {{0, ends[0], 4003.97}, {ends[0], ends[1], 2001.98}, {ends[1], ends[2], 200.03}};
  for (const auto& segment : segments) {
    SCOPED_TRACE(segment.hz);
    const auto part = std::span(samples).subspan(segment.begin, segment.end - segment.begin);
    EXPECT_NEAR(frequencyHz(part), segment.hz, segment.hz * 0.02);
    for (std::size_t i = 0; i < part.size(); ++i)
      if (part[i] == 0) ADD_FAILURE() << "silent sample " << segment.begin + i;
  }
}

}  // namespace
}  // namespace horoskop
