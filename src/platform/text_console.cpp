/*
 * Keeps the console's colours and passes the output of the shared cursor to the host, each run of
 * text with the colours in force when it is written.
 */
#include "platform/text_console.h"

#include "platform/fatal_error.h"

namespace horoskop {

void TextConsole::reset() {
  foreground_ = 7;
  background_ = 0;
  cursor_.home();
}

void TextConsole::setColours(std::optional<int> foreground, std::optional<int> background) {
  const int newForeground = foreground.value_or(foreground_);
  const int newBackground = background.value_or(background_);
  // Both values are checked before either is stored, so a refused call changes neither.
  if (newForeground < 0 || newForeground > 31 || newBackground < 0 || newBackground > 15)
    raiseFatalError(ErrorNumber::InvalidArgument);
  foreground_ = newForeground;
  // Background 12 is stored as 4.
  background_ = newBackground & 7;
}

void TextConsole::clear() {
  cursor_.home();
  host_.consoleClear();
}

void TextConsole::writeRun(int row, int column, std::string_view bytes) {
  host_.consoleWrite(row, column, bytes, foreground_, background_);
}

// The terminal scrolls by itself: every move to the next row is a line end.
void TextConsole::rowAdvanced(bool) { host_.consoleNewLine(); }

}  // namespace horoskop
