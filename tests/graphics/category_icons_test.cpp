/*
 * Runs the icon drawing on small picture files in a temporary directory and reads the plotted
 * pixels back. A picture holds a width, a height and then its colours, one column after the other
 * from top to bottom. The screen is first painted in one known colour, so that plotted pixels
 * stand out from untouched ones. The ten files have to exist even where a test looks at a single
 * icon, since a missing one is fatal.
 */
#include "graphics/category_icons.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/screen_paint.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

// The order matters: the index of a file here is also the index of its origin in
// EveryIconStartsAtItsOrigin.
constexpr PerCategory<const char*> kFiles = {"herz.vga",   "beruf.vga", "frei.vga",  "haus.vga", "schiff.vga",
                                             "schule.vga", "kkk.vga",   "recht.vga", "geld.vga", "klee.vga"};

class CategoryIconsTest : public ::testing::Test {
 protected:
  // Runs before each test, and is called again by MissingOrShortFilesAreFatal to restore the files
  // that an earlier case removed or cut short.
  void SetUp() override {
    for (const char* name : kFiles) directory.write(name, "0 0\r\n");  // draws nothing
    program.screen.setMode(ScreenMode::Graphics);
  }

  // Runs the icons with `herz.vga` holding `content`; the screen starts at colour 9
  // so that plotted colour-0 pixels show.
  void drawWithHeart(const std::string& content) {
    directory.write("herz.vga", content);
    test::paintWholeScreen(program.screen, 9);
    drawCategoryIcons(program.screen, program.files);
  }

  // A plotted pixel of colour 9 would be missed, so pictures counted this way must not use that
  // colour.
  int plotted() const {
    int count = 0;
    for (auto pixel : program.screen.raster()) count += pixel != 9;
    return count;
  }

  test::TempDir directory;
  VirtualHost host;
  Program program{host, directory.path()};
};

TEST_F(CategoryIconsTest, PlotsColumnByColumnFromTheFirstPixel) {
  drawWithHeart("3, 2, 1, 2, 3, 4, 5, 6\r\n");
  // Indexed by column, then row: after the width 3 and the height 2, the numbers 1 and 2 fill the
  // first column.
  const int expected[3][2] = {{1, 2}, {3, 4}, {5, 6}};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(program.screen.pixelAt(12 + x, 356 + y), expected[x][y]) << x << "," << y;
  EXPECT_EQ(plotted(), 6);
}

TEST_F(CategoryIconsTest, SizesAndColoursFollowTheRoundingRules) {
  struct Case {
    const char* content;
    int pixels;        // how many pixels are plotted
    int firstColour;   // colour at (12, 356), 9 if none
  };
  // The width rounds with halves to even, but the height counts only whole rows: 0.9 gives none,
  // although it would round to 1. Some pictures carry spare colours, so a width of 2.5 wrongly
  // rounded up to 3 would plot a third pixel instead of running out of numbers.
  const Case cases[] = {
      {"0 5 1 1 1 1 1", 0, 9},        // W = 0
      {"-3 5", 0, 9},                 // negative W
      {"4 0.9", 0, 9},                // H below 1: no row
      {"1E18 0", 0, 9},               // huge W without rows must not count through the columns
      {"1 2.5 7 7 7", 2, 7},          // H = 2.5: two rows
      {"2.5 1 7 7 7", 2, 7},          // W = 2.5 rounds to 2
      {"3.5 1 7 7 7 7 7", 4, 7},      // W = 3.5 rounds to 4
      {"1 1 16", 1, 0},               // colour 16 plots 0
      {"1 1 14.6", 1, 15},            // 14.6 rounds to 15
      {"1 1 14.5", 1, 14},            // halves to even
      {"1 1 -1", 1, 15},              // low four bits
      {"2 1 3 4 99 99 99", 2, 3},     // numbers after the last used one are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    drawWithHeart(c.content);
    EXPECT_EQ(plotted(), c.pixels);
    EXPECT_EQ(program.screen.pixelAt(12, 356), c.firstColour);
  }
}

TEST_F(CategoryIconsTest, EveryIconStartsAtItsOrigin) {
  const PerCategory<std::pair<int, int>> firstPixels = {{{12, 356},  {51, 354},  {92, 354},  {131, 356}, {172, 354},
                                                         {213, 356}, {252, 354}, {292, 354}, {331, 354}, {371, 354}}};
  // Icon i is a single pixel of colour i + 1, so a file drawn at another icon's place gives the
  // wrong colour.
  for (std::size_t i = 0; i < kFiles.size(); ++i) directory.write(kFiles[i], "1 1 " + std::to_string(i + 1));
  test::paintWholeScreen(program.screen, 0);
  drawCategoryIcons(program.screen, program.files);
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    SCOPED_TRACE(kFiles[i]);
    EXPECT_EQ(program.screen.pixelAt(firstPixels[i].first, firstPixels[i].second), static_cast<int>(i) + 1);
  }
}

TEST_F(CategoryIconsTest, PicturesBeyondTheScreenAreClipped) {
  std::string content = "300 200";
  for (int i = 0; i < 300 * 200; ++i) content += " 5";
  directory.write("klee.vga", content);
  test::paintWholeScreen(program.screen, 9);
  drawCategoryIcons(program.screen, program.files);
  EXPECT_EQ(program.screen.pixelAt(639, 479), 5);
  // From x 371 and y 354 there is room for 269 of the 300 columns and 126 of the 200 rows, which
  // makes 33894 pixels. The exact count also catches pixels that wrap round to another row.
  EXPECT_EQ(plotted(), (639 - 371 + 1) * (479 - 354 + 1));
}

TEST_F(CategoryIconsTest, MissingOrShortFilesAreFatal) {
  struct Case {
    const char* file;
    const char* content;  // nullptr: the file is missing
    int error;
  };
  // The second picture needs 2 * 2 = 4 colours and has three, and the empty one lacks even its
  // width. Both end in 62, while a missing file gives 53.
  const Case cases[] = {{"geld.vga", nullptr, 53}, {"schule.vga", "2 2 1 1 1", 62}, {"haus.vga", "", 62}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    if (c.content) {
      directory.write(c.file, c.content);
    } else {
      std::filesystem::remove(directory / c.file);
    }
    EXPECT_EQ(test::fatalErrorNumber([&] { drawCategoryIcons(program.screen, program.files); }), c.error);
  }
}

TEST_F(CategoryIconsTest, UpperCaseFileNamesAreFound) {
  // The lower-case file has to go first, or it could be the one that is found.
  std::filesystem::remove(directory / "herz.vga");
  directory.write("HERZ.VGA", "1 1 4");
  test::paintWholeScreen(program.screen, 0);
  drawCategoryIcons(program.screen, program.files);
  EXPECT_EQ(program.screen.pixelAt(12, 356), 4);
}

}  // namespace
}  // namespace horoskop
