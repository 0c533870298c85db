// The text console of the web page: the 80 x 25 character cells with their
// colours, kept as the program writes them, so that the page can show the
// console as the program left it (an error report, for one).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace horoskop {

class ConsoleGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;  // row 25 never scrolls

  struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool operator==(const Cell&) const = default;
  };

  ConsoleGrid() { clear(); }

  void clear();
  // Rows and columns from 1; what falls outside the grid is dropped.
  void write(int row, int column, std::string_view cp437Text, int foreground, int background);
  // The cursor's row moves down; below row 24 the rows 1 to 24 scroll.
  void newLine();

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  // A row's characters as UTF-8, trailing blanks cut.
  std::string rowText(int row) const;
  // The cells as HTML: one line per row, each run of colours in a span of
  // classes f<foreground> and b<background>, the characters escaped.
  std::string html() const;

 private:
  static std::size_t index(int row, int column) { return static_cast<std::size_t>((row - 1) * kColumns + column - 1); }

  std::array<Cell, kRows * kColumns> cells_{};
  int cursorRow_ = 1;
};

}  // namespace horoskop
