// The browser's keyboard as keys of the key queue: a keydown event's `key`
// (the character the layout gives, or the name of a special key) becomes a code
// page 437 character or a PC scan code. Text typed on a phone's on-screen
// keyboard, which sends no usable keydown, arrives as input text instead.
#pragma once

#include <string_view>
#include <vector>

#include "platform/host.h"

namespace horoskop {

enum class WebKeyAction {
  None,   // nothing for the program (a modifier, a dead key, a character code page 437 lacks)
  Key,    // a key for the queue
  Break,  // Ctrl+Pause, the Ctrl+Break of the keyboard
};

struct WebKeyDown {
  WebKeyAction action = WebKeyAction::None;
  KeyEvent key{};
};

struct WebModifiers {
  bool control = false;
  bool alt = false;  // AltGr too, when the browser reports it as Ctrl+Alt
};

WebKeyDown translateWebKeyDown(std::string_view key, WebModifiers modifiers);

// The characters of inserted text (UTF-8) that code page 437 has.
std::vector<KeyEvent> translateWebText(std::string_view utf8);

}  // namespace horoskop
