/*
 * Splits text into runs that each fit one row and passes them to the grid through TextRows,
 * reporting every row advance after the run before it. A pending wrap is carried from one call to
 * the next and resolved before further output.
 */
#include "platform/text_cursor.h"

#include <algorithm>

#include "platform/fatal_error.h"

namespace horoskop {

void TextCursor::home() {
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
}

void TextCursor::locate(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > kColumns) raiseFatalError(ErrorNumber::InvalidArgument);
  row_ = row;
  column_ = column;
  wrapPending_ = false;
}

void TextCursor::advanceRow(TextRows& rows) {
  column_ = 1;
  ++row_;
  // With 25 rows, an advance from row 24 or 25 scrolls and leaves the cursor on row 24.
  const bool scrolled = row_ >= rows_;
  if (scrolled) row_ = rows_ - 1;
  rows.rowAdvanced(scrolled);
}

void TextCursor::resolvePendingWrap(TextRows& rows) {
  if (!wrapPending_) return;
  wrapPending_ = false;
  advanceRow(rows);
}

void TextCursor::print(std::string_view text, TextFit fit, TextRows& rows) {
  if (text.empty()) return;
  // Ten bytes at column 75 would end at column 84, so they start on the next row.
  if (fit == TextFit::ToRow && text.size() <= static_cast<std::size_t>(kColumns) &&
      column_ + static_cast<int>(text.size()) - 1 > kColumns)
    newLine(rows);
  std::size_t start = 0;
  while (start < text.size()) {
    resolvePendingWrap(rows);
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t count = std::min(room, text.size() - start);
    rows.writeRun(row_, column_, text.substr(start, count));
    column_ += static_cast<int>(count);
    start += count;
    if (column_ <= kColumns) continue;
    if (row_ + 1 >= rows_ && start == text.size()) {
      // The last scrolling row is full and the text ends: the scroll waits.
      row_ = rows_ - 1;
      column_ = 1;
      wrapPending_ = true;
    } else {
      advanceRow(rows);
    }
  }
}

void TextCursor::newLine(TextRows& rows) {
  // After a pending wrap this advances twice, once for the full row and once for the line end.
  resolvePendingWrap(rows);
  advanceRow(rows);
}

}  // namespace horoskop
