#include "platform/text_console.h"

#include <gtest/gtest.h>

#include "hosts/virtual_host.h"
#include "platform/fatal_error.h"
#include "platform/graphics_screen.h"

namespace horoskop {
namespace {

int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.number;
  }
  return 0;
}

TEST(TextConsoleTest, PrintsLinesAsPlainText) {
  VirtualHost host;
  GraphicsScreen screen(host);
  ASSERT_EQ(screen.mode(), 0);
  screen.locate(1, 1);
  screen.printText("Nur f\x81r VGA-Grafik-Karte");
  screen.newLine();
  EXPECT_EQ(host.consoleTranscript(), "Nur f\xC3\xBCr VGA-Grafik-Karte\n");
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(TextConsoleTest, GridAndColourLimitsAreErrorFive) {
  VirtualHost host;
  GraphicsScreen screen(host);
  EXPECT_EQ(errorOf([&] { screen.locate(26, 1); }), 5);  // 25 rows on the console
  EXPECT_EQ(errorOf([&] { screen.locate(25, 80); }), 0);
  EXPECT_EQ(errorOf([&] { screen.setColours(32, 0); }), 5);
  EXPECT_EQ(errorOf([&] { screen.setColours(7, 16); }), 5);
  EXPECT_EQ(errorOf([&] { screen.setColours(31, 15); }), 0);
  EXPECT_EQ(screen.console().background(), 7);  // only the low three bits count
}

TEST(TextConsoleTest, ReturningFromGraphicsRestoresTheStartColours) {
  VirtualHost host;
  GraphicsScreen screen(host);
  screen.setMode(12);
  EXPECT_TRUE(host.graphicsOpen());
  screen.setMode(0);
  EXPECT_FALSE(host.graphicsOpen());
  EXPECT_EQ(screen.console().foreground(), 7);
  EXPECT_EQ(screen.console().background(), 0);
  EXPECT_EQ(errorOf([&] { screen.setMode(3); }), 5);
}

}  // namespace
}  // namespace horoskop
