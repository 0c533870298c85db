// Text that a keyboard typed, as keys of the key queue: every character that
// code page 437 has becomes its character key.
#pragma once

#include <string_view>
#include <vector>

#include "platform/host.h"

namespace horoskop {

// The keys of UTF-8 text; characters outside code page 437 and control codes
// are left out (control codes come from key presses, and code 0 would read as
// an extended key).
std::vector<KeyEvent> keysFromTypedText(std::string_view utf8);

}  // namespace horoskop
