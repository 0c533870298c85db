// Exact checks of printed text on the raster: each cell must show its glyph in
// the text colour with every other pixel of the cell at index 0. A failure
// names the first differing pixel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/host.h"
#include "platform/vga_font.h"

namespace horoskop::test {

inline std::string describePixel(int x, int y, int row, int column, int actual, int expected) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of row " + std::to_string(row) +
         ", column " + std::to_string(column) + " is " + std::to_string(actual) + ", expected " +
         std::to_string(expected);
}

// Empty when the cells from (row, column) on show `text` in `colour`; otherwise
// a description of the first differing pixel.
inline std::string textCellMismatch(const Raster& raster, int row, int column, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellColumn = column + static_cast<int>(i);
    const Glyph& glyph = kVgaFont[static_cast<std::uint8_t>(text[i])];
    for (int dy = 0; dy < GraphicsScreen::kCellHeight; ++dy)
      for (int dx = 0; dx < GraphicsScreen::kCellWidth; ++dx) {
        const int x = (cellColumn - 1) * GraphicsScreen::kCellWidth + dx;
        const int y = (row - 1) * GraphicsScreen::kCellHeight + dy;
        const int expected = (glyph[static_cast<std::size_t>(dy)] & (0x80 >> dx)) ? colour : 0;
        const int actual = raster[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
        if (actual != expected) return describePixel(x, y, row, cellColumn, actual, expected);
      }
  }
  return {};
}

// Empty when every pixel of the cells firstColumn..lastColumn of the row is `colour`.
inline std::string firstPixelNotOf(const Raster& raster, int row, int firstColumn, int lastColumn, int colour) {
  for (int y = (row - 1) * GraphicsScreen::kCellHeight; y < row * GraphicsScreen::kCellHeight; ++y)
    for (int x = (firstColumn - 1) * GraphicsScreen::kCellWidth; x < lastColumn * GraphicsScreen::kCellWidth; ++x) {
      const int actual = raster[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
      if (actual != colour) return describePixel(x, y, row, x / GraphicsScreen::kCellWidth + 1, actual, colour);
    }
  return {};
}

}  // namespace horoskop::test
