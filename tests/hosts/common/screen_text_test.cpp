// The text grid read back from the raster: printed text in any colour, what
// drawings and the line editor's cursor leave of it, and a scroll.
#include "hosts/common/screen_text.h"

#include <gtest/gtest.h>

#include "hosts/virtual/virtual_host.h"
#include "platform/graphics_screen.h"

namespace horoskop {
namespace {

class ScreenTextTest : public ::testing::Test {
 protected:
  ScreenTextTest() { screen.setMode(ScreenMode::Graphics); }
  std::string row(int number) const { return text.rowText(screen.raster(), number); }

  VirtualHost host;
  GraphicsScreen screen{host};
  ScreenText text;
};

TEST_F(ScreenTextTest, PrintedTextReadsBackInEveryColourWithItsUmlauts) {
  for (int colour : {14, 15, 7, 1}) {
    screen.setColours(colour);
    screen.locate(5, 3);
    screen.printText("Vorname: M\x81ller, \x84\x94\xE1 ~{x}");  // ü, äöß
    EXPECT_EQ(row(5), "  Vorname: Müller, äöß ~{x}") << "colour " << colour;
  }
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(30), "");
}

TEST_F(ScreenTextTest, DrawingsAndTheInvertedCursorCellReadAsBlanks) {
  screen.setColours(15);
  screen.locate(10, 1);
  screen.printText("Name: ANNA");
  screen.locate(11, 1);
  screen.printText("ab");
  screen.drawLine(0, 160 + 3, 639, 160 + 3, 4);  // through the cells of row 11
  screen.drawLine(0, 150, 47, 150, 12);  // across "Name: " in another colour
  screen.invertCell(10, 10);             // the last A under the cursor block
  EXPECT_EQ(row(10), "      ANN");
  EXPECT_EQ(row(11), "") << "a line drawn through text leaves no character";
}

TEST_F(ScreenTextTest, FollowsTheScrollOfTheGrid) {
  screen.setColours(7);
  screen.locate(29, 1);
  screen.printText("unten");
  screen.newLine();
  EXPECT_EQ(row(28), "unten");
  EXPECT_EQ(row(29), "");
}

}  // namespace
}  // namespace horoskop
