// Whole runs of the program through the headless runner on a copy of the basic
// fixture (ANNA MÜLLER, Fische; records for 01.12.1994 to 10.12.1994).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "hosts/posix/png_file.h"
#include "platform/timer.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

// One row of the tone log: start in seconds, timer divisor, and length in units, of which 32 make
// one timer tick by the starts checked below.
struct ToneLine {
  double startSeconds = 0;
  int divisor = 0;
  int lengthUnits = 0;
};

// Extraction skips white space and stops at the first triple that does not parse, so an empty or
// missing log gives an empty vector.
std::vector<ToneLine> readTones(const std::filesystem::path& file) {
  std::vector<ToneLine> tones;
  std::ifstream in(file);
  ToneLine tone;
  while (in >> tone.startSeconds >> tone.divisor >> tone.lengthUnits) tones.push_back(tone);
  return tones;
}

// googletest builds a new object for each test, so a test has its own folder, and the picture and
// tone log in it come from that test's run.
class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.copyFixture("basic"); }

  test::SimResult run(const std::string& date, const std::string& keys) {
    return test::runSim({"--dir", dir.path().string(), "--date", date, "--time", "12:00:00", "--country", "49",
                         "--keys", keys, "--screenshot", (dir / "shot.png").string(), "--tones",
                         (dir / "tones.log").string(), "--max-seconds", "60"});
  }

  // ASSERT_TRUE needs a function returning void, so the picture arrives in raster and palette.
  // Call it after run(), which makes the runner write shot.png.
  void readScreenshot() { ASSERT_TRUE(readIndexedPng(dir / "shot.png", raster, palette)); }

  test::TempDir dir;
  Raster raster{};
  Palette palette{};
};

TEST_F(MainScreenTest, ADayWithoutRecordShowsTheDateError) {
  const test::SimResult result = run("11.12.1994", "{WAIT 1}x");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  readScreenshot();
  EXPECT_EQ(test::textCellMismatch(raster, 28, 15, "Fehler: System-Datum falsch oder nach dem 31.12.2040", 14), "");
  EXPECT_EQ(palette[0], 16) << "the background stays dark green";

  const std::vector<ToneLine> tones = readTones(dir / "tones.log");
  // Starts count in ticks from the first tone: its 32 units last 1 tick, so the second starts at
  // 1; that one's 64 units last 2, so the third starts at 1 + 2 = 3.
  const struct {
    int divisor = 0;
    int lengthUnits = 0;
    double startTicks = 0;  // after the first: back to back
  } expected[] = {{298, 32, 0}, {596, 64, 1}, {5965, 96, 3}};
  ASSERT_EQ(tones.size(), std::size(expected));
  const double tick = kTimerCountsPerTick / static_cast<double>(kTimerInputHz);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i + 1));
    EXPECT_EQ(tones[i].divisor, expected[i].divisor);
    EXPECT_EQ(tones[i].lengthUnits, expected[i].lengthUnits);
    EXPECT_NEAR(tones[i].startSeconds - tones[0].startSeconds, expected[i].startTicks * tick, 1e-5);
  }
  EXPECT_LT(tones[0].startSeconds, 1.0) << "the tones are queued before the key wait";
  EXPECT_FALSE(std::filesystem::exists(dir / "durch.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "daten.vga"));
}

TEST_F(MainScreenTest, AFixtureDayRunsTheTickerUntilAKey) {
  // Both keys arrive during the ticker's eleventh step (ticks 50 to 55): the
  // first stops it, the second is the final key and ends the program.
  const test::SimResult result = run("05.12.1994", "{WAIT 3}xq");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  readScreenshot();

  // The text has 70 characters and is padded to 76. Ten finished steps have moved it ten places
  // left, so the date's ten characters now stand at the right end and the row begins with the
  // blank before "Heute".
  std::string working = "05.12.1994 Heute ist Nikolausvorabend: Stiefel putzen nicht vergessen!";
  working.resize(76, ' ');
  std::rotate(working.begin(), working.begin() + 10, working.end());
  EXPECT_EQ(test::textCellMismatch(raster, 28, 3, working.substr(0, 76), 15), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "durch.dat")) << "the exit routine removes it";
  EXPECT_TRUE(std::filesystem::exists(dir / "daten.vga"));
  EXPECT_TRUE(readTones(dir / "tones.log").empty());
}

}  // namespace
}  // namespace horoskop
