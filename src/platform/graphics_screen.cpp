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

ScreenMode screenModeNumbered(int number) {
  if (number == static_cast<int>(ScreenMode::Graphics)) return ScreenMode::Graphics;
  if (number == static_cast<int>(ScreenMode::Text)) return ScreenMode::Text;
  raiseFatalError(ErrorNumber::InvalidArgument);
}

const Palette& GraphicsScreen::standardPalette() {
  static constexpr Palette kStandard = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  return kStandard;
}

GraphicsScreen::GraphicsScreen(Host& host) : host_(host), console_(host) { palette_ = standardPalette(); }

void GraphicsScreen::setMode(ScreenMode mode) {
  if (mode == ScreenMode::Graphics) {
    if (!host_.vgaPresent()) raiseFatalError(ErrorNumber::InvalidArgument);
    fillScreen(0);
    palette_ = standardPalette();
    rasterText_.reset();
    position_ = {};
    penColour_ = 15;
    if (mode_ != ScreenMode::Graphics) host_.openGraphics();
    host_.screenCleared();
  } else {
    if (mode_ != ScreenMode::Text) {
      present();  // the last picture reaches the host even when no wait showed it
      host_.closeGraphics();
    }
    console_.reset();
  }
  mode_ = mode;
}

void GraphicsScreen::printText(std::string_view text) { printChecked(text, TextFit::ToRow); }

void GraphicsScreen::printTextUnfitted(std::string_view text) { printChecked(text, TextFit::FromCursor); }

void GraphicsScreen::printChecked(std::string_view text, TextFit fit) {
  if (host_.breakRequested()) throw BreakRequest{};
  this->text().printText(text, fit);
}

// The drawing primitives.

template <typename Paint>
void GraphicsScreen::paintSpans(std::int64_t x, std::int64_t y, std::int64_t length, int rows, Paint&& paint) {
  if (length <= 0 || rows <= 0 || x >= kScreenWidth || x <= -length || y >= kScreenHeight || y <= -rows) return;
  const int firstRow = static_cast<int>(std::max<std::int64_t>(y, 0));
  const int lastRow = static_cast<int>(std::min<std::int64_t>(y + rows - 1, kScreenHeight - 1));
  const std::int64_t skipped = x < 0 ? -x : 0;
  const std::int64_t first = x + skipped;
  const int count = static_cast<int>(std::min(length - skipped, kScreenWidth - first));
  for (int row = firstRow; row <= lastRow; ++row)
    paint(&raster_[index(static_cast<int>(first), row)], count, static_cast<int>(skipped), static_cast<int>(row - y));
  markRows(firstRow, lastRow);
}

void GraphicsScreen::plot(std::int64_t x, std::int64_t y, int colour) {
  if (!inside(x, y)) return;
  raster_[index(static_cast<int>(x), static_cast<int>(y))] = static_cast<std::uint8_t>(colour & 15);
  markRows(static_cast<int>(y), static_cast<int>(y));
}

void GraphicsScreen::fillSpan(std::int64_t x, std::int64_t y, std::int64_t length, int colour) {
  const auto index = static_cast<std::uint8_t>(colour & 15);
  paintSpans(x, y, length, 1, [index](std::uint8_t* pixels, int count, int, int) {
    std::memset(pixels, index, static_cast<std::size_t>(count));
  });
}

void GraphicsScreen::fillScreen(std::uint8_t colour) {
  paintSpans(0, 0, kScreenWidth, kScreenHeight, [colour](std::uint8_t* pixels, int count, int, int) {
    std::memset(pixels, colour, static_cast<std::size_t>(count));
  });
}

void GraphicsScreen::setPixel(std::int64_t x, std::int64_t y, int colour) {
  position_ = {x, y};
  plot(x, y, colour);
}

void GraphicsScreen::invertCell(int row, int column) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  paintSpans(left, top, kCellWidth, kCellHeight, [](std::uint8_t* pixels, int count, int, int) {
    for (int x = 0; x < count; ++x) pixels[x] = static_cast<std::uint8_t>(15 - pixels[x]);
  });
}

