#include "graphics/decoration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/raster_facts.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::allPixelsAre;
using test::PixelRect;
using test::RingColours;
using test::ringIs;
using test::sameOutside;

class DecorationTest : public ::testing::Test {
 protected:
  DecorationTest() { program.screen.setMode(ScreenMode::Graphics); }
  const Raster& raster() const { return program.screen.raster(); }

  test::TempDir directory;
  VirtualHost host;
  Program program{host, directory.path()};
};

PixelRect ring(PixelRect outer, int inset) {
  return {outer.left + inset, outer.top + inset, outer.right - inset, outer.bottom - inset};
}

// The six rings of a bevelled frame from x 4 to 635; the left side of the
// innermost ring is never drawn and keeps the colour of the cleared screen.
void expectBevelledFrame(const Raster& raster, int top, int height) {
  const PixelRect outer{4, top, 635, top + height - 1};
  EXPECT_TRUE(ringIs(raster, ring(outer, 0), {12, 12, 0, 0}));
  for (int inset = 1; inset <= 4; ++inset) EXPECT_TRUE(ringIs(raster, ring(outer, inset), {4, 4, 4, 4}));
  EXPECT_TRUE(ringIs(raster, ring(outer, 5), {0, 0, 12, 12}));
  EXPECT_TRUE(allPixelsAre(raster, ring(outer, 6), 0));
}

TEST_F(DecorationTest, EntryFormHasFiveBevelledFramesOnDarkGreen) {
  program.screen.setPixel(300, 100, 9);
  drawEntryFormFrames(program.screen, program.macros);
  EXPECT_EQ(program.screen.palette()[0], 16);
  EXPECT_EQ(program.screen.textColour(), 7);
  const struct {
    int top;
    int height;
  } frames[] = {{4, 56}, {134, 36}, {182, 36}, {230, 36}, {280, 36}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.top);
    expectBevelledFrame(raster(), frame.top, frame.height);
  }
  static const Raster blank{};
  EXPECT_TRUE(sameOutside(blank, raster(),
                          {{4, 4, 635, 59}, {4, 134, 635, 169}, {4, 182, 635, 217}, {4, 230, 635, 265},
                           {4, 280, 635, 315}}));
}

TEST_F(DecorationTest, BottomFrameLiesAroundTheTickerRow) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  const Raster before = raster();
  drawBottomFrame(program.macros);
  expectBevelledFrame(raster(), 422, 36);
  EXPECT_TRUE(sameOutside(before, raster(), {{4, 422, 635, 457}}));
}

struct Tile {
  int x;
  int colour;
};
constexpr Tile kTiles[] = {{8, 15},   {47, 1},   {87, 2},   {127, 4},  {167, 5},
                           {207, 14}, {247, 15}, {287, 1},  {327, 2},  {367, 4}};

TEST_F(DecorationTest, TilesAreSolidSquaresInTheirBevel) {
  program.screen.setPixel(20, 360, 9);
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  for (const Tile& tile : kTiles) {
    SCOPED_TRACE(tile.x);
    const PixelRect outer{tile.x, 350, tile.x + 32, 382};
    EXPECT_TRUE(ringIs(raster(), ring(outer, 0), {15, 15, 7, 7}));
    EXPECT_TRUE(ringIs(raster(), ring(outer, 1), {7, 7, 7, 7}));
    const int lowerRight = tile.colour == 15 ? 7 : 15;
    EXPECT_TRUE(ringIs(raster(), ring(outer, 2), {7, 7, lowerRight, lowerRight}));
    // Solid 27 x 27: the colour-0 stroke to the fill start is painted over.
    EXPECT_TRUE(allPixelsAre(raster(), ring(outer, 3), tile.colour));
  }
}

TEST_F(DecorationTest, FrameBoxesHaveFourRingsAndAnUntouchedInside) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  EXPECT_EQ(program.screen.palette()[0], 16);
  EXPECT_EQ(program.screen.textColour(), 7);
  std::vector<PixelRect> boxes;
  for (int x : {8, 47, 87, 127, 167, 207, 247, 287, 327, 367}) boxes.push_back({x, 210, x + 32, 340});
  boxes.push_back({419, 210, 628, 382});
  boxes.push_back({8, 6, 627, 198});
  for (const PixelRect& box : boxes) {
    SCOPED_TRACE(box);
    EXPECT_TRUE(ringIs(raster(), ring(box, 0), {15, 15, 7, 7}));
    EXPECT_TRUE(ringIs(raster(), ring(box, 1), {7, 7, 7, 7}));
    EXPECT_TRUE(ringIs(raster(), ring(box, 2), {7, 7, 7, 7}));
    EXPECT_TRUE(ringIs(raster(), ring(box, 3), {7, 7, 15, 15}));
    EXPECT_TRUE(allPixelsAre(raster(), ring(box, 4), 0));
  }
  // Nothing is drawn between the boxes.
  static const Raster blank{};
  Raster withoutBoxes = raster();
  for (const PixelRect& box : boxes)
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) withoutBoxes[y * kScreenWidth + x] = 0;
  for (const Tile& tile : kTiles)
    for (int y = 350; y <= 382; ++y)
      for (int x = tile.x; x <= tile.x + 32; ++x) withoutBoxes[y * kScreenWidth + x] = 0;
  EXPECT_TRUE(sameOutside(blank, withoutBoxes));
}

// The bars stand on y 336 in their column boxes; the marker lines cross the
// boxes at y 275.
constexpr int kBarX[] = {12, 51, 91, 131, 171, 211, 251, 291, 331, 371};
constexpr int kMarkerEnd[] = {36, 75, 115, 155, 195, 234, 275, 315, 355, 395};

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
  for (std::size_t k = 0; k < bars.size(); ++k)
    for (int x = kBarX[k]; x <= kMarkerEnd[k]; ++x) paint(x, 275, 4);
  return screen;
}

TEST_F(DecorationTest, BarHeightFollowsTheValueText) {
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
    EXPECT_TRUE(sameOutside(withBars(before, std::vector<ExpectedBar>(10, barCase.bar)), raster()));
  }
}

TEST_F(DecorationTest, BarsAreDrawnInCategoryOrder) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  const Raster before = raster();
  program.state.valueTexts = {"100", " 45", "  3", "  2", "  0", "", " 61", "122", " 99", "  7"};
  drawBarChart(program.screen, program.macros, program.state.valueTexts);
  const std::vector<ExpectedBar> bars = {{236, 336, true}, {291, 336, true}, {333, 336, true}, {334, 336, false},
                                         {336, 336, false}, {335, 336, false}, {275, 336, true}, {214, 336, true},
                                         {237, 336, true},  {329, 336, true}};
  EXPECT_TRUE(sameOutside(withBars(before, bars), raster()));
}

TEST_F(DecorationTest, MarkerLinesSpanTheirColumnsAndTheSixthIsShorter) {
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  drawBarChart(program.screen, program.macros, program.state.valueTexts);
  const int spans[][2] = {{12, 36},   {51, 75},   {91, 115},  {131, 155}, {171, 195},
                          {211, 234}, {251, 275}, {291, 315}, {331, 355}, {371, 395}};
  for (const auto& span : spans) {
    SCOPED_TRACE(span[0]);
    EXPECT_TRUE(allPixelsAre(raster(), {span[0], 275, span[1], 275}, 4));
    EXPECT_NE(test::pixelOf(raster(), span[1] + 1, 275), 4);
  }
}

TEST_F(DecorationTest, UnreadableValueTextsEndInErrorFive) {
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
