/*
 * Checks pixel by pixel where the bars and marker lines land. A test draws the boxes, copies the
 * raster, sets the value texts in the program's state and draws the chart. withBars then paints
 * the expected bars onto the copy, which must equal the real raster. The copy has to be taken
 * between the two drawing calls, or the boxes themselves would count as a difference. The marker
 * and error tests look at chosen pixels or at the fatal error number instead.
 */
#include "graphics/bar_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "graphics/decoration.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/raster_facts.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::allPixelsAre;
using test::sameOutside;

// The bars are drawn over the main screen's boxes, as the program draws them.
class BarChartTest : public ::testing::Test {
 protected:
  // Graphics mode has to be on before anything is drawn, because draw macros end in error 5 on the
  // text console.
  BarChartTest() { program.screen.setMode(ScreenMode::Graphics); }
  const Raster& raster() const { return program.screen.raster(); }

  test::TempDir directory;
  VirtualHost host;
  // Takes the host and the directory, so it must stay declared after both: members are constructed
  // in this order and destroyed in reverse.
  Program program{host, directory.path()};
};

// The bars stand on y 336 in their column boxes; the marker lines cross the
// boxes at y 275.
constexpr PerCategory<int> kBarX = {12, 51, 91, 131, 171, 211, 251, 291, 331, 371};
// A marker line ends 24 pixels right of its bar's left edge, except the sixth, which stops at 234
// instead of 235.
constexpr PerCategory<int> kMarkerEnd = {36, 75, 115, 155, 195, 234, 275, 315, 355, 395};

// The rows are inclusive, and a value of v reaches from 336 - v to 336: 45 gives 291. A bar of 2
// keeps row 335 hollow, while 3 is already filled.
struct ExpectedBar {
  int top;
  int bottom;
  bool filled;
};

// The screen after the bar chart: `before` with each bar's outline (and
// inside when filled) in colour 14, then the marker lines in colour 4.
Raster withBars(Raster screen, const std::vector<ExpectedBar>& bars) {
  const auto paint = [&](int x, int y, std::uint8_t colour) { screen[y * kScreenWidth + x] = colour; };
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const int left = kBarX[k], right = kBarX[k] + 24;
    for (int y = bars[k].top; y <= bars[k].bottom; ++y)
      for (int x = left; x <= right; ++x) {
        const bool edge = y == bars[k].top || y == bars[k].bottom || x == left || x == right;
        if (edge || bars[k].filled) paint(x, y, 14);
      }
  }
  // The markers go on last because they cover the bars: for a value of 61 the top edge lies on row
  // 275 itself and turns colour 4, apart from the sixth bar's pixel at x 235.
  for (std::size_t k = 0; k < bars.size(); ++k)
    for (int x = kBarX[k]; x <= kMarkerEnd[k]; ++x) paint(x, 275, 4);
  return screen;
}

// Padding and leading zeros do not change the height. A text without a number counts as 1 (335 to
// 336), and a negative one grows downwards: -5 covers 336 to 341.
TEST_F(BarChartTest, BarHeightFollowsTheValueText) {
  const struct {
    const char* value;
    ExpectedBar bar;
  } cases[] = {
      {"45", {291, 336, true}},   {" 45", {291, 336, true}}, {"045", {291, 336, true}},
      {"45 ", {291, 336, true}},  {"3", {333, 336, true}},   {"2", {334, 336, false}},
      {"1", {335, 336, false}},   {"0", {336, 336, false}},  {"", {335, 336, false}},
      {"   ", {335, 336, false}}, {"-5", {336, 341, false}}, {"61", {275, 336, true}},
      {"62", {274, 336, true}},   {"122", {214, 336, true}}, {"123", {213, 336, true}},
  };
  for (const auto& barCase : cases) {
    SCOPED_TRACE(testing::PrintToString(barCase.value));
    drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
    const Raster before = raster();
    program.state.valueTexts.fill(barCase.value);
    drawBarChart(program.screen, program.macros, program.state.valueTexts);
    EXPECT_TRUE(sameOutside(withBars(before, std::vector<ExpectedBar>(kCategoryCount, barCase.bar)), raster()));
  }
}

TEST_F(BarChartTest, BarsAreDrawnInCategoryOrder) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  const Raster before = raster();
  program.state.valueTexts = {"100", " 45", "  3", "  2", "  0", "", " 61", "122", " 99", "  7"};
  drawBarChart(program.screen, program.macros, program.state.valueTexts);
  // Neighbouring columns have different heights, so a swapped pair shows up. 100 gives 336 - 100 =
  // 236.
  const std::vector<ExpectedBar> bars = {{236, 336, true}, {291, 336, true}, {333, 336, true}, {334, 336, false},
                                         {336, 336, false}, {335, 336, false}, {275, 336, true}, {214, 336, true},
                                         {237, 336, true},  {329, 336, true}};
  EXPECT_TRUE(sameOutside(withBars(before, bars), raster()));
}

TEST_F(BarChartTest, MarkerLinesSpanTheirColumnsAndTheSixthIsShorter) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  drawBarChart(program.screen, program.macros, program.state.valueTexts);
  const int spans[][2] = {{12, 36},   {51, 75},   {91, 115},  {131, 155}, {171, 195},
                          {211, 234}, {251, 275}, {291, 315}, {331, 355}, {371, 395}};
  for (const auto& span : spans) {
    SCOPED_TRACE(span[0]);
    EXPECT_TRUE(allPixelsAre(raster(), {span[0], 275, span[1], 275}, 4));
    // The pixel just past the end guards against a line that is too long, above all at x 235 in
    // the sixth column.
    EXPECT_NE(test::pixelOf(raster(), span[1] + 1, 275), 4);
  }
}

TEST_F(BarChartTest, UnreadableValueTextsEndInErrorFive) {
  // Text after a readable number still counts: in "1;q" the semicolon only separates, and the
  // unknown letter behind it is what fails.
  for (const char* value : {"4a", "4.5", "abc", "1;q"}) {
    SCOPED_TRACE(value);
    drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
    program.state.valueTexts.fill(value);
    EXPECT_EQ(test::fatalErrorNumber([&] { drawBarChart(program.screen, program.macros, program.state.valueTexts); }),
              5);
  }
}

}  // namespace
}  // namespace horoskop
