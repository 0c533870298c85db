#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

class GraphicsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.setMode(ScreenMode::Graphics); }

  // True when the cell shows the glyph of `byte` in `colour` on index 0.
  bool cellShows(int row, int column, std::uint8_t byte, int colour) const {
    return test::textCellMismatch(screen.raster(), row, column, std::string(1, static_cast<char>(byte)), colour)
        .empty();
  }

  // Every pixel of the rows y0..y1 has colour `colour`.
  bool rowsAre(int y0, int y1, int colour) const {
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (screen.pixelAt(x, y) != colour) return false;
    return true;
  }

  VirtualHost host;
  GraphicsScreen screen{host};
};

TEST_F(GraphicsScreenTest, ModeTwelveResetsScreenState) {
  screen.setColours(3, 144);
  screen.setPenColour(4);
  screen.setPixel(5, 5, 9);
  screen.locate(10, 10);
  screen.setMode(ScreenMode::Graphics);
  EXPECT_EQ(screen.pixelAt(5, 5), 0);
  EXPECT_EQ(screen.palette(), GraphicsScreen::standardPalette());
  EXPECT_EQ(screen.textColour(), 15);
  EXPECT_EQ(screen.penColour(), 15);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{320, 240}));
}

TEST_F(GraphicsScreenTest, BackgroundSetsOnlyPaletteEntryZero) {
  screen.setColours(7, 144);
  Palette expected = GraphicsScreen::standardPalette();
  expected[0] = 16;  // 144 AND 63: dark green
  EXPECT_EQ(screen.palette(), expected);
  EXPECT_EQ(screen.textColour(), 7);
  screen.clear();
  EXPECT_EQ(screen.palette(), expected);  // clearing keeps the palette
  EXPECT_TRUE(rowsAre(0, 479, 0));
}

TEST_F(GraphicsScreenTest, PrintedTextOverwritesWholeCells) {
  screen.drawLine(0, 100, 639, 100, 12);  // a drawing under the text
  screen.setColours(7);
  screen.locate(7, 45);
  screen.printText("[Einmalige Eingabe]");
  const std::string text = "[Einmalige Eingabe]";
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(cellShows(7, 45 + i, static_cast<std::uint8_t>(text[i]), 7)) << i;
  EXPECT_EQ(screen.pixelAt(44 * 8 - 1, 100), 12);  // outside the text the line stays
  EXPECT_EQ(screen.pixelAt(63 * 8, 100), 12);
  EXPECT_EQ(screen.cursorRow(), 7);
  EXPECT_EQ(screen.cursorColumn(), 64);
}

TEST_F(GraphicsScreenTest, FitRuleMovesShortTextsToTheNextRow) {
  struct Case {
    std::size_t length;
    int startRow, startColumn;  // where the first glyph lands
    int rowAfterNewLine;
  };
  const Case cases[] = {
      {27, 19, 1, 20},   // 55 + 27 - 1 = 81: does not fit, goes to row 19
      {26, 18, 55, 20},  // fills columns 55..80; newLine then leaves row 19 empty
      {81, 18, 55, 20},  // longer than 80: starts where the cursor is and wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    screen.setMode(ScreenMode::Graphics);
    screen.locate(18, 55);
    screen.printText(std::string(c.length, 'X'));
    EXPECT_TRUE(cellShows(c.startRow, c.startColumn, 'X', 15));
    if (c.startRow == 19) {
      EXPECT_TRUE(cellShows(18, 55, ' ', 0));
    }
    screen.newLine();
    EXPECT_EQ(screen.cursorRow(), c.rowAfterNewLine);
    EXPECT_EQ(screen.cursorColumn(), 1);
  }
  // the 81-byte text: 26 on row 18, the other 55 on row 19
  EXPECT_TRUE(cellShows(19, 55, 'X', 15));
  EXPECT_TRUE(cellShows(19, 56, ' ', 0));
}

