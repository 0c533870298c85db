/*
 * Holds the text console as one flat array of cells, row after row, which writing and scrolling
 * change and the text and HTML output read. The cursor's row links the two changes: a write sets
 * it, and a new line moves on from there. Characters stay in code page 437 until they are read
 * out.
 */
#include "hosts/web/web_console.h"

#include <algorithm>

#include "platform/cp437.h"

namespace horoskop {

void ConsoleGrid::clear() {
  cells_.fill(Cell{});
  cursorRow_ = 1;
}

void ConsoleGrid::write(int row, int column, std::string_view cp437Text, int foreground, int background) {
  // Returning before the cursor is set keeps the next new line relative to the last valid row.
  if (row < 1 || row > kRows) return;
  cursorRow_ = row;
  for (const char byte : cp437Text) {
    if (column >= 1 && column <= kColumns)
      cells_[index(row, column)] = Cell{static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(foreground & 15),
                                        static_cast<std::uint8_t>(background & 7)};
    // The column advances for dropped characters too: text starting at column -1 loses its first
    // two, and text past column 80 is cut, not wrapped.
    ++column;
  }
}

void ConsoleGrid::newLine() {
  if (cursorRow_ < kScrollRows) {
    ++cursorRow_;
    return;
  }
  // The ranges overlap, which a forward copy to a lower position allows.
  std::copy(cells_.begin() + kColumns, cells_.begin() + kScrollRows * kColumns, cells_.begin());
  std::fill(cells_.begin() + (kScrollRows - 1) * kColumns, cells_.begin() + kScrollRows * kColumns, Cell{});
  cursorRow_ = kScrollRows;
}

std::string ConsoleGrid::rowText(int row) const {
  std::string bytes;
  for (int column = 1; column <= kColumns; ++column) bytes += static_cast<char>(at(row, column).code);
  // In a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return cp437ToUtf8(bytes);
}

namespace {

void appendEscaped(std::string& html, std::uint8_t code) {
  switch (code) {
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '&': html += "&amp;"; break;
    default: html += cp437ToUtf8(std::string(1, static_cast<char>(code)));
  }
}

}  // namespace

std::string ConsoleGrid::html() const {
  std::string html;
  for (int row = 1; row <= kRows; ++row) {
    int column = 1;
    while (column <= kColumns) {
      const Cell& first = at(row, column);
      html += "<span class=\"f" + std::to_string(first.foreground) + " b" + std::to_string(first.background) + "\">";
      // The first cell matches itself, so each span advances at least one column.
      for (; column <= kColumns && at(row, column).foreground == first.foreground &&
             at(row, column).background == first.background;
           ++column)
        appendEscaped(html, at(row, column).code);
      html += "</span>";
    }
    if (row < kRows) html += "\n";
  }
  return html;
}

}  // namespace horoskop
