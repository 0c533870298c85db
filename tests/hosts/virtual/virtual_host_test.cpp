#include "hosts/virtual/virtual_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "graphics/span_fill.h"
#include "platform/graphics_screen.h"
#include "platform/timer.h"
#include "support/raster_facts.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

constexpr std::int64_t kCountsPerTick = kTimerCountsPerTick;
constexpr double kInputHz = static_cast<double>(kTimerInputHz);

constexpr double kTickSeconds = kCountsPerTick / kInputHz;

std::int64_t elapsedCounts(const VirtualHost& host) { return std::llround(host.elapsedSeconds() * kInputHz); }
std::int64_t secondsToCounts(double seconds) { return std::llround(seconds * kInputHz); }

// Keeps the host, with its two rasters, off the stack.
std::unique_ptr<VirtualHost> makeHost(VirtualHostOptions options = {}) {
  return std::make_unique<VirtualHost>(options);
}

TEST(VirtualHostTest, ClockTicksEvery65536CountsOfTheTimerInput) {
  auto host = makeHost();
  EXPECT_EQ(host->clockTicks(), 0u);
  host->wait(WaitUntil::NextTick);
  EXPECT_EQ(host->clockTicks(), 1u);
  EXPECT_EQ(elapsedCounts(*host), kCountsPerTick);
  for (int i = 0; i < 17; ++i) host->wait(WaitUntil::NextTick);
  EXPECT_EQ(elapsedCounts(*host), 18 * kCountsPerTick);
}

TEST(VirtualHostTest, ScriptedKeysArriveAtTheirTimes) {
  auto host = makeHost();
  host->typeScript("a{WAIT 1.5}b{WAIT 1}c");
  ASSERT_TRUE(host->takeKey());  // "a" is typed ahead
  EXPECT_FALSE(host->takeKey());

  // A key wait ends when the key comes due, between two ticks.
  while (!host->takeKey()) host->wait(WaitUntil::KeyOrNextTick);
  EXPECT_EQ(elapsedCounts(*host), secondsToCounts(1.5));

  // A wait for the tick alone lets keys pile up in the queue, in order.
  for (int i = 0; i < 30; ++i) host->wait(WaitUntil::NextTick);
  EXPECT_EQ(host->clockTicks(), 57u);
  const auto c = host->takeKey();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 'c');
  EXPECT_FALSE(host->takeKey());
}

TEST(VirtualHostTest, KeyWaitReturnsAtOnceWhileAKeyIsQueued) {
  auto host = makeHost();
  host->typeScript("x");
  host->wait(WaitUntil::KeyOrNextTick);
  EXPECT_EQ(host->elapsedSeconds(), 0);
  host->wait(WaitUntil::NextTick);  // a tick wait ignores the queue
  EXPECT_EQ(host->clockTicks(), 1u);
}

TEST(VirtualHostTest, DiscardKeysEmptiesTheQueue) {
  auto host = makeHost();
  host->typeScript("abc");
  host->discardKeys();
  EXPECT_FALSE(host->takeKey());
}

