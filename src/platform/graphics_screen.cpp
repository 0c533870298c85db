#include "platform/graphics_screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/fatal_error.h"
#include "platform/vga_font.h"

namespace horoskop {

const Palette& GraphicsScreen::standardPalette() {
  static constexpr Palette kStandard = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  return kStandard;
}

GraphicsScreen::GraphicsScreen(Host& host) : host_(host), console_(host) { palette_ = standardPalette(); }

void GraphicsScreen::setMode(int mode) {
  if (mode == 12) {
    if (!host_.vgaPresent()) raiseFatalError(5);
    raster_.fill(0);
    palette_ = standardPalette();
    textColour_ = 15;
    graphicsColour_ = 15;
    row_ = 1;
    column_ = 1;
    wrapPending_ = false;
    position_ = {};
    penColour_ = 15;
    markRows(0, kScreenHeight - 1);
    if (mode_ != 12) host_.openGraphics();
    mode_ = 12;
  } else if (mode == 0) {
    if (mode_ != 0) host_.closeGraphics();
    mode_ = 0;
    console_.reset();
  } else {
    raiseFatalError(5);
  }
}

void GraphicsScreen::setColours(std::optional<int> foreground, std::optional<int> background) {
  if (mode_ == 0) {
    console_.setColours(foreground.value_or(console_.foreground()), background.value_or(console_.background()));
    return;
  }
  if (foreground) {
    textColour_ = *foreground & 15;
    graphicsColour_ = *foreground & 15;
  }
  if (background) {
    palette_ = standardPalette();
    palette_[0] = static_cast<std::uint8_t>(*background & 63);
    changed_ = true;
  }
}

void GraphicsScreen::clear() {
  if (mode_ == 0) {
    console_.clear();
    return;
  }
  raster_.fill(0);
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
  position_ = {};
  markRows(0, kScreenHeight - 1);
}

void GraphicsScreen::locate(int row, int column) {
  if (mode_ == 0) {
    console_.locate(row, column);
    return;
  }
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) raiseFatalError(5);
  row_ = row;
  column_ = column;
  wrapPending_ = false;
}

int GraphicsScreen::cursorRow() const { return mode_ == 0 ? console_.cursorRow() : row_; }

int GraphicsScreen::cursorColumn() const {
  if (mode_ == 0) return console_.cursorColumn();
  return wrapPending_ ? 1 : column_;
}

namespace {

// For each pattern of a glyph row (bit 7 the leftmost pixel), the eight pixels
// of the row as they lie in memory: 0xFF where a bit is set, 0 elsewhere. A
// row is then drawn with one AND and one 8-byte store: the ticker prints a
// row of text every step.
constexpr std::array<std::uint64_t, 256> glyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned pattern = 0; pattern < 256; ++pattern)
    for (unsigned x = 0; x < 8; ++x)
      if (pattern & (0x80u >> x)) masks[pattern] |= std::uint64_t{0xFF} << (8 * x);
  return masks;
}
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = glyphRowMasks();

}  // namespace

void GraphicsScreen::drawGlyph(int row, int column, std::uint8_t byte) {
  static_assert(kCellWidth == sizeof(std::uint64_t) && std::endian::native == std::endian::little);
  const Glyph& glyph = kVgaFont[byte];
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  const std::uint64_t colour = 0x0101010101010101ULL * static_cast<std::uint8_t>(textColour_);
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint64_t pixels = kGlyphRowMasks[glyph[y]] & colour;
    std::memcpy(&raster_[index(left, top + y)], &pixels, sizeof pixels);
  }
  markRows(top, top + kCellHeight - 1);
}

void GraphicsScreen::invertCell(int row, int column) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      std::uint8_t& pixel = raster_[index(left + x, top + y)];
      pixel = static_cast<std::uint8_t>(15 - pixel);
    }
  markRows(top, top + kCellHeight - 1);
}

void GraphicsScreen::scroll() {
  // Text rows 2..29 move up one row; row 29 is cleared; row 30 never scrolls.
  constexpr std::size_t kRowBytes = static_cast<std::size_t>(kCellHeight) * kScreenWidth;
  std::copy(raster_.begin() + kRowBytes, raster_.begin() + 29 * kRowBytes, raster_.begin());
  std::fill(raster_.begin() + 28 * kRowBytes, raster_.begin() + 29 * kRowBytes, std::uint8_t{0});
  markRows(0, 29 * kCellHeight - 1);
}

void GraphicsScreen::advanceRow() {
  column_ = 1;
  ++row_;
  if (row_ >= kTextRows) {
    row_ = kTextRows - 1;
    scroll();
  }
}

void GraphicsScreen::printText(std::string_view text) {
  if (host_.breakRequested()) throw BreakRequest{};
  if (mode_ == 0) {
    console_.printText(text);
    return;
  }
  if (text.empty()) return;
  if (text.size() <= static_cast<std::size_t>(kTextColumns) &&
      column_ + static_cast<int>(text.size()) - 1 > kTextColumns)
    newLine();
  printGlyphs(text);
}

void GraphicsScreen::printTextUnfitted(std::string_view text) {
  if (host_.breakRequested()) throw BreakRequest{};
  if (mode_ == 0) {
    console_.printText(text);
    return;
  }
  printGlyphs(text);
}

