/*
 * Tests a line of text that scrolls through a 76-column window on row 28: its padding, the view at
 * a chosen step, and how a key ends it. The virtual host supplies both clock ticks and scripted
 * keys, so a test schedules a key, lets runTicker run until it takes that key, then reads the
 * raster, the tick count and the keys left over. A step lasts 5 ticks, and a key arriving during
 * step n ends the run with the text advanced by n - 1 places.
 */
#include "graphics/ticker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

TEST(PaddedTickerText, AppendsAtLeastOneBlankAndFillsTheWindow) {
  struct Case {
    std::size_t lineLength;
    std::size_t blanks;
  };
  // The blanks are 76 minus the length, but at least 1: 75 needs 1 to fill the window, while 76
  // still gets 1 and makes a ring of 77.
  const Case cases[] = {{0, 76}, {1, 75}, {10, 66}, {75, 1}, {76, 1}, {100, 1}, {155, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line of " + std::to_string(c.lineLength));
    const std::string line(c.lineLength, 'x');
    EXPECT_EQ(paddedTickerText(line), line + std::string(c.blanks, ' '));
  }
}

class TickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.screen.setMode(ScreenMode::Graphics);
    program.screen.setColours(7, 144);
  }

  // Types `keys` during the wait of the given ticker step (counted from 1).
  void typeDuringStep(int step, std::string_view keys) {
    // Half a step before the step's end, so rounding cannot move the key into a neighbouring step:
    // step 3 gives 12.5 ticks, inside its wait from 10 to 15.
    const double seconds = (5.0 * step - 2.5) / kClockTicksPerSecond;
    char wait[48];
    std::snprintf(wait, sizeof wait, "{WAIT %.6f}", seconds);
    host.typeScript(std::string(wait) + std::string(keys));
  }

  // The program is built from the directory and the host, so both must be declared before it.
  test::TempDir dir;
  VirtualHost host;
  Program program{host, dir.path()};
};

// The text must not be empty, because its size is the divisor.
std::string rotatedLeft(std::string text, std::size_t by) {
  std::rotate(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(by % text.size()), text.end());
  return text;
}

TEST_F(TickerTest, WindowShowsTheTextAdvancedByOnePerStep) {
  const std::string ten = "ABCDEFGHIJ";
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('!' + i % 90);
  struct Case {
    std::string_view name;
    std::string line;
    int stopStep;
    std::string window;
  };
  // At step 27 the hundred characters have moved 26 places: 74 remain, then the one blank, then
  // the first character again, 76 in all. The ring of 101 is back at its start at step 102.
  const Case cases[] = {
      {"empty line", "", 4, std::string(76, ' ')},
      {"ten characters, first view", ten, 1, ten + std::string(66, ' ')},
      {"ten characters, start back at the right edge", ten, 2, "BCDEFGHIJ" + std::string(66, ' ') + "A"},
      {"ten characters, ring of 76", ten, 77, ten + std::string(66, ' ')},
      {"hundred characters, first view", hundred, 1, hundred.substr(0, 76)},
      {"hundred characters, one blank between end and start", hundred, 27,
       hundred.substr(26) + " " + hundred.substr(0, 1)},
      {"hundred characters, ring of 101", hundred, 102, hundred.substr(0, 76)},
      {"code page 437 bytes", "\x81\x94\xe1\xdb", 3, rotatedLeft("\x81\x94\xe1\xdb" + std::string(72, ' '), 2)},
  };
  // A fresh host per case starts the tick count at zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    VirtualHost caseHost;
    Program p{caseHost, dir.path()};
    p.screen.setMode(ScreenMode::Graphics);
    p.state.tickerLine = c.line;
    const double seconds = (5.0 * c.stopStep - 2.5) / kClockTicksPerSecond;
    caseHost.typeKeys({{seconds, KeyEvent{'x', 0x2d}, false}});
    runTicker(p.screen, p.sound, p.keyboard, p.state.tickerLine);
    ASSERT_EQ(c.window.size(), 76u);
    EXPECT_EQ(test::textCellMismatch(p.screen.raster(), 28, 3, c.window, 15), "");
    EXPECT_EQ(caseHost.clockTicks(), 5u * static_cast<unsigned>(c.stopStep)) << "5 ticks a step";
    EXPECT_EQ(p.state.tickerLine, c.line) << "the ticker works on a copy";
  }
}

TEST_F(TickerTest, LeavesColumnsOutsideTheWindowAndTheBackgroundAlone) {
  program.screen.locate(28, 1);
  // Full blocks fill all 80 columns, so any change to columns 1, 2, 79 or 80 shows; the window
  // covers 3 to 78.
  program.screen.printText(std::string(80, '\xdb'));
  program.state.tickerLine = "Nikolaus";
  typeDuringStep(1, "x");
  runTicker(program.screen, program.sound, program.keyboard, program.state.tickerLine);
  EXPECT_EQ(test::textCellMismatch(program.screen.raster(), 28, 1, "\xdb\xdb", 7), "");
  EXPECT_EQ(test::textCellMismatch(program.screen.raster(), 28, 79, "\xdb\xdb", 7), "");
  EXPECT_EQ(program.screen.palette()[0], 16);
  EXPECT_EQ(program.screen.textColour(), 15);
  EXPECT_EQ(program.screen.cursorRow(), 29);
  EXPECT_EQ(program.screen.cursorColumn(), 1);
}

TEST_F(TickerTest, TheFirstQueuedKeyStopsItAndTheNextWaits) {
  host.typeScript("ab");
  runTicker(program.screen, program.sound, program.keyboard, program.state.tickerLine);
  EXPECT_EQ(host.clockTicks(), 5u) << "the keys are looked at after the first wait";
  EXPECT_EQ(program.keyboard.waitKey(), 'b');
}

TEST_F(TickerTest, AnExtendedKeyIsConsumedWhole) {
  typeDuringStep(3, "{LEFT}q");
  runTicker(program.screen, program.sound, program.keyboard, program.state.tickerLine);
  EXPECT_EQ(host.clockTicks(), 15u);
  // Getting 'q' next shows that no part of the arrow key stayed in the queue.
  EXPECT_EQ(program.keyboard.waitKey(), 'q');
}

}  // namespace
}  // namespace horoskop
