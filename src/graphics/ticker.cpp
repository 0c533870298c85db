/*
 * Rotates a padded copy of the line by one character per step and reprints its head at a
 * remembered position, polling for a key after each wait.
 */
#include "graphics/ticker.h"

#include <algorithm>

namespace horoskop {
namespace {

constexpr int kTickerColumn = 3;
constexpr int kTickerColour = 15;
// The step's wait is a single-precision 0.3 s (5 clock ticks), kept as such.
constexpr double kStepSeconds = static_cast<double>(0.3f);

}  // namespace

std::string paddedTickerText(std::string_view tickerLine) {
  std::string working(tickerLine);
  do working += ' ';
  while (working.size() < kTickerWindowWidth);
  return working;
}

void runTicker(GraphicsScreen& screen, Sound& sound, Keyboard& keyboard, const std::string& tickerLine) {
  screen.locate(kTickerRow, kTickerColumn);
  screen.setColours(kTickerColour);
  std::string working = paddedTickerText(tickerLine);
  screen.host().tickerStarted(tickerLine);
  const int anchorRow = screen.cursorRow();
  const int anchorColumn = screen.cursorColumn();
  while (true) {
    screen.locate(anchorRow, anchorColumn);
    screen.printText(std::string_view(working).substr(0, kTickerWindowWidth));
    screen.newLine();
    // The padding keeps the text non-empty, so begin() + 1 is valid.
    std::rotate(working.begin(), working.begin() + 1, working.end());
    sound.delay(kStepSeconds);
    // Polled last, so even a key already waiting lets one step show.
    if (!keyboard.pollKey().empty()) return;
  }
}

}  // namespace horoskop
