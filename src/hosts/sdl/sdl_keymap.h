// The window's keyboard as keys of the key queue: SDL key events become
// code page 437 characters or PC scan codes, and the host's own hotkeys are
// told apart so that they never reach the queue.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace horoskop {

enum class KeyAction {
  None,              // nothing, or a character that arrives as text input
  Key,               // a key for the queue
  Break,             // Ctrl+Break
  ToggleFullscreen,  // Alt+Enter
  Screenshot,        // Print Screen or F12
};

struct KeyDown {
  KeyAction action = KeyAction::None;
  KeyEvent key{};
};

// A key press. Printable characters come as text input instead, so that the
// keyboard layout, dead keys and input methods apply: they give None here.
KeyDown translateKeyDown(SDL_Keycode keycode, std::uint16_t modifiers);

// The characters of a text input event (UTF-8) that code page 437 has.
std::vector<KeyEvent> translateTextInput(std::string_view utf8);

}  // namespace horoskop
