// The screen of the system: the 640 x 480 raster of 16 colours with its 6-bit
// palette and the 80 x 30 text grid drawn into it, plus the text console of the
// start (mode 0). Everything is drawn here in memory; the host only shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host.h"
#include "platform/text_console.h"
#include "platform/text_cursor.h"

namespace horoskop {

enum class ScreenMode {
  Text = 0,       // the text console of the start
  Graphics = 12,  // the 640 x 480 graphics screen
};

// The mode of a mode number: 12 or 0; any other number is error 5.
ScreenMode screenModeNumbered(int number);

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
  static constexpr int kTextColumns = TextCursor::kColumns;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  explicit GraphicsScreen(Host& host);
  GraphicsScreen(const GraphicsScreen&) = delete;
  GraphicsScreen& operator=(const GraphicsScreen&) = delete;

  Host& host() { return host_; }

  void setMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }

  // Text: to the text console in mode 0, into the raster in mode 12.
  void setColours(std::optional<int> foreground, std::optional<int> background = std::nullopt) {
    text().setColours(foreground, background);
  }
  void clear() { text().clear(); }
  void locate(int row, int column) { text().locate(row, column); }
  void printText(std::string_view text);
  // Prints glyph by glyph as printText does, but starts where the cursor is even
  // when the text does not fit into the rest of the row (the line editor's prompt).
  void printTextUnfitted(std::string_view text);
  void newLine() { text().newLine(); }
  int cursorRow() const { return text().cursorRow(); }
  int cursorColumn() const { return text().cursorColumn(); }
  // True after a text filled the last column of row 29: the scroll waits for more output.
  bool wrapPending() const { return text().wrapPending(); }
  int textColour() const { return rasterText_.colour(); }

  // Drawing. Every pixel that changes goes through plot or fillSpan: they clip
  // to the screen and note the changed rows for present.
  void setPixel(std::int64_t x, std::int64_t y, int colour);
  void drawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour);
  void plot(std::int64_t x, std::int64_t y, int colour);
  // The pixels x..x+length-1 of row y, where they lie on the screen.
  void fillSpan(std::int64_t x, std::int64_t y, std::int64_t length, int colour);
  std::uint8_t pixelAt(int x, int y) const { return raster_[index(x, y)]; }
  static bool inside(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }

  GraphicsPosition graphicsPosition() const { return position_; }
  void setGraphicsPosition(GraphicsPosition position) { position_ = position; }

  // The pen colour of drawing macros; the graphics screen starts it at 15.
  int penColour() const { return penColour_; }
  void setPenColour(int colour) { penColour_ = colour & 15; }

  // The line editor's cursor block: every pixel c of the cell becomes 15 - c.
  void invertCell(int row, int column);

  // Hands the raster to the host if it changed since it was last shown,
  // saying which pixel rows changed.
  void present();

  const Raster& raster() const { return raster_; }
  const Palette& palette() const { return palette_; }
  static const Palette& standardPalette();

  TextConsole& console() { return console_; }

 private:
  // The text grid of the graphics screen: glyphs drawn into the raster.
  class RasterText final : public TextGrid {
   public:
    explicit RasterText(GraphicsScreen& screen) : TextGrid(kTextRows), screen_(screen) {}
    void reset();  // colour 15, cursor at row 1, column 1
    int colour() const { return colour_; }
    // The foreground sets the text colour (low four bits), the background
    // palette entry 0 (low six bits); no value is refused.
    void setColours(std::optional<int> foreground, std::optional<int> background) override;
    void clear() override;

   private:
    void writeRun(int row, int column, std::string_view bytes) override;
    void rowAdvanced(bool scrolled) override;
    void scroll();

    GraphicsScreen& screen_;
    int colour_ = 15;
  };

  // The one span primitive, for the spans x..x+length-1 of the rows y..y+rows-1:
  // the part of each that lies on the screen is handed to
  // paint(pixels, count, skipped, rowOffset), skipped being the pixels cut off
  // at the left and rowOffset the row's place from y, and the rows are noted
  // as changed.
  template <typename Paint>
  void paintSpans(std::int64_t x, std::int64_t y, std::int64_t length, int rows, Paint&& paint);

  TextGrid& text() { return mode_ == ScreenMode::Text ? static_cast<TextGrid&>(console_) : rasterText_; }
  const TextGrid& text() const {
    return mode_ == ScreenMode::Text ? static_cast<const TextGrid&>(console_) : rasterText_;
  }
  void printChecked(std::string_view text, TextFit fit);
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kScreenWidth + x; }
  void markRows(int top, int bottom) {
    changed_ = true;
    changedTop_ = top < changedTop_ ? top : changedTop_;
    changedBottom_ = bottom > changedBottom_ ? bottom : changedBottom_;
  }
  void fillScreen(std::uint8_t colour);
  void drawGlyph(int row, int column, std::uint8_t byte);
  void drawInsideLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint8_t colour);

  Host& host_;
  TextConsole console_;
  RasterText rasterText_{*this};
  ScreenMode mode_ = ScreenMode::Text;
  Raster raster_{};
  Palette palette_{};
  int penColour_ = 15;
  GraphicsPosition position_{};
  bool changed_ = true;  // pixels or the palette changed since the last present
  // The pixel rows changed since the last present; none when top > bottom. The
  // ticker changes 16 rows a step, and a host need not copy the other 464.
  int changedTop_ = 0;
  int changedBottom_ = kScreenHeight - 1;
};

}  // namespace horoskop
