#include "platform/keyboard.h"

#include <optional>

#include "platform/fatal_error.h"

namespace horoskop {
namespace {

struct Cell {
  int row = 1;
  int column = 1;
};

// The line being edited and its echo on the screen. The cursor block is an
// inverted cell; inverting it again restores the cell, so it is always taken
// away before the cells around it change.
class LineEditor {
 public:
  explicit LineEditor(GraphicsScreen& screen) : screen_(screen) {}

  const std::string& line() const { return line_; }

  void showBlock() {
    block_ = Cell{screen_.cursorRow(), screen_.cursorColumn()};
    screen_.invertCell(block_->row, block_->column);
  }

  void hideBlock() {
    if (!block_) return;
    screen_.invertCell(block_->row, block_->column);
    block_.reset();
  }

  void append(std::uint8_t code) {
    if (line_.size() >= Keyboard::kLineCapacity) return;  // full: ignored, not shown
    hideBlock();
    line_ += static_cast<char>(code);
    screen_.printText(std::string(1, static_cast<char>(code)));
    showBlock();
  }

  void eraseLast() {
    if (line_.empty()) return;
    hideBlock();
    eraseOne();
    showBlock();
  }

  void eraseAll() {
    if (line_.empty()) return;
    hideBlock();
    while (!line_.empty()) eraseOne();
    showBlock();
  }

 private:
  // The cell of the last character echoed: one back from the cursor, from
  // column 1 to column 80 of the row above. While a wrap is pending the cursor
  // still stands on the row whose last column was just filled.
  Cell previousCell() const {
    const int row = screen_.cursorRow();
    const int column = screen_.cursorColumn();
    if (screen_.wrapPending()) return {row, GraphicsScreen::kTextColumns};
    if (column > 1) return {row, column - 1};
    if (row > 1) return {row - 1, GraphicsScreen::kTextColumns};
    return {row, column};
  }

  void eraseOne() {
    line_.pop_back();
    const Cell cell = previousCell();
    screen_.locate(cell.row, cell.column);
    screen_.printText(" ");
    screen_.locate(cell.row, cell.column);
  }

  GraphicsScreen& screen_;
  std::string line_;
  std::optional<Cell> block_;
};

std::string characterText(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

KeyEvent Keyboard::nextKey() {
  Host& host = screen_.host();
  while (true) {
    if (host.breakRequested()) throw BreakRequest{};
    if (auto key = host.takeKey()) return *key;
    screen_.present();  // what is drawn is visible while the program waits
    host.wait(WaitUntil::KeyOrNextTick);
  }
}

char Keyboard::waitKey() { return static_cast<char>(nextKey().code); }

std::string Keyboard::pollKey() {
  Host& host = screen_.host();
  const auto key = host.takeKey();
  if (!key) return {};  // an empty poll never ends the program, not even on Ctrl+Break
  if (host.breakRequested()) throw BreakRequest{};
  if (key->isExtended()) return characterText(0) + characterText(key->scanCode);
  return characterText(key->code);
}

std::string Keyboard::promptLine(std::string_view prompt) {
  screen_.printTextUnfitted(prompt);
  LineEditor editor(screen_);
  editor.showBlock();
  while (true) {
    const KeyEvent key = nextKey();
    if (key.isExtended()) {
      // Left arrow erases like Backspace; other extended keys are kept as code 0.
      if (key.scanCode == scanCodeByte(ScanCode::Left)) {
        editor.eraseLast();
      } else {
        editor.append(0);
      }
      continue;
    }
    switch (key.code) {
      case key_code::kEnter:
        editor.hideBlock();
        screen_.newLine();
        return inputItem(editor.line());
      case key_code::kBackspace:
        editor.eraseLast();
        break;
      case key_code::kEscape:
        editor.eraseAll();
        break;
      case key_code::kEndOfFileMark:
        // Stored in the personal data file it would end the file's data there,
        // and every later start would fail reading it: never taken into a line.
        break;
      default:
        editor.append(key.code);
        break;
    }
  }
}

std::string inputItem(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace horoskop