TEST_F(GraphicsScreenTest, EmptyTextDoesNothing) {
  screen.locate(5, 80);
  screen.printText("");
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST_F(GraphicsScreenTest, NewLineScrollsFromRowTwentyNineButNeverRowThirty) {
  screen.locate(1, 1);
  screen.printText("A");
  screen.locate(2, 1);
  screen.printText("B");
  screen.locate(30, 1);
  screen.printText("Z");
  screen.locate(28, 1);
  screen.newLine();
  EXPECT_EQ(screen.cursorRow(), 29);  // no scroll from row 28
  EXPECT_TRUE(cellShows(1, 1, 'A', 15));
  screen.newLine();  // from row 29: scrolls
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_TRUE(cellShows(1, 1, 'B', 15));
  EXPECT_TRUE(cellShows(30, 1, 'Z', 15));  // row 30 keeps its content
  screen.locate(30, 5);
  screen.newLine();  // from row 30: scrolls and stays on 29
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_TRUE(cellShows(1, 1, ' ', 0));
  EXPECT_TRUE(cellShows(30, 1, 'Z', 15));
}

TEST_F(GraphicsScreenTest, ScrollMovesGraphicsAndClearsRowTwentyNine) {
  screen.drawLine(0, 20, 639, 20, 5);    // in text row 2
  screen.drawLine(0, 450, 639, 450, 6);  // in text row 29
  screen.drawLine(0, 470, 639, 470, 9);  // in text row 30
  screen.locate(29, 1);
  screen.newLine();
  EXPECT_TRUE(rowsAre(4, 4, 5));          // moved up 16 pixel rows
  EXPECT_TRUE(rowsAre(434, 434, 6));
  EXPECT_TRUE(rowsAre(448, 463, 0));      // row 29 cleared
  EXPECT_TRUE(rowsAre(470, 470, 9));      // row 30 untouched
}

TEST_F(GraphicsScreenTest, TextEndingAtColumnEightyOfRowTwentyNineHoldsTheScroll) {
  screen.locate(1, 1);
  screen.printText("T");
  screen.locate(29, 71);
  screen.printText("0123456789");
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_EQ(screen.cursorColumn(), 1);       // a wrap is pending
  EXPECT_TRUE(cellShows(1, 1, 'T', 15));     // not yet scrolled
  screen.printText("N");                     // more output: the scroll happens first
  EXPECT_TRUE(cellShows(1, 1, ' ', 0));
  EXPECT_TRUE(cellShows(28, 80, '9', 15));
  EXPECT_TRUE(cellShows(29, 1, 'N', 15));
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST_F(GraphicsScreenTest, LongTextWrapsAndScrollsInTheMiddle) {
  screen.locate(29, 79);
  screen.printText(std::string(83, 'W'));  // over 80 bytes: no fit rule
  // 2 bytes on row 29, a scroll at once (more follow), 80 on the new row 29,
  // another scroll, and the last byte at row 29, column 1
  EXPECT_TRUE(cellShows(27, 78, ' ', 0));
  EXPECT_TRUE(cellShows(27, 79, 'W', 15));
  EXPECT_TRUE(cellShows(27, 80, 'W', 15));
  for (int column = 1; column <= 80; ++column) EXPECT_TRUE(cellShows(28, column, 'W', 15)) << column;
  EXPECT_TRUE(cellShows(29, 1, 'W', 15));
  EXPECT_TRUE(cellShows(29, 2, ' ', 0));
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST_F(GraphicsScreenTest, LocateOutsideTheGridIsErrorFive) {
  const std::pair<int, int> bad[] = {{0, 1}, {31, 1}, {1, 0}, {1, 81}};
  for (const auto& [row, column] : bad) {
    SCOPED_TRACE(row * 100 + column);
    // Copies for the lambda: C++20 lets it capture the bindings, clang 14 does not yet.
    const int r = row, c = column;
    EXPECT_EQ(test::fatalErrorNumber([&] { screen.locate(r, c); }), 5);
  }
  screen.locate(30, 80);
}

TEST_F(GraphicsScreenTest, SetPixelReducesColourAndMovesPositionEvenOffScreen) {
  screen.setPixel(8, 396, 144);
  EXPECT_EQ(screen.pixelAt(8, 396), 0);
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{8, 396}));
  screen.setPixel(3, 4, 30);
  EXPECT_EQ(screen.pixelAt(3, 4), 14);
  screen.setPixel(-5, 9000, 3);
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{-5, 9000}));
}

struct LineCase {
  const char* name;
  std::int64_t x1, y1, x2, y2;
  std::vector<std::pair<int, int>> pixels;  // exactly these are set
};

// Test names and failure reports show the line's end points.
void PrintTo(const LineCase& line, std::ostream* out) {
  *out << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2 << ")";
}

class DrawLineTest : public GraphicsScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineTest, SetsExactlyTheBresenhamPixels) {
  const LineCase& c = GetParam();
  screen.drawLine(c.x1, c.y1, c.x2, c.y2, 20);  // colour reduced to 4
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{c.x2, c.y2}));
  Raster expected{};
  for (auto [x, y] : c.pixels) expected[static_cast<std::size_t>(y) * kScreenWidth + x] = 4;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (screen.pixelAt(x, y) != expected[static_cast<std::size_t>(y) * kScreenWidth + x]) {
        FAIL() << "first differing pixel (" << x << ", " << y << "): " << int(screen.pixelAt(x, y));
      }
}