void GraphicsScreen::printGlyphs(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (wrapPending_) {
      wrapPending_ = false;
      scroll();
      row_ = kTextRows - 1;
      column_ = 1;
    }
    drawGlyph(row_, column_, static_cast<std::uint8_t>(text[i]));
    if (++column_ > kTextColumns) {
      column_ = 1;
      if (row_ + 1 >= kTextRows) {
        row_ = kTextRows - 1;
        if (i + 1 < text.size()) {
          scroll();
        } else {
          wrapPending_ = true;
        }
      } else {
        ++row_;
      }
    }
  }
}

void GraphicsScreen::newLine() {
  if (mode_ == 0) {
    console_.newLine();
    return;
  }
  if (wrapPending_) {
    wrapPending_ = false;
    scroll();
    row_ = kTextRows - 1;
    column_ = 1;
  }
  advanceRow();
}

void GraphicsScreen::setPixel(std::int64_t x, std::int64_t y, int colour) {
  position_ = {x, y};
  if (inside(x, y)) putPixel(static_cast<int>(x), static_cast<int>(y), static_cast<std::uint8_t>(colour & 15));
}

namespace {

// Cohen-Sutherland outcodes against the screen rectangle.
constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;

int outcode(long double x, long double y) {
  int code = 0;
  if (x < 0) code |= kLeft;
  if (x > kScreenWidth - 1) code |= kRight;
  if (y < 0) code |= kTop;
  if (y > kScreenHeight - 1) code |= kBottom;
  return code;
}

// Cuts the line at the screen edges; false when it lies wholly outside.
bool clipLine(long double& x1, long double& y1, long double& x2, long double& y2) {
  int code1 = outcode(x1, y1);
  int code2 = outcode(x2, y2);
  while (true) {
    if ((code1 | code2) == 0) return true;
    if (code1 & code2) return false;
    const int code = code1 ? code1 : code2;
    long double x = 0, y = 0;
    if (code & kTop) {
      x = x1 + (x2 - x1) * (0 - y1) / (y2 - y1);
      y = 0;
    } else if (code & kBottom) {
      x = x1 + (x2 - x1) * (kScreenHeight - 1 - y1) / (y2 - y1);
      y = kScreenHeight - 1;
    } else if (code & kLeft) {
      y = y1 + (y2 - y1) * (0 - x1) / (x2 - x1);
      x = 0;
    } else {
      y = y1 + (y2 - y1) * (kScreenWidth - 1 - x1) / (x2 - x1);
      x = kScreenWidth - 1;
    }
    if (code == code1) {
      x1 = x;
      y1 = y;
      code1 = outcode(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      code2 = outcode(x2, y2);
    }
  }
}

std::int64_t roundToPixel(long double value, int limit) {
  return std::clamp<std::int64_t>(std::llround(value), 0, limit - 1);
}

}  // namespace

void GraphicsScreen::drawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour) {
  position_ = {x2, y2};
  const auto c = static_cast<std::uint8_t>(colour & 15);
  if (inside(x1, y1) && inside(x2, y2)) {
    plotClipped(x1, y1, x2, y2, c);
    return;
  }
  long double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (!clipLine(fx1, fy1, fx2, fy2)) return;
  plotClipped(roundToPixel(fx1, kScreenWidth), roundToPixel(fy1, kScreenHeight), roundToPixel(fx2, kScreenWidth),
              roundToPixel(fy2, kScreenHeight), c);
}

// Bresenham from the end point with the smaller x (for equal x, the second end
// point): one pixel per step along the longer axis, a step along the shorter
// axis whenever the decision value is zero or more. Both ends are inside.
void GraphicsScreen::plotClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                 std::uint8_t colour) {
  if (x1 >= x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = std::llabs(y2 - y1);
  const std::int64_t stepY = y2 >= y1 ? 1 : -1;
  std::int64_t x = x1, y = y1;
  // The frames and boxes are made of level and upright lines: those pixels
  // are set without stepping through the decision values.
  if (dy == 0) {
    std::memset(raster_.data() + index(static_cast<int>(x1), static_cast<int>(y1)), colour,
                static_cast<std::size_t>(dx + 1));
  } else if (dx == 0) {
    std::uint8_t* pixel = raster_.data() + index(static_cast<int>(x1), static_cast<int>(std::min(y1, y2)));
    for (std::int64_t i = 0; i <= dy; ++i, pixel += kScreenWidth) *pixel = colour;
  } else if (dx >= dy) {
    std::int64_t decision = 2 * dy - dx;
    for (std::int64_t i = 0; i <= dx; ++i) {
      raster_[index(static_cast<int>(x), static_cast<int>(y))] = colour;
      if (decision >= 0) {
        y += stepY;
        decision -= 2 * dx;
      }
      decision += 2 * dy;
      ++x;
    }
  } else {
    std::int64_t decision = 2 * dx - dy;
    for (std::int64_t i = 0; i <= dy; ++i) {
      raster_[index(static_cast<int>(x), static_cast<int>(y))] = colour;
      if (decision >= 0) {
        ++x;
        decision -= 2 * dy;
      }
      decision += 2 * dx;
      y += stepY;
    }
  }
  markRows(static_cast<int>(std::min(y1, y2)), static_cast<int>(std::max(y1, y2)));
}

void GraphicsScreen::present() {
  if (!changed_ || mode_ != 12) return;
  host_.presentRows(raster_, palette_, changedTop_, changedBottom_);
  changed_ = false;
  changedTop_ = kScreenHeight;
  changedBottom_ = -1;
}

}  // namespace horoskop