TEST(VirtualHostTest, BreakComesFromTheScriptOrTheTimeLimit) {
  struct Case {
    const char* name;
    std::string script;
    double maxSeconds;
    double breakAtSeconds;
  };
  const Case cases[] = {
      {"scripted break", "{WAIT 2.25}{BREAK}", 600, 2.25},
      {"time limit", "", 3.1, 3.1},
      {"the earlier of the two", "{WAIT 9}{BREAK}", 4, 4},
      {"limit 0: at once", "", 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    VirtualHostOptions options;
    options.maxSeconds = test.maxSeconds;
    auto host = makeHost(options);
    host->typeScript(test.script);
    while (!host->breakRequested()) host->wait(WaitUntil::KeyOrNextTick);
    EXPECT_EQ(elapsedCounts(*host), secondsToCounts(test.breakAtSeconds));
    EXPECT_FALSE(host->takeKey());  // a break is not a key
  }
}

TEST(VirtualHostTest, TonesAreRecordedAtTheirStartAndDrainedByVirtualTime) {
  auto host = makeHost();
  host->wait(WaitUntil::NextTick);
  host->queueTone(298, 32);  // 1 tick
  host->queueTone(596, 64);  // 2 ticks, after the first
  ASSERT_EQ(host->tones().size(), 2u);
  EXPECT_DOUBLE_EQ(host->tones()[0].startSeconds, 1 * kTickSeconds);
  EXPECT_DOUBLE_EQ(host->tones()[1].startSeconds, 2 * kTickSeconds);
  EXPECT_EQ(host->queuedTones(), 2u);
  host->wait(WaitUntil::NextTick);
  EXPECT_EQ(host->queuedTones(), 1u);  // the first has sounded
  host->drainTones();
  EXPECT_EQ(host->clockTicks(), 4u);
  EXPECT_EQ(host->queuedTones(), 0u);

  host->queueTone(1492, 144);  // an idle queue starts a tone at once
  EXPECT_DOUBLE_EQ(host->tones().back().startSeconds, 4 * kTickSeconds);
  host->stopTones();
  EXPECT_EQ(host->queuedTones(), 0u);
  host->drainTones();  // nothing left to wait for
  EXPECT_EQ(host->clockTicks(), 4u);
}

// The host copies only the rows the screen reports as changed; whatever the
// screen does between two presents, the frame kept must be the raster shown,
// also when two screens take turns on one host.
TEST(VirtualHostTest, TheLastFrameIsTheRasterAsPresented) {
  auto host = makeHost();
  auto first = std::make_unique<GraphicsScreen>(*host);
  auto second = std::make_unique<GraphicsScreen>(*host);
  first->setMode(ScreenMode::Graphics);
  second->setMode(ScreenMode::Graphics);
  std::mt19937 random(8);
  std::uniform_int_distribution<int> xOf(-50, kScreenWidth + 50), yOf(-50, kScreenHeight + 50), rowOf(1, 30),
      columnOf(1, 80), colourOf(0, 15), choice(0, 9);
  for (int step = 0; step < 400; ++step) {
    GraphicsScreen& screen = step % 50 < 40 ? *first : *second;
    for (int change = 0; change < 1 + step % 4; ++change) {
      switch (choice(random)) {
        case 0: screen.setPixel(xOf(random), yOf(random), colourOf(random)); break;
        case 1: screen.drawLine(xOf(random), yOf(random), xOf(random), yOf(random), colourOf(random)); break;
        case 2: screen.locate(rowOf(random), columnOf(random)); screen.printText("Ticker"); break;
        case 3: screen.locate(29, 75); screen.printText("bis zum Rollen"); break;  // scrolls rows 1 to 29
        case 4: screen.locate(rowOf(random), columnOf(random)); screen.newLine(); break;
        case 5: screen.invertCell(rowOf(random), columnOf(random)); break;
        case 6: spanFill(screen, xOf(random), yOf(random), colourOf(random), colourOf(random)); break;
        case 7: screen.setColours(std::nullopt, colourOf(random) * 4); break;
        case 8: if (step % 37 == 0) screen.clear(); break;
        default: break;  // nothing changed: the present shows no new frame
      }
    }
    const int framesBefore = host->framesPresented();
    screen.present();
    if (host->framesPresented() == framesBefore) continue;  // nothing had changed: no frame
    ASSERT_EQ(host->lastPalette(), screen.palette()) << "step " << step;
    ASSERT_TRUE(test::sameOutside(screen.raster(), host->lastFrame())) << "step " << step;
  }
}

TEST(VirtualHostTest, CalendarDateFollowsTheVirtualClockOverMidnight) {
  VirtualHostOptions options;
  options.date = {1994, 12, 31, 6};
  options.secondsOfDay = 86399;
  auto host = makeHost(options);
  EXPECT_EQ(host->today().day, 31);
  for (int i = 0; i < 19; ++i) host->wait(WaitUntil::NextTick);  // just over one second
  const CalendarDate date = host->today();
  EXPECT_EQ(date.year, 1995);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.weekday, 0);  // a Sunday
}

