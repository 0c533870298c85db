// Checks of exact facts about a raster: the colour of every pixel of a
// rectangle or a ring, the extent of a colour, and whether two rasters agree.
// A failing check names the first pixel that differs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/host.h"

namespace horoskop::test {

// A rectangle of pixels, all four edges included.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = kScreenWidth - 1;
  int bottom = kScreenHeight - 1;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect kWholeScreen{};

inline std::uint8_t pixelOf(const Raster& raster, int x, int y) {
  return raster[static_cast<std::size_t>(y) * kScreenWidth + x];
}

inline std::string describe(const PixelRect& rect) {
  std::ostringstream text;
  text << "x " << rect.left << ".." << rect.right << ", y " << rect.top << ".." << rect.bottom;
  return text.str();
}

inline std::ostream& operator<<(std::ostream& out, const PixelRect& rect) { return out << describe(rect); }

// Every pixel of `rect` has `colour`.
inline ::testing::AssertionResult allPixelsAre(const Raster& raster, PixelRect rect, int colour) {
  for (int y = rect.top; y <= rect.bottom; ++y)
    for (int x = rect.left; x <= rect.right; ++x)
      if (pixelOf(raster, x, y) != colour)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has colour "
                                             << int{pixelOf(raster, x, y)} << ", expected " << colour << " in "
                                             << describe(rect);
  return ::testing::AssertionSuccess();
}

// The colours of the four sides of a one-pixel ring, corners left out (the
// strokes that join rings overdraw them).
struct RingColours {
  int top = 0;
  int left = 0;
  int right = 0;
  int bottom = 0;
};

inline ::testing::AssertionResult ringIs(const Raster& raster, PixelRect ring, RingColours colours) {
  const struct {
    const char* side;
    PixelRect pixels;
    int colour;
  } sides[] = {
      {"top", {ring.left + 1, ring.top, ring.right - 1, ring.top}, colours.top},
      {"left", {ring.left, ring.top + 1, ring.left, ring.bottom - 1}, colours.left},
      {"right", {ring.right, ring.top + 1, ring.right, ring.bottom - 1}, colours.right},
      {"bottom", {ring.left + 1, ring.bottom, ring.right - 1, ring.bottom}, colours.bottom},
  };
  for (const auto& side : sides) {
    ::testing::AssertionResult result = allPixelsAre(raster, side.pixels, side.colour);
    if (!result) return result << " (" << side.side << " side of the ring " << describe(ring) << ")";
  }
  return ::testing::AssertionSuccess();
}

// The smallest rectangle that holds every pixel of `colour` inside `within`.
inline std::optional<PixelRect> extentOf(const Raster& raster, int colour, PixelRect within = kWholeScreen) {
  std::optional<PixelRect> extent;
  for (int y = within.top; y <= within.bottom; ++y)
    for (int x = within.left; x <= within.right; ++x) {
      if (pixelOf(raster, x, y) != colour) continue;
      if (!extent) {
        extent = PixelRect{x, y, x, y};
        continue;
      }
      extent->left = std::min(extent->left, x);
      extent->right = std::max(extent->right, x);
      extent->top = std::min(extent->top, y);
      extent->bottom = std::max(extent->bottom, y);
    }
  return extent;
}

// The two rasters agree on every pixel outside the rectangles in `except`.
inline ::testing::AssertionResult sameOutside(const Raster& expected, const Raster& actual,
                                              std::initializer_list<PixelRect> except = {}) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      bool excepted = false;
      for (const PixelRect& rect : except) excepted = excepted || rect.contains(x, y);
      if (excepted || pixelOf(expected, x, y) == pixelOf(actual, x, y)) continue;
      return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has colour "
                                           << int{pixelOf(actual, x, y)} << ", expected "
                                           << int{pixelOf(expected, x, y)};
    }
  return ::testing::AssertionSuccess();
}

}  // namespace horoskop::test
