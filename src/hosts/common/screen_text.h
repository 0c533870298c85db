// The text grid read back from the raster: each 8 x 16 cell that holds exactly
// one glyph of the font in one colour on index 0 gives that character, every
// other cell (empty, a drawing, the line editor's inverted cursor) a blank. A
// host that gives the screen as text (to a screen reader) needs nothing more
// from the program than the pixels it shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/graphics_screen.h"
#include "platform/host.h"
#include "platform/vga_font.h"

namespace horoskop {

class ScreenText {
 public:
  static constexpr int kRows = GraphicsScreen::kTextRows;
  static constexpr int kColumns = GraphicsScreen::kTextColumns;

  ScreenText();
  // Row 1..30 as UTF-8, trailing blanks cut.
  std::string rowText(const Raster& raster, int row) const;

 private:
  std::uint8_t cellCode(const Raster& raster, int row, int column) const;

  std::map<Glyph, std::uint8_t> codeOfGlyph_;
};

}  // namespace horoskop
