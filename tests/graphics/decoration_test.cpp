/*
 * Compares the frames, boxes and tiles of the two screens with rectangles worked out by hand. A
 * bevel is checked as a series of one-pixel rings, each one pixel further in than the last, and
 * then the area inside them. Comparing the rest of the raster with a blank or earlier picture
 * shows that nothing was drawn elsewhere. Raster values are colour numbers, so a change of palette
 * entry 0 leaves the background at 0 and is checked separately.
 */
#include "graphics/decoration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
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
  // The members are already built when this body runs, so the screen can be switched here before
  // any test draws on it.
  DecorationTest() { program.screen.setMode(ScreenMode::Graphics); }
  const Raster& raster() const { return program.screen.raster(); }

  test::TempDir directory;
  VirtualHost host;
  Program program{host, directory.path()};
};

// Moves all four sides inwards by `inset`: a frame from x 4 to 635 with inset 5 gives 9 to 630.
PixelRect ring(PixelRect outer, int inset) {
  return {outer.left + inset, outer.top + inset, outer.right - inset, outer.bottom - inset};
}

// The six rings of a bevelled frame from x 4 to 635; the left side of the
// innermost ring is never drawn and keeps the colour of the cleared screen.
void expectBevelledFrame(const Raster& raster, int top, int height) {
  // Both corners belong to the rectangle, hence the - 1: top 4 and height 56 end on row 59.
  const PixelRect outer{4, top, 635, top + height - 1};
  EXPECT_TRUE(ringIs(raster, ring(outer, 0), {12, 12, 0, 0}));
  for (int inset = 1; inset <= 4; ++inset) EXPECT_TRUE(ringIs(raster, ring(outer, inset), {4, 4, 4, 4}));
  EXPECT_TRUE(ringIs(raster, ring(outer, 5), {0, 0, 12, 12}));
  EXPECT_TRUE(allPixelsAre(raster, ring(outer, 6), 0));
}

TEST_F(DecorationTest, EntryFormHasFiveBevelledFramesOnDarkGreen) {
  // A stray pixel between the first frame, which ends at 59, and the second, which starts at 134.
  // The comparison with the blank raster below holds only if drawing the form clears it.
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
  // Taken after the boxes are drawn, so the last check shows that the frame leaves them untouched.
  // It covers rows 422 to 422 + 36 - 1 = 457, below the lowest box edge at 382.
  const Raster before = raster();
  drawBottomFrame(program.macros);
  expectBevelledFrame(raster(), 422, 36);
  EXPECT_TRUE(sameOutside(before, raster(), {{4, 422, 635, 457}}));
}

// `x` is the left edge of the outer bevel, not of the coloured square, which starts three pixels
// further in.
struct Tile {
  int x;
  int colour;
};
constexpr Tile kTiles[] = {{8, 15},   {47, 1},   {87, 2},   {127, 4},  {167, 5},
                           {207, 14}, {247, 15}, {287, 1},  {327, 2},  {367, 4}};

TEST_F(DecorationTest, TilesAreSolidSquaresInTheirBevel) {
  // Lies inside the first tile, whose square covers x 11 to 37 and y 353 to 379, so the pixel must
  // be gone once the tile is drawn.
  program.screen.setPixel(20, 360, 9);
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  for (const Tile& tile : kTiles) {
    SCOPED_TRACE(tile.x);
    const PixelRect outer{tile.x, 350, tile.x + 32, 382};
    EXPECT_TRUE(ringIs(raster(), ring(outer, 0), {15, 15, 7, 7}));
    EXPECT_TRUE(ringIs(raster(), ring(outer, 1), {7, 7, 7, 7}));
    // The third ring has lighter right and lower sides, except around a tile of colour 15, where
    // they stay 7.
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
  // The ten bar boxes share their left edges and their width of 33 pixels with the tiles below
  // them.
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
  // Works on a copy in which the boxes, and then the tiles, are wiped to 0. Whatever is still set
  // after that was drawn outside them.
  Raster withoutBoxes = raster();
  for (const PixelRect& box : boxes)
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) withoutBoxes[y * kScreenWidth + x] = 0;
  for (const Tile& tile : kTiles)
    for (int y = 350; y <= 382; ++y)
      for (int x = tile.x; x <= tile.x + 32; ++x) withoutBoxes[y * kScreenWidth + x] = 0;
  EXPECT_TRUE(sameOutside(blank, withoutBoxes));
}

}  // namespace
}  // namespace horoskop
