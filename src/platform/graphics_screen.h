// The screen of the system: the 640 x 480 raster of 16 colours with its 6-bit
// palette and the 80 x 30 text grid drawn into it, plus the text console of the
// start (mode 0). Everything is drawn here in memory; the host only shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host.h"
#include "platform/text_console.h"

namespace horoskop {

// The point from which drawing macros draw. Kept wider than 16 bits so that
// positions far off the screen never overflow; drawing clips them.
struct GraphicsPosition {
  std::int64_t x = 320;
  std::int64_t y = 240;
  bool operator==(const GraphicsPosition&) const = default;
};

class GraphicsScreen {
 public:
  static constexpr int kTextRows = 30;
  static constexpr int kTextColumns = 80;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  explicit GraphicsScreen(Host& host);

  Host& host() { return host_; }

  // 12: the graphics screen; 0: back to the text console. Anything else: error 5.
  void setMode(int mode);
  int mode() const { return mode_; }

  void setColours(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  void clear();
  void locate(int row, int column);
  void printText(std::string_view text);
  // Prints glyph by glyph as printText does, but starts where the cursor is even
  // when the text does not fit into the rest of the row (the line editor's prompt).
  void printTextUnfitted(std::string_view text);
  void newLine();
  int cursorRow() const;
  int cursorColumn() const;
  // True after a text filled the last column of row 29: the scroll waits for more output.
  bool wrapPending() const { return wrapPending_; }

  void setPixel(std::int64_t x, std::int64_t y, int colour);
  void drawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour);
  std::uint8_t pixelAt(int x, int y) const { return raster_[index(x, y)]; }
  void putPixel(int x, int y, std::uint8_t colour) {
    raster_[index(x, y)] = colour & 15;
    markRows(y, y);
  }
  static bool inside(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }

  GraphicsPosition graphicsPosition() const { return position_; }
  void setGraphicsPosition(GraphicsPosition position) { position_ = position; }

  // The pen colour of drawing macros; the graphics screen starts it at 15.
  int penColour() const { return penColour_; }
  void setPenColour(int colour) { penColour_ = colour & 15; }

  int textColour() const { return textColour_; }

  // The line editor's cursor block: every pixel c of the cell becomes 15 - c.
  void invertCell(int row, int column);

  // Hands the raster to the host if it changed since it was last shown,
  // saying which pixel rows changed.
  void present();

  const Raster& raster() const { return raster_; }
  Raster& mutableRaster() {
    markRows(0, kScreenHeight - 1);
    return raster_;
  }
  const Palette& palette() const { return palette_; }
  static const Palette& standardPalette();

  TextConsole& console() { return console_; }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kScreenWidth + x; }
  void markRows(int top, int bottom) {
    changed_ = true;
    changedTop_ = top < changedTop_ ? top : changedTop_;
    changedBottom_ = bottom > changedBottom_ ? bottom : changedBottom_;
  }
  void drawGlyph(int row, int column, std::uint8_t byte);
  void printGlyphs(std::string_view text);
  void scroll();
  void advanceRow();
  void plotClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint8_t colour);

  Host& host_;
  TextConsole console_;
  int mode_ = 0;
  Raster raster_{};
  Palette palette_{};
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  int textColour_ = 15;
  int graphicsColour_ = 15;
  int penColour_ = 15;
  GraphicsPosition position_{};
  bool changed_ = true;  // pixels or the palette changed since the last present
  // The pixel rows changed since the last present; none when top > bottom. The
  // ticker changes 16 rows a step, and a host need not copy the other 464.
  int changedTop_ = 0;
  int changedBottom_ = kScreenHeight - 1;
};

}  // namespace horoskop
