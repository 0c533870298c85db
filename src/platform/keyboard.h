// Reading the key queue: a single key with or without waiting, and the line
// editor with which the entry form asks for names and dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/key_code.h"
#include "platform/scan_code.h"

namespace horoskop {

class Keyboard {
 public:
  static constexpr std::size_t kLineCapacity = 255;

  explicit Keyboard(GraphicsScreen& screen) : screen_(screen) {}

  // Waits for a key; a character key gives its character, an extended key the
  // character with code 0.
  char waitKey();
  // Empty when no key is waiting; an extended key gives code 0 and its scan code.
  std::string pollKey();
  // Prints the prompt, lets the user edit one line and returns its input item.
  std::string promptLine(std::string_view prompt);

 private:
  KeyEvent nextKey();  // waits, showing the screen meanwhile
  GraphicsScreen& screen_;
};

// The input item of an edited line: leading blanks, tabs and line feeds
// skipped; a quoted text up to the next quote; otherwise the text up to the
// first comma, trailing blanks kept.
std::string inputItem(std::string_view line);

}  // namespace horoskop
