// The text console of the start (mode 0): 80 x 25 character cells with a
// cursor. The host writes what lands on it to the terminal.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host.h"
#include "platform/text_cursor.h"

namespace horoskop {

class TextConsole final : public TextGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = TextCursor::kColumns;

  explicit TextConsole(Console& host) : TextGrid(kRows), host_(host) {}

  void reset();  // colours 7 on 0, cursor at row 1, column 1
  // A foreground 0..31 and a background 0..15 (else error 5), of which only
  // the low three bits count; a colour not given stays.
  void setColours(std::optional<int> foreground, std::optional<int> background) override;
  void clear() override;
  int foreground() const { return foreground_; }
  int background() const { return background_; }

 private:
  void writeRun(int row, int column, std::string_view bytes) override;
  void rowAdvanced(bool scrolled) override;

  Console& host_;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace horoskop
