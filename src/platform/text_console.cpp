#include "platform/text_console.h"

#include "platform/fatal_error.h"

namespace horoskop {

void TextConsole::reset() {
  foreground_ = 7;
  background_ = 0;
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
}

void TextConsole::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) raiseFatalError(5);
  foreground_ = foreground;
  background_ = background & 7;
}

void TextConsole::clear() {
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
  host_.consoleClear();
}

void TextConsole::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) raiseFatalError(5);
  row_ = row;
  column_ = column;
  wrapPending_ = false;
}

void TextConsole::advanceRow() {
  column_ = 1;
  ++row_;
  if (row_ >= kRows) row_ = kRows - 1;  // row 25 never scrolls
  host_.consoleNewLine();
}

void TextConsole::printText(std::string_view text) {
  if (text.empty()) return;
  if (text.size() <= static_cast<std::size_t>(kColumns) &&
      column_ + static_cast<int>(text.size()) - 1 > kColumns)
    newLine();
  std::size_t start = 0;
  while (start < text.size()) {
    if (wrapPending_) {
      wrapPending_ = false;
      advanceRow();
    }
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t count = std::min(room, text.size() - start);
    host_.consoleWrite(row_, column_, text.substr(start, count), foreground_, background_);
    column_ += static_cast<int>(count);
    start += count;
    if (column_ > kColumns) {
      if (row_ + 1 >= kRows && start == text.size()) {
        wrapPending_ = true;
      } else {
        advanceRow();
      }
    }
  }
}

void TextConsole::newLine() {
  if (wrapPending_) {
    wrapPending_ = false;
    advanceRow();
  }
  advanceRow();
}

}  // namespace horoskop
