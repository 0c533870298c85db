// The text cursor of an 80-column character grid and the rules of printing at
// it: the fit rule, the move to the next row when a row is full, the scroll at
// the bottom and the wrap held back after the last byte of a text. The text
// console and the text of the graphics screen both print through it; each
// grid says how its rows are written and scrolled.
#pragma once

#include <optional>
#include <string_view>

namespace horoskop {

enum class TextFit {
  ToRow,       // a text of at most 80 bytes that does not fit the row starts on the next one
  FromCursor,  // every text starts where the cursor is (the line editor's prompt)
};

// Where a cursor's output lands.
class TextRows {
 public:
  virtual ~TextRows() = default;
  // Bytes that all lie on one row, from the column on.
  virtual void writeRun(int row, int column, std::string_view bytes) = 0;
  // The cursor moved to the next row; scrolled when that row was past the
  // last scrolling row, so the grid moved up one row instead.
  virtual void rowAdvanced(bool scrolled) = 0;
};

class TextCursor {
 public:
  static constexpr int kColumns = 80;

  // Rows 1..rows; the last row never scrolls, so rows - 1 is the last one that does.
  explicit TextCursor(int rows) : rows_(rows) {}

  int rows() const { return rows_; }
  int row() const { return row_; }
  int column() const { return wrapPending_ ? 1 : column_; }
  // True after a text filled the last column of the last scrolling row: the
  // scroll waits for more output.
  bool wrapPending() const { return wrapPending_; }

  void home();                          // row 1, column 1, no wrap pending
  void locate(int row, int column);     // error 5 outside the grid
  void print(std::string_view text, TextFit fit, TextRows& rows);
  void newLine(TextRows& rows);

 private:
  void resolvePendingWrap(TextRows& rows);
  void advanceRow(TextRows& rows);

  int rows_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
};

// A character grid that the screen's text operations go to: the text console,
// or the text of the graphics screen.
class TextGrid : protected TextRows {
 public:
  // The colours of later output; the grid says which values it takes.
  virtual void setColours(std::optional<int> foreground, std::optional<int> background) = 0;
  virtual void clear() = 0;

  void locate(int row, int column) { cursor_.locate(row, column); }
  void printText(std::string_view text, TextFit fit = TextFit::ToRow) { cursor_.print(text, fit, *this); }
  void newLine() { cursor_.newLine(*this); }
  int cursorRow() const { return cursor_.row(); }
  int cursorColumn() const { return cursor_.column(); }
  bool wrapPending() const { return cursor_.wrapPending(); }

 protected:
  explicit TextGrid(int rows) : cursor_(rows) {}
  ~TextGrid() override = default;

  TextCursor cursor_;
};

}  // namespace horoskop
