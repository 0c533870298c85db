// The web page's text console: cells written where the program puts them, the
// scroll of rows 1 to 24, and the HTML the page shows.
#include "hosts/web/web_console.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

TEST(WebConsole, TextLandsInItsCellsAndWhatFallsOutsideIsDropped) {
  // Starting in column 78 of 80, "Error" has room for three letters only. Row 26 lies below the
  // grid, so its text must leave no trace. Background 9 is stored as 9 & 7 = 1, while foreground
  // 14 stays whole.
  ConsoleGrid grid;
  grid.write(1, 78, "Error", 7, 0);
  grid.write(25, 1, "unten", 14, 9);
  grid.write(26, 1, "weg", 7, 0);
  EXPECT_EQ(grid.rowText(1), std::string(77, ' ') + "Err");
  EXPECT_EQ(grid.at(25, 1), (ConsoleGrid::Cell{'u', 14, 1})) << "the background keeps its low three bits";
  grid.clear();
  for (int row = 1; row <= ConsoleGrid::kRows; ++row) EXPECT_EQ(grid.rowText(row), "") << row;
}

TEST(WebConsole, NewLinesBelowRow24ScrollRowsOneTo24Only) {
  ConsoleGrid grid;
  grid.write(25, 1, "Zeile 25", 7, 0);
  grid.write(1, 1, "erste", 7, 0);
  // These 23 line feeds go from row 1 to row 24 without scrolling; only the one after the loop
  // pushes "erste" out and moves each remaining line up by one.
  for (int row = 2; row <= 24; ++row) {
    grid.newLine();
    grid.write(row, 1, "Zeile " + std::to_string(row), 7, 0);
  }
  grid.newLine();
  grid.write(24, 1, "Error 53 at pgm-ctr: 1", 7, 0);
  EXPECT_EQ(grid.rowText(1), "Zeile 2");
  EXPECT_EQ(grid.rowText(23), "Zeile 24");
  EXPECT_EQ(grid.rowText(24), "Error 53 at pgm-ctr: 1");
  EXPECT_EQ(grid.rowText(25), "Zeile 25");
}

TEST(WebConsole, HtmlHasOneLinePerRowColourRunsAndEscapedText) {
  ConsoleGrid grid;
  // Byte 0x84 is ä in code page 437 and must come out as UTF-8. The four written cells form one
  // colour run, and the other 76 form a second in the default colours.
  grid.write(1, 1, "<\x84>&", 15, 1);
  const std::string html = grid.html();
  EXPECT_EQ(
      html.substr(0, html.find('\n')),
      "<span class=\"f15 b1\">&lt;\xC3\xA4&gt;&amp;</span><span class=\"f7 b0\">" + std::string(76, ' ') + "</span>");
  EXPECT_EQ(std::count(html.begin(), html.end(), '\n'), ConsoleGrid::kRows - 1);
}

}  // namespace
}  // namespace horoskop
