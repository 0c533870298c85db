// What the window and the web page share in showing the raster: the display
// colour of a palette value, and the rows of a presented raster that must be
// converted to the display's pixels again.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/host.h"

namespace horoskop {

// The display colour (0..255 per component) of a 6-bit palette value.
struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

constexpr Rgb paletteColour(std::uint8_t value) {
  // Bits 5..0: secondary red, green, blue, then primary red, green, blue.
  auto component = [value](int primaryBit, int secondaryBit) {
    return static_cast<std::uint8_t>(((value >> primaryBit) & 1) * 170 + ((value >> secondaryBit) & 1) * 85);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// Rows firstRow..lastRow; none when first > last.
struct RowRange {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
};

// The rows to convert for a present whose hint names firstRow..lastRow as
// changed: every row when the pixels shown so far cannot be built on (no
// frame yet, another raster, another palette), else the hint within the screen.
inline RowRange rowsToConvert(bool buildsOnShownFrame, int firstRow, int lastRow) {
  if (!buildsOnShownFrame) return {0, kScreenHeight - 1};
  return {std::max(firstRow, 0), std::min(lastRow, kScreenHeight - 1)};
}

// Converts the rows of the raster through 16 display pixel values.
inline void convertRows(const Raster& raster, const std::array<std::uint32_t, 16>& colours, RowRange rows,
                        std::uint32_t* pixels) {
  if (rows.empty()) return;
  const std::size_t begin = static_cast<std::size_t>(rows.first) * kScreenWidth;
  const std::size_t end = static_cast<std::size_t>(rows.last + 1) * kScreenWidth;
  std::transform(raster.begin() + begin, raster.begin() + end, pixels + begin,
                 [&](std::uint8_t index) { return colours[index & 15]; });
}

}  // namespace horoskop
