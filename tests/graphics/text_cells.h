// Exact checks of printed text on the raster: each cell must show its glyph in
// the text colour with every other pixel of the cell at index 0.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/vga_font.h"

namespace horoskop::test {

// Empty when the cells from (row, column) on show `text` in `colour`; otherwise
// a description of the first differing pixel.
inline std::string textCellMismatch(const Raster& raster, int row, int column, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = kVgaFont[static_cast<std::uint8_t>(text[i])];
    const int cellX = (column - 1 + static_cast<int>(i)) * 8;
    const int cellY = (row - 1) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const int expected = (glyph[y] & (0x80 >> x)) ? colour : 0;
        const int actual = raster[static_cast<std::size_t>(cellY + y) * kScreenWidth + cellX + x];
        if (actual != expected)
          return "pixel (" + std::to_string(cellX + x) + ", " + std::to_string(cellY + y) + ") of character " +
                 std::to_string(i + 1) + " is " + std::to_string(actual) + ", not " + std::to_string(expected);
      }
  }
  return {};
}

}  // namespace horoskop::test
