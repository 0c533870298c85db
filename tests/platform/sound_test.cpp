/*
 * Checks how Sound turns seconds, ticks and hertz into waits and queued tones, with a virtual host
 * standing in for the clock, keyboard and speaker. Calls pass from Sound through the graphics
 * screen to the host, whose clock, tone record and queue are inspected afterwards; the pure
 * conversions are also tested on their own. Times appear on three scales: counts of the timer
 * input, tone units and ticks, with 32 units to a tick. Comparing in counts keeps the expectations
 * exact where seconds would carry rounding.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "platform/timer.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

constexpr std::int64_t kCountsPerTick = kTimerCountsPerTick;
constexpr std::int64_t kCountsPerUnit = kTimerCountsPerToneUnit;
constexpr double kInputHz = static_cast<double>(kTimerInputHz);

// The virtual clock in counts of the timer input, exactly.
std::int64_t elapsedCounts(const VirtualHost& host) { return std::llround(host.elapsedSeconds() * kInputHz); }
// The product is taken in integers, so the single rounding happens in the division.
double unitsToSeconds(std::int64_t units) { return static_cast<double>(units * kCountsPerUnit) / kInputHz; }

// Member order matters: the screen is built on the host and the sound on the screen, and
// destruction runs in the reverse order, so each object outlives the one that refers to it.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.setMode(ScreenMode::Graphics); }

  std::unique_ptr<VirtualHost> ownedHost = std::make_unique<VirtualHost>();
  VirtualHost& host = *ownedHost;
  std::unique_ptr<GraphicsScreen> ownedScreen = std::make_unique<GraphicsScreen>(host);
  GraphicsScreen& screen = *ownedScreen;
  Sound sound{screen};
};

TEST_F(SoundTest, DelayWaitsTheRoundedNumberOfTickChanges) {
  struct Case {
    double seconds;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {0, 0},
      {static_cast<double>(0.3f), 5},  // 0.30000001192092896 s: 5.46 ticks
      {3, 55},                         // 54.62
      {6, 109},                        // 109.24
      {0.027462746609899596, 0},       // a product of exactly 0.5 tick: halves go to the even neighbour
      {0.08238823982969878, 2},        // exactly 1.5 ticks
      {86400, 1573040},                // the longest delay
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.seconds);
    EXPECT_EQ(Sound::delayTicks(test.seconds), test.ticks);
    // The same host serves the whole table, so each case measures from its own start. Every delay
    // ends on a tick change, which puts the next case on a tick boundary again.
    const std::uint64_t before = host.clockTicks();
    const std::int64_t startCounts = elapsedCounts(host);
    sound.delay(test.seconds);
    EXPECT_EQ(host.clockTicks() - before, static_cast<std::uint64_t>(test.ticks));
    // From a tick boundary, n tick changes last exactly n tick periods.
    EXPECT_EQ(elapsedCounts(host) - startCounts, test.ticks * kCountsPerTick);
  }
}

// A tick lasts about 0.055 s, so a start 0.03 s into it leaves about 0.45 tick until the first
// change. The 55 changes of a 3 s delay therefore take about 54.45 tick periods, between the two
// bounds checked.
TEST_F(SoundTest, DelayFromWithinATickCountsItsFirstChangeEarly) {
  host.typeScript("{WAIT 0.03}a");
  host.wait(WaitUntil::KeyOrNextTick);  // wakes at the key, 0.03 s into the first tick
  const double start = host.elapsedSeconds();
  ASSERT_NEAR(start, 0.03, 1 / kInputHz);
  sound.delay(3);
  EXPECT_EQ(host.clockTicks(), 55u);
  const double waited = host.elapsedSeconds() - start;
  const double tickSeconds = kCountsPerTick / kInputHz;
  EXPECT_GT(waited, 54 * tickSeconds);
  EXPECT_LT(waited, 55 * tickSeconds);
}

TEST_F(SoundTest, DelayShowsTheScreenAndLeavesKeysQueued) {
  screen.setPixel(10, 10, 12);
  // The script delivers one key at once and one after 0.1 s, both inside the delay of one second,
  // so the wait must pass over keys without taking them or ending early.
  host.typeScript("a{WAIT 0.1}{LEFT}");
  sound.delay(1);
  ASSERT_TRUE(host.hasFrame());
  EXPECT_EQ(host.lastFrame()[10 * kScreenWidth + 10], 12);
  const auto first = host.takeKey();
  const auto second = host.takeKey();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->code, 'a');
  EXPECT_EQ(second->scanCode, 0x4B);
}

TEST_F(SoundTest, ToneLengthsRoundHalfToEvenWithAtLeastOneUnit) {
  struct Case {
    double ticks;
    std::uint32_t units;
  };
  // The length is ticks times 32, rounded, then raised to at least 1: 1/64 gives 0.5, which rounds
  // to 0 and becomes 1, while 5/64 gives 2.5 and goes down to 2. The largest length, 2147483648
  // units, fits only an unsigned 32-bit value.
  const Case cases[] = {
      {1, 32},          {2, 64},        {3, 96},          {4.5, 144},
      {1.0 / 64, 1},    {3.0 / 64, 2},  {5.0 / 64, 2},    {7.0 / 64, 4},
      {0.001, 1},       {0.9 / 32, 1},  {67108864, 2147483648u},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.ticks);
    EXPECT_EQ(Sound::toneLengthUnits(test.ticks), test.units);
  }
}

TEST_F(SoundTest, PlayToneQueuesDivisorsAndLengthsBackToBack) {
  // The date error's three tones, queued without waiting.
  sound.playTone(4000, 1);
  sound.playTone(2000, 2);
  sound.playTone(200, 3);
  EXPECT_EQ(host.elapsedSeconds(), 0);
  struct Expected {
    std::uint16_t divisor;
    std::uint32_t units;
    std::int64_t startUnits;
  };
  // Each start is the sum of the lengths before it: 0, then 32, then 32 + 64 = 96. The last tone
  // ends at 96 + 96 = 192 units.
  const Expected expected[] = {{298, 32, 0}, {596, 64, 32}, {5965, 96, 96}};
  ASSERT_EQ(host.tones().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host.tones()[i].divisor, expected[i].divisor);
    EXPECT_EQ(host.tones()[i].lengthUnits, expected[i].units);
    EXPECT_DOUBLE_EQ(host.tones()[i].startSeconds, unitsToSeconds(expected[i].startUnits));
  }
  EXPECT_EQ(host.queuedTones(), 3u);
  host.drainTones();
  EXPECT_EQ(elapsedCounts(host), 192 * kCountsPerUnit);  // 6 ticks, about 0.33 s
}

TEST_F(SoundTest, BeepQueuesItsToneAndBlocksEightTicks) {
  sound.beep();
  EXPECT_EQ(host.clockTicks(), 8u);
  sound.beep();
  ASSERT_EQ(host.tones().size(), 2u);
  for (const RecordedTone& tone : host.tones()) {
    // This is one more than toneDivisor gives for 800 Hz, so the beep's divisor must not be
    // replaced by that result.
    EXPECT_EQ(tone.divisor, 1492);
    EXPECT_EQ(tone.lengthUnits, 144u);
  }
  // The second beep starts 8 ticks after the first: 3.5 ticks of silence between them.
  EXPECT_DOUBLE_EQ(host.tones()[1].startSeconds, static_cast<double>(8 * kCountsPerTick) / kInputHz);
  EXPECT_EQ(host.queuedTones(), 0u);  // 4.5 ticks are over after 8
}

TEST_F(SoundTest, DurationZeroStopsTheSoundAndEmptiesTheQueue) {
  sound.playTone(440, 10);
  sound.playTone(880, 10);
  // 0.1 s is 1.82 ticks and rounds to 2, so the first tone is still sounding and the second still
  // waiting when the stop comes.
  sound.delay(0.1);  // two ticks into the first tone
  sound.playTone(1000, 0);
  EXPECT_EQ(host.queuedTones(), 0u);
  EXPECT_EQ(host.tones().size(), 2u);  // the stop is not a tone
  sound.playTone(500, 1);
  EXPECT_DOUBLE_EQ(host.tones().back().startSeconds, host.elapsedSeconds());  // at once, not after the old queue
}

TEST_F(SoundTest, PlayToneWaitsOnlyWhileTheQueueIsFull) {
  for (std::size_t i = 0; i < kToneQueueCapacity; ++i) sound.playTone(1000, 1);
  EXPECT_EQ(host.elapsedSeconds(), 0);
  EXPECT_EQ(host.queuedTones(), kToneQueueCapacity);
  // The clock has to advance one tick here, because a tone that is still sounding keeps its place
  // in the queue.
  sound.playTone(1000, 1);  // room comes when the first tone has sounded
  EXPECT_EQ(elapsedCounts(host), kCountsPerTick);
  EXPECT_EQ(host.queuedTones(), kToneQueueCapacity);
  EXPECT_DOUBLE_EQ(host.tones().back().startSeconds,
                   static_cast<double>(256 * kCountsPerTick) / kInputHz);  // still back to back
}

TEST_F(SoundTest, ArgumentsOutsideTheBoundsAreError5) {
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(Sound&)> call;
    bool fails;
  };
  // The bounds themselves are accepted: 37 to 32767 Hz, 0 to 67108864 ticks and 0 to 86400 s. The
  // frequency is checked even when duration 0 only asks for a stop, and NaN must be refused
  // although it compares false with every bound.
  const Case cases[] = {
      {"36 Hz", [](Sound& s) { s.playTone(36, 1); }, true},
      {"37 Hz", [](Sound& s) { s.playTone(37, 1); }, false},
      {"32767 Hz", [](Sound& s) { s.playTone(32767, 1); }, false},
      {"32768 Hz", [](Sound& s) { s.playTone(32768, 1); }, true},
      {"36 Hz with duration 0", [](Sound& s) { s.playTone(36, 0); }, true},
      {"-0.001 ticks", [](Sound& s) { s.playTone(440, -0.001); }, true},
      {"0 ticks", [](Sound& s) { s.playTone(440, 0); }, false},
      {"67108864 ticks", [](Sound& s) { s.playTone(440, 67108864); }, false},
      {"67108864.5 ticks", [](Sound& s) { s.playTone(440, 67108864.5); }, true},
      {"NaN ticks", [=](Sound& s) { s.playTone(440, notANumber); }, true},
      {"delay -1", [](Sound& s) { s.delay(-1); }, true},
      {"delay 86400.1", [](Sound& s) { s.delay(86400.1); }, true},
      {"delay NaN", [=](Sound& s) { s.delay(notANumber); }, true},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::size_t tonesBefore = host.tones().size();
    const int error = test::fatalErrorNumber([&] { testCase.call(sound); });
    EXPECT_EQ(error, testCase.fails ? 5 : 0);
    if (error != 0) {
      EXPECT_EQ(host.tones().size(), tonesBefore);  // nothing queued
    }
    // Drops what an accepted case left queued, such as the tone of 67108864 ticks, so that each
    // case starts with an empty queue.
    host.stopTones();
  }
}

TEST(RoundHalfToEvenTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    double rounded;
  };
  // Just below 2 to the power 52 doubles are 0.5 apart, so 4503599627370495.5 is the largest
  // positive value with a half to round. For -0.5 the comparison accepts a negative zero too.
  const Case cases[] = {{0, 0},     {0.5, 0}, {1.5, 2},     {2.5, 2},       {3.5, 4},
                        {2.49, 2},  {2.51, 3}, {-0.5, 0},   {-1.5, -2},     {4503599627370495.5, 4503599627370496}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value);
    EXPECT_EQ(roundHalfToEven(test.value), test.rounded);
  }
}

TEST(ToneDivisorTest, DividesTheTimerInputByTheFrequency) {
  struct Case {
    int frequencyHz;
    std::uint16_t divisor;
  };
  // The fraction of the quotient is cut off, not rounded: 2000 Hz gives 596 although the exact
  // quotient is about 596.6.
  const Case cases[] = {{4000, 298}, {2000, 596}, {200, 5965}, {800, 1491}, {37, 32248}, {32767, 36}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.frequencyHz);
    EXPECT_EQ(Sound::toneDivisor(test.frequencyHz), test.divisor);
  }
}

}  // namespace
}  // namespace horoskop
