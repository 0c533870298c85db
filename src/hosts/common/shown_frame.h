// What the window and the web page share in showing the raster: the rows of a
// presented raster that must be converted to the display's pixels again.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/host.h"

namespace horoskop {

// Rows firstRow..lastRow; none when first > last.
struct RowRange {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
};

// Whether a present builds on the frame shown so far, or must replace it (no
// frame yet, another raster, another palette).
enum class ShownFrame { Kept, Replaced };

// The rows to convert for a present whose hint names firstRow..lastRow as
// changed: every row when the shown frame is replaced, else the hint within
// the screen.
inline RowRange rowsToConvert(ShownFrame shown, int firstRow, int lastRow) {
  if (shown == ShownFrame::Replaced) return {0, kScreenHeight - 1};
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
