// The bundled icons, as the program reads them: drawings that must not come
// back (a protected emblem, lopsided scales, colours lost on their tile).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/picture.h"

namespace horoskop::data {
namespace {

constexpr std::uint8_t kGreen = 2, kRed = 4, kBrown = 6, kLightGreen = 10, kLightRed = 12;

Picture bundled(const char* name) { return readPictureFile(std::filesystem::path(HOROSKOP_BUNDLED_DATA) / name); }

bool anyPixel(const Picture& picture, int firstRow, int lastRow, std::uint8_t colour) {
  for (int y = firstRow; y <= std::min(lastRow, picture.height - 1); ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.at(x, y) == colour) return true;
  return false;
}

TEST(BundledIcons, GesundShowsNoRedCross) {
  const Picture health = bundled("kkk.vga");
  EXPECT_FALSE(anyPixel(health, 0, health.height - 1, kRed));
  EXPECT_FALSE(anyPixel(health, 0, health.height - 1, kLightRed));
}

TEST(BundledIcons, RechtScalesAreSymmetric) {
  const Picture scales = bundled("recht.vga");
  for (int y = 0; y < scales.height; ++y) {
    std::string row;
    for (int x = 0; x < scales.width; ++x) row += static_cast<char>("0123456789abcdef"[scales.at(x, y)]);
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << "row " << y;
  }
}

TEST(BundledIcons, ColoursStandOutFromTheirTiles) {
  const Picture money = bundled("geld.vga");  // on the green tile
  EXPECT_EQ(money.at(0, 0), kGreen);
  EXPECT_FALSE(anyPixel(money, 0, money.height - 1, kLightGreen));
  const Picture home = bundled("haus.vga");  // on the red tile; the roof is the top ten rows
  EXPECT_FALSE(anyPixel(home, 0, 9, kBrown));
  EXPECT_TRUE(anyPixel(home, 0, 9, kLightRed));
}

}  // namespace
}  // namespace horoskop::data