// The headless runner: keys from --keys, tones logged by --tones. The fixture
// without its personal data file starts at the entry form; "temp.dat" shows
// whether the exit routine ran, since it deletes that file.
class HoroskopSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.copyFixture("basic");
    std::filesystem::remove(directory / "daten.vga");
    directory.write("temp.dat", "");
  }

  test::SimResult run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--dir", directory.path().string(), "--date", "05.12.1994", "--tones",
                                       (directory / "tones.log").string()});
    return test::runSim(arguments);
  }

  std::vector<std::string> tonesLog() const {
    std::ifstream in(directory / "tones.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::TempDir directory;
};

TEST_F(HoroskopSimTest, ToneLogHasTimeDivisorAndLengthPerTone) {
  // An empty first name is refused with a beep, twice.
  const test::SimResult result = run({"--keys", "\\r{WAIT 1.5}\\r{WAIT 1}{BREAK}"});
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(tonesLog(), (std::vector<std::string>{"0.000000 1492 144", "1.500000 1492 144"}));
}

TEST_F(HoroskopSimTest, DateErrorTonesPlayBackToBackWhileTheKeyIsAwaited) {
  // The fixture's sign file has no record for 20.12.1994.
  std::filesystem::copy_file(test::fixturePath("basic") / "daten.vga", directory / "daten.vga");
  const test::SimResult result = test::runSim({"--dir", directory.path().string(), "--date", "20.12.1994",
                                               "--keys", "{WAIT 2}x", "--tones", (directory / "tones.log").string()});
  EXPECT_EQ(result.exitStatus, 0);
  // 4000 Hz for 1 tick, 2000 Hz for 2, 200 Hz for 3; each starts where the one before ends.
  EXPECT_EQ(tonesLog(), (std::vector<std::string>{"0.000000 298 32", "0.054925 596 64", "0.164776 5965 96"}));
}

TEST_F(HoroskopSimTest, BreakEndsTheRunWithoutTheExitRoutine) {
  const test::SimResult result = run({"--keys", "Hans{WAIT 2}{BREAK}\\r"});
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(result.output, "");  // no message
  EXPECT_TRUE(std::filesystem::exists(directory / "temp.dat"));
  EXPECT_FALSE(std::filesystem::exists(directory / "daten.vga"));
  EXPECT_TRUE(tonesLog().empty());
}

TEST_F(HoroskopSimTest, TimeLimitActsAsBreak) {
  const test::SimResult result = run({"--max-seconds", "2"});
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_TRUE(std::filesystem::exists(directory / "temp.dat"));
}

TEST_F(HoroskopSimTest, MalformedKeyScriptIsRejected) {
  const test::SimResult result = run({"--keys", "{NOPE}"});
  EXPECT_EQ(result.exitStatus, 2);
}

// A run that ends normally but cannot write an output it was asked for ends
// with a status of its own, not with the one for a missing display.
TEST(HoroskopSim, AnOutputThatCannotBeWrittenHasAStatusOfItsOwn) {
  test::TempDir directory;
  directory.copyFixture("basic");
  const std::string missing = (directory / "missing").string();
  for (const char* option : {"--screenshot", "--tones", "--wav"}) {
    SCOPED_TRACE(option);
    const test::SimResult result = test::runSim({"--dir", directory.path().string(), "--date", "05.12.1994",
                                                 "--keys", "xx", option, missing + "/output"});
    EXPECT_EQ(result.exitStatus, 4);
  }
  const test::SimResult ended =
      test::runSim({"--dir", directory.path().string(), "--date", "05.12.1994", "--keys", "xx"});
  EXPECT_EQ(ended.exitStatus, 0);
}

}  // namespace
}  // namespace horoskop
