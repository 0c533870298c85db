// The text console of the start (mode 0): 80 x 25 character cells with a
// cursor. The host writes what lands on it to the terminal.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace horoskop {

class TextConsole {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  explicit TextConsole(Console& host) : host_(host) {}

  void reset();  // colours 7 on 0, cursor at row 1, column 1
  void setColours(int foreground, int background);
  void clear();
  void locate(int row, int column);
  void printText(std::string_view text);
  void newLine();
  int cursorRow() const { return row_; }
  int cursorColumn() const { return wrapPending_ ? 1 : column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }

 private:
  void advanceRow();

  Console& host_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace horoskop
