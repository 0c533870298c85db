#include "platform/text_console.h"

#include <gtest/gtest.h>

#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "platform/graphics_screen.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::fatalErrorNumber;

TEST(TextConsoleTest, PrintsLinesAsPlainText) {
  VirtualHost host;
  GraphicsScreen screen(host);
  ASSERT_EQ(screen.mode(), ScreenMode::Text);
  screen.locate(1, 1);
  screen.printText("Nur f\x81r VGA-Grafik-Karte");
  screen.newLine();
  EXPECT_EQ(host.consoleTranscript(), "Nur f\xC3\xBCr VGA-Grafik-Karte\n");
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(TextConsoleTest, GridAndColourLimitsAreErrorFive) {
  VirtualHost host;
  GraphicsScreen screen(host);
  EXPECT_EQ(fatalErrorNumber([&] { screen.locate(26, 1); }), 5);  // 25 rows on the console
  EXPECT_EQ(fatalErrorNumber([&] { screen.locate(25, 80); }), 0);
  EXPECT_EQ(fatalErrorNumber([&] { screen.setColours(32, 0); }), 5);
  EXPECT_EQ(fatalErrorNumber([&] { screen.setColours(7, 16); }), 5);
  EXPECT_EQ(fatalErrorNumber([&] { screen.setColours(31, 15); }), 0);
  EXPECT_EQ(screen.console().background(), 7);  // only the low three bits count
}

TEST(TextConsoleTest, ReturningFromGraphicsRestoresTheStartColours) {
  VirtualHost host;
  GraphicsScreen screen(host);
  screen.setMode(ScreenMode::Graphics);
  EXPECT_TRUE(host.graphicsOpen());
  screen.setMode(ScreenMode::Text);
  EXPECT_FALSE(host.graphicsOpen());
  EXPECT_EQ(screen.console().foreground(), 7);
  EXPECT_EQ(screen.console().background(), 0);
  EXPECT_EQ(fatalErrorNumber([&] { screen.setMode(screenModeNumbered(3)); }), 5);
}

}  // namespace
}  // namespace horoskop

namespace horoskop {
namespace {

// The console follows the graphics screen's rules with 25 rows: a text that
// fills row 24 holds its line end until more output comes, and row 25 is
// written in place.
TEST(TextConsoleTest, AFullRowTwentyFourHoldsTheLineEndUntilMoreOutput) {
  VirtualHost host;
  GraphicsScreen screen(host);
  screen.locate(24, 71);
  screen.printText("0123456789");
  EXPECT_EQ(host.consoleTranscript(), "0123456789");
  EXPECT_TRUE(screen.wrapPending());
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.printText("N");
  EXPECT_EQ(host.consoleTranscript(), "0123456789\nN");
  EXPECT_EQ(screen.cursorRow(), 24);
  screen.locate(25, 1);
  screen.printText(std::string(85, 'x'));  // over 80 bytes: wraps on the last row without scrolling it
  EXPECT_EQ(host.consoleTranscript(), "0123456789\nN" + std::string(80, 'x') + "\n" + std::string(5, 'x'));
  EXPECT_EQ(screen.cursorRow(), 24);
}

}  // namespace
}  // namespace horoskop