std::vector<std::pair<int, int>> span(int x0, int x1, int y) {
  std::vector<std::pair<int, int>> pixels;
  for (int x = x0; x <= x1; ++x) pixels.push_back({x, y});
  return pixels;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineTest,
    ::testing::Values(
        LineCase{"MarkerLine", 211, 275, 235, 275, span(211, 235, 275)},
        LineCase{"SinglePoint", 7, 9, 7, 9, {{7, 9}}},
        LineCase{"Vertical", 3, 5, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        LineCase{"Diagonal", 10, 10, 13, 7, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
        // shallow: from the smaller x; the minor step comes as soon as the decision is >= 0
        LineCase{"Shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"ShallowReversed", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"Steep", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        // equal x is drawn from the second end point
        LineCase{"ClippedLeft", -10, 50, 5, 50, span(0, 5, 50)},
        LineCase{"ClippedBothEnds", -100, 479, 800, 479, span(0, 639, 479)},
        LineCase{"WhollyOutside", -10, -10, -1, -50, {}},
        LineCase{"FarOutsideCrossing", -1000000000, 240, 1000000000, 240, span(0, 639, 240)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horoskop

namespace horoskop {
namespace {

// Records which pixel rows each present hands over.
class RowRecordingHost : public VirtualHost {
 public:
  void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) override {
    presented.push_back({firstRow, lastRow});
    VirtualHost::presentRows(raster, palette, firstRow, lastRow);
  }
  std::vector<std::pair<int, int>> presented;
};

struct SpanCase {
  const char* name;
  std::int64_t x, y, length;
  int firstX, lastX;  // the pixels painted; none when firstX > lastX
};

TEST(GraphicsScreenPrimitivesTest, SpansAndPointsAreClippedAndOnlyTheirRowsArePresented) {
  const SpanCase cases[] = {
      {"inside", 10, 100, 5, 10, 14},
      {"cut at the left", -3, 100, 5, 0, 1},
      {"cut at the right", 637, 100, 10, 637, 639},
      {"wider than the screen", -1000, 100, 5000, 0, 639},
      {"ends left of the screen", -5, 100, 5, 1, 0},
      {"starts right of the screen", 640, 100, 5, 1, 0},
      {"row above the screen", 10, -1, 5, 1, 0},
      {"row below the screen", 10, 480, 5, 1, 0},
      {"empty", 10, 100, 0, 1, 0},
      {"far off, long", -9'000'000'000'000'000'000, 100, 9'000'000'000'000'000'002, 0, 1},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    RowRecordingHost host;
    GraphicsScreen screen(host);
    screen.setMode(ScreenMode::Graphics);
    screen.present();
    host.presented.clear();
    screen.fillSpan(c.x, c.y, c.length, 0x17);  // colour reduced to 7
    screen.present();
    const bool paints = c.firstX <= c.lastX;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool painted = paints && y == c.y && x >= c.firstX && x <= c.lastX;
        ASSERT_EQ(screen.pixelAt(x, y), painted ? 7 : 0) << "first differing pixel (" << x << ", " << y << ")";
      }
    if (paints) {
      EXPECT_EQ(host.presented, (std::vector<std::pair<int, int>>{{static_cast<int>(c.y), static_cast<int>(c.y)}}));
    } else {
      EXPECT_TRUE(host.presented.empty()) << "nothing changed, nothing to show";
    }
  }
}

TEST(GraphicsScreenPrimitivesTest, PlotsOffTheScreenChangeNothing) {
  RowRecordingHost host;
  GraphicsScreen screen(host);
  screen.setMode(ScreenMode::Graphics);
  screen.present();
  host.presented.clear();
  for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{-1, 0}, {640, 0}, {0, -1}, {0, 480}})
    screen.plot(x, y, 9);
  screen.present();
  EXPECT_TRUE(host.presented.empty());
  screen.plot(639, 479, 0x19);
  screen.present();
  EXPECT_EQ(screen.pixelAt(639, 479), 9);
  EXPECT_EQ(host.presented, (std::vector<std::pair<int, int>>{{479, 479}}));
}

TEST(GraphicsScreenPrimitivesTest, TheLineEditorsBlockIsInvertedAndRestored) {
  VirtualHost host;
  GraphicsScreen screen(host);
  screen.setMode(ScreenMode::Graphics);
  screen.locate(3, 2);
  screen.printText("A");
  const Raster before = screen.raster();
  screen.invertCell(3, 2);
  for (int y = 32; y < 48; ++y)
    for (int x = 8; x < 16; ++x)
      ASSERT_EQ(screen.pixelAt(x, y), 15 - before[static_cast<std::size_t>(y) * kScreenWidth + x]);
  EXPECT_EQ(screen.pixelAt(7, 32), 0);
  EXPECT_EQ(screen.pixelAt(16, 32), 0);
  screen.invertCell(3, 2);
  EXPECT_TRUE(screen.raster() == before);
}

}  // namespace
}  // namespace horoskop