// Text on the graphics screen.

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
  const std::uint64_t colour = 0x0101010101010101ULL * static_cast<std::uint8_t>(rasterText_.colour());
  paintSpans(left, top, kCellWidth, kCellHeight, [&](std::uint8_t* target, int count, int skipped, int y) {
    const std::uint64_t pixels = kGlyphRowMasks[glyph[y]] & colour;
    // A whole row of a cell is one 8-byte store; the ticker prints a row of text every step.
    if (count == kCellWidth) {
      std::memcpy(target, &pixels, sizeof pixels);
    } else {
      std::memcpy(target, reinterpret_cast<const std::uint8_t*>(&pixels) + skipped, static_cast<std::size_t>(count));
    }
  });
}

void GraphicsScreen::RasterText::reset() {
  colour_ = 15;
  cursor_.home();
}

void GraphicsScreen::RasterText::setColours(std::optional<int> foreground, std::optional<int> background) {
  if (foreground) colour_ = *foreground & 15;
  if (background) {
    screen_.palette_ = standardPalette();
    screen_.palette_[0] = static_cast<std::uint8_t>(*background & 63);
    screen_.changed_ = true;
  }
}

void GraphicsScreen::RasterText::clear() {
  screen_.fillScreen(0);
  cursor_.home();
  screen_.position_ = {};
  screen_.host_.screenCleared();
}

void GraphicsScreen::RasterText::writeRun(int row, int column, std::string_view bytes) {
  for (const char byte : bytes) screen_.drawGlyph(row, column++, static_cast<std::uint8_t>(byte));
}

void GraphicsScreen::RasterText::rowAdvanced(bool scrolled) {
  if (scrolled) scroll();
}

// Text rows 2..29 move up one row and row 29 is cleared; row 30 never scrolls.
void GraphicsScreen::RasterText::scroll() {
  constexpr int kScrollingPixelRows = (kTextRows - 1) * kCellHeight;
  constexpr int kMovedRows = kScrollingPixelRows - kCellHeight;
  screen_.paintSpans(0, 0, kScreenWidth, kMovedRows, [this](std::uint8_t* pixels, int count, int skipped, int y) {
    const std::uint8_t* below = &screen_.raster_[index(0, y + kCellHeight)];
    std::memcpy(pixels, below + skipped, static_cast<std::size_t>(count));
  });
  screen_.paintSpans(0, kMovedRows, kScreenWidth, kCellHeight, [](std::uint8_t* pixels, int count, int, int) {
    std::memset(pixels, 0, static_cast<std::size_t>(count));
  });
}

// Lines.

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
    drawInsideLine(x1, y1, x2, y2, c);
    return;
  }
  long double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (!clipLine(fx1, fy1, fx2, fy2)) return;
  drawInsideLine(roundToPixel(fx1, kScreenWidth), roundToPixel(fy1, kScreenHeight), roundToPixel(fx2, kScreenWidth),
                 roundToPixel(fy2, kScreenHeight), c);
}

// Bresenham from the end point with the smaller x (for equal x, the second end
// point): one pixel per step along the longer axis, a step along the shorter
// axis whenever the decision value is zero or more. Both ends are inside.
void GraphicsScreen::drawInsideLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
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
    fillSpan(x1, y1, dx + 1, colour);
  } else if (dx == 0) {
    for (std::int64_t row = std::min(y1, y2); row <= std::max(y1, y2); ++row) plot(x1, row, colour);
  } else if (dx >= dy) {
    std::int64_t decision = 2 * dy - dx;
    for (std::int64_t i = 0; i <= dx; ++i) {
      plot(x, y, colour);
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
      plot(x, y, colour);
      if (decision >= 0) {
        ++x;
        decision -= 2 * dy;
      }
      decision += 2 * dx;
      y += stepY;
    }
  }
}

void GraphicsScreen::present() {
  if (!changed_ || mode_ != ScreenMode::Graphics) return;
  host_.presentRows(raster_, palette_, changedTop_, changedBottom_);
  changed_ = false;
  changedTop_ = kScreenHeight;
  changedBottom_ = -1;
}

}  // namespace horoskop
