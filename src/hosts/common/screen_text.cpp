#include "hosts/common/screen_text.h"

#include <array>

#include "platform/cp437.h"

namespace horoskop {
namespace {

// The characters a cell may be read as, in order of preference where glyphs
// look alike: letters, digits and signs first, then the umlauts and the other
// accented letters and signs; the box and block glyphs are drawings here.
bool readable(int code) {
  return (code > 32 && code < 127) || (code >= 128 && code < 176) || (code >= 224 && code < 255);
}

}  // namespace

ScreenText::ScreenText() {
  for (int code = 0; code < 256; ++code) {
    if (readable(code)) codeOfGlyph_.emplace(kVgaFont[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code));
  }
}

std::uint8_t ScreenText::cellCode(const Raster& raster, int row, int column) const {
  Glyph pattern{};
  std::uint8_t colour = 0;
  for (int y = 0; y < GraphicsScreen::kCellHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>((row - 1) * GraphicsScreen::kCellHeight + y) * kScreenWidth +
                              static_cast<std::size_t>(column - 1) * GraphicsScreen::kCellWidth;
    for (int x = 0; x < GraphicsScreen::kCellWidth; ++x) {
      const std::uint8_t pixel = raster[start + static_cast<std::size_t>(x)];
      if (pixel == 0) continue;
      if (colour != 0 && pixel != colour) return ' ';  // more than one colour: not a glyph
      colour = pixel;
      pattern[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  if (colour == 0) return ' ';
  const auto found = codeOfGlyph_.find(pattern);
  return found == codeOfGlyph_.end() ? ' ' : found->second;
}

std::string ScreenText::rowText(const Raster& raster, int row) const {
  std::string bytes;
  for (int column = 1; column <= kColumns; ++column) bytes += static_cast<char>(cellCode(raster, row, column));
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return cp437ToUtf8(bytes);
}

}  // namespace horoskop
