#include "graphics/span_fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "graphics/draw_macro.h"
#include "hosts/virtual/virtual_host.h"
#include "support/raster_facts.h"

namespace horoskop {
namespace {

using test::allPixelsAre;
using test::PixelRect;
using test::pixelOf;
using test::sameOutside;

class FillTest : public ::testing::Test {
 protected:
  FillTest() { screen.setMode(ScreenMode::Graphics); }
  const Raster& raster() const { return screen.raster(); }

  VirtualHost host;
  GraphicsScreen screen{host};
  DrawMacroInterpreter macros{screen};
};

// The region the fill must paint: every pixel 4-connected to the start
// without entering the border colour, found pixel by pixel.
Raster regionPainted(Raster raster, int startX, int startY, std::uint8_t paint, std::uint8_t border) {
  const auto at = [&](int x, int y) -> std::uint8_t& { return raster[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  if (at(startX, startY) == border) return raster;
  std::vector<bool> reached(raster.size(), false);
  std::deque<std::pair<int, int>> pending{{startX, startY}};
  reached[static_cast<std::size_t>(startY) * kScreenWidth + startX] = true;
  while (!pending.empty()) {
    const auto [x, y] = pending.front();
    pending.pop_front();
    const std::pair<int, int> neighbours[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (!GraphicsScreen::inside(nx, ny) || at(nx, ny) == border) continue;
      const std::size_t index = static_cast<std::size_t>(ny) * kScreenWidth + nx;
      if (reached[index]) continue;
      reached[index] = true;
      pending.emplace_back(nx, ny);
    }
  }
  for (std::size_t i = 0; i < raster.size(); ++i)
    if (reached[i]) raster[i] = paint;
  return raster;
}

TEST_F(FillTest, AStartOnTheBorderColourPaintsNothing) {
  macros.execute("bm100,100 c15 r20 d20 l20 u20");
  const Raster before = raster();
  macros.execute("bm100,100 p15,15 bm110,100 p3,15");
  EXPECT_TRUE(sameOutside(before, raster()));
}

TEST_F(FillTest, PaintsOverStrayPixelsInsideAClosedOutline) {
  macros.execute("bm100,100 c15 r20 d20 l20 u20 c1 bm105,105 r3 c3 bm110,112 d2 c9 bm119,119 r0");
  const Raster before = raster();
  macros.execute("bm113,110 p15,15");
  EXPECT_TRUE(allPixelsAre(raster(), {100, 100, 120, 120}, 15));
  EXPECT_TRUE(sameOutside(before, raster(), {{100, 100, 120, 120}}));
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{113, 110}));
}

// Outlines of the border colour enclose their inside; everything else, the
// screen's edge rows and columns included, is painted.
TEST_F(FillTest, WithoutABorderAroundTheStartItCoversTheScreen) {
  macros.execute("c5 bm50,50 r40 d40 l40 u40 c3 bm60,60 r10 c5 bm300,200 e30 f30 g30 h30");
  macros.execute("c5 bm0,300 r639 c7 bm639,0 d100");
  const Raster before = raster();
  macros.execute("bm600,20 p5,5");
  EXPECT_TRUE(sameOutside(regionPainted(before, 600, 20, 5, 5), raster()));
  EXPECT_TRUE(allPixelsAre(raster(), {0, 0, 639, 49}, 5));
  EXPECT_TRUE(allPixelsAre(raster(), {0, 0, 0, 300}, 5));
  EXPECT_TRUE(allPixelsAre(raster(), {639, 0, 639, 300}, 5));
  EXPECT_TRUE(allPixelsAre(raster(), {60, 60, 70, 60}, 3));
  EXPECT_TRUE(allPixelsAre(raster(), {51, 51, 89, 59}, 0));
  EXPECT_TRUE(allPixelsAre(raster(), {330, 175, 330, 225}, 0));
  EXPECT_TRUE(allPixelsAre(raster(), {0, 301, 639, 479}, 0));
}

TEST_F(FillTest, DiagonalOutlinesHoldTheFill) {
  macros.execute("c5 bm300,200 e30 f30 g30 h30");
  const Raster before = raster();
  macros.execute("bm330,200 p5,5");
  EXPECT_TRUE(sameOutside(regionPainted(before, 330, 200, 5, 5), raster()));
  EXPECT_EQ(pixelOf(raster(), 330, 171), 5);
  EXPECT_EQ(pixelOf(raster(), 315, 184), 0);
  EXPECT_EQ(pixelOf(raster(), 299, 200), 0);
}

TEST_F(FillTest, StartsOffTheScreenPaintNothing) {
  const std::int64_t starts[][2] = {{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {1LL << 40, 5}, {-(1LL << 40), -(1LL << 40)}};
  for (const auto& start : starts) {
    SCOPED_TRACE(testing::Message() << start[0] << ", " << start[1]);
    spanFill(screen, start[0], start[1], 4, 4);
    EXPECT_TRUE(allPixelsAre(raster(), test::kWholeScreen, 0));
  }
}

TEST_F(FillTest, PrefixesDoNotApplyToTheFill) {
  macros.execute("c4 bm10,10 r10 d10 l10 u10 bm15,15 bp4,4 c9 r1");
  EXPECT_TRUE(allPixelsAre(raster(), {11, 11, 19, 14}, 4));
  // The prefix is spent on the fill, so the stroke after it draws.
  EXPECT_TRUE(allPixelsAre(raster(), {15, 15, 16, 15}, 9));
  macros.execute("c4 bm40,10 r10 d10 l10 u10 bm45,15 np4,4 r2");
  EXPECT_TRUE(allPixelsAre(raster(), {41, 11, 49, 14}, 4));
  EXPECT_EQ(screen.graphicsPosition(), (GraphicsPosition{47, 15}));
}

// Random outlines and stray pixels: the painted pixels are exactly the
// region, also where the scan has to turn back up or down.
TEST_F(FillTest, PaintsExactlyTheRegionOnRandomScreens) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> xOf(-20, kScreenWidth + 20), yOf(-20, kScreenHeight + 20);
  std::uniform_int_distribution<int> colourOf(0, 15);
  for (int screenNumber = 0; screenNumber < 40; ++screenNumber) {
    SCOPED_TRACE(screenNumber);
    screen.setMode(ScreenMode::Graphics);
    const int border = colourOf(random);
    // Half the screens fill with the border colour, half with a colour that
    // is nowhere on the screen yet.
    const int paint = screenNumber % 2 == 0 ? border : border % 15 + 1;
    const auto otherColour = [&] {
      int colour = colourOf(random);
      while (colour == paint && paint != border) colour = colourOf(random);
      return colour;
    };
    for (int line = 0; line < 60; ++line)
      screen.drawLine(xOf(random), yOf(random), xOf(random), yOf(random), line % 3 == 0 ? otherColour() : border);
    for (int stray = 0; stray < 3000; ++stray)
      screen.setPixel(xOf(random), yOf(random), stray % 4 == 0 ? border : otherColour());
    const int startX = std::uniform_int_distribution<int>(0, kScreenWidth - 1)(random);
    const int startY = std::uniform_int_distribution<int>(0, kScreenHeight - 1)(random);
    const Raster expected = regionPainted(raster(), startX, startY, static_cast<std::uint8_t>(paint),
                                          static_cast<std::uint8_t>(border));
    spanFill(screen, startX, startY, paint, border);
    EXPECT_TRUE(sameOutside(expected, raster()));
  }
}

// The fill exactly as its rule reads, pixel by pixel: the seed added last is
// taken first, its span extended left and right, painted, then the row above
// and the row below scanned run by run for the first pixel of neither colour.
std::vector<FillSeed> referenceFill(Raster& raster, int startX, int startY, std::uint8_t paint, std::uint8_t border) {
  const auto at = [&](int x, int y) -> std::uint8_t& { return raster[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  std::vector<FillSeed> taken;
  if (at(startX, startY) == border) return taken;
  std::vector<FillSeed> store{{startX, startY}};
  while (!store.empty()) {
    const FillSeed seed = store.back();
    store.pop_back();
    taken.push_back(seed);
    if (at(seed.x, seed.y) == border) continue;  // painted since it was stored: an empty span
    int left = seed.x;
    while (left > 0 && at(left - 1, seed.y) != border) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && at(right + 1, seed.y) != border) ++right;
    for (int x = left; x <= right; ++x) at(x, seed.y) = paint;
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= kScreenHeight) continue;
      for (int x = left; x <= right;) {
        if (at(x, y) == border) {
          ++x;
          continue;
        }
        std::optional<int> newSeed;
        for (; x <= right && at(x, y) != border; ++x)
          if (!newSeed && at(x, y) != paint) newSeed = x;
        if (newSeed) store.push_back({*newSeed, y});
      }
    }
  }
  return taken;
}

// Short border strokes at every alignment break the rows into runs of all
// lengths, and pixels of the paint colour leave runs that are partly or
// wholly painted already; paint and border are the same on half the screens.
TEST_F(FillTest, PaintsAndTakesSeedsAsTheRuleReadsOnRandomScreens) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> xOf(0, kScreenWidth - 1), yOf(0, kScreenHeight - 1), lengthOf(0, 70);
  std::uniform_int_distribution<int> colourOf(0, 15);
  for (int screenNumber = 0; screenNumber < 60; ++screenNumber) {
    SCOPED_TRACE(testing::Message() << "screen " << screenNumber);
    screen.setMode(ScreenMode::Graphics);
    const int border = colourOf(random);
    const int paint = screenNumber % 2 == 0 ? border : (border + 1 + colourOf(random) % 15) % 16;
    const int strokes = 200 + 40 * (screenNumber % 10);
    for (int stroke = 0; stroke < strokes; ++stroke) {
      const int x = xOf(random), y = yOf(random), length = lengthOf(random);
      if (stroke % 3 == 0) {
        screen.drawLine(x, y, x, y + length, border);
      } else {
        screen.drawLine(x, y, x + length, y, stroke % 7 == 0 ? paint : border);
      }
    }
    for (int stray = 0; stray < 2000; ++stray) screen.setPixel(xOf(random), yOf(random), colourOf(random));
    const int startX = xOf(random), startY = yOf(random);
    Raster expected = raster();
    const std::vector<FillSeed> expectedSeeds =
        referenceFill(expected, startX, startY, static_cast<std::uint8_t>(paint), static_cast<std::uint8_t>(border));
    std::vector<FillSeed> seeds;
    spanFill(screen, startX, startY, paint, border, seeds);
    EXPECT_TRUE(sameOutside(expected, raster()));
    ASSERT_EQ(seeds.size(), expectedSeeds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      if (seeds[i] == expectedSeeds[i]) continue;
      ADD_FAILURE() << "seed " << i << " is (" << seeds[i].x << ", " << seeds[i].y << "), expected ("
                    << expectedSeeds[i].x << ", " << expectedSeeds[i].y << ")";
      break;
    }
  }
}

TEST_F(FillTest, ColoursAreReducedToFourBits) {
  macros.execute("c4 bm10,10 r10 d10 l10 u10 bm15,15 p20,148");
  EXPECT_TRUE(allPixelsAre(raster(), {10, 10, 20, 20}, 4));
  EXPECT_EQ(pixelOf(raster(), 9, 10), 0);
}

}  // namespace
}  // namespace horoskop
