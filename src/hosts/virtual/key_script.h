// The key scripts of the headless runner: UTF-8 text typed as code page 437,
// with escapes for control keys, names of extended keys and pauses.
//   \r Enter  \e Esc  \b Backspace  \t Tab  \\ backslash
//   {LEFT} {RIGHT} {UP} {DOWN} {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {F1}..{F12}
//   {BREAK} Ctrl+Break   {WAIT n} the rest is typed n seconds later
//   \n is Enter too and \{ a brace, so that a literal { can be typed
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace horoskop {

struct ScriptedKey {
  double atSeconds = 0;  // time after the start at which the key is typed
  KeyEvent key{};
  bool isBreak = false;
};

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<ScriptedKey> parseKeyScript(std::string_view script);  // throws KeyScriptError

}  // namespace horoskop
