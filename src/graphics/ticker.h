// The ticker: today's ticker line scrolling through a 76-character window in
// the bottom frame until a key is pressed.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace horoskop {

inline constexpr std::size_t kTickerWindowWidth = 76;
inline constexpr int kTickerRow = 28;  // the text row the ticker scrolls in

// Scrolls the ticker line in its row until a key is pressed; the key is
// consumed. Leaves the text cursor at row 29, column 1.
void runTicker(GraphicsScreen& screen, Sound& sound, Keyboard& keyboard, const std::string& tickerLine);

// The working text: the ticker line with at least one blank appended and
// padded with blanks to the window width.
std::string paddedTickerText(std::string_view tickerLine);

}  // namespace horoskop
