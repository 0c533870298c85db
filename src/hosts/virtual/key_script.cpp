/*
 * Reads a key script in one pass and returns its keys, each stamped with the sum of the pauses
 * before it. Ordinary bytes gather in a run that is converted when an escape, a brace or the end
 * is reached, always ahead of the key that follows, so the typed order holds. A malformed script
 * throws and yields no keys at all.
 */
#include "hosts/virtual/key_script.h"

#include <charconv>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/key_code.h"
#include "platform/scan_code.h"

namespace horoskop {

std::vector<ScriptedKey> parseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  double at = 0;
  auto typeCode = [&](std::uint8_t code) { keys.push_back({at, KeyEvent{code, 0}, false}); };
  std::string plain;  // UTF-8 run waiting for conversion
  // A character can span several UTF-8 bytes while the loop sees one at a time, so conversion
  // waits for the whole run. It must also happen before a pause changes the time, or the run would
  // be stamped too late.
  auto flushPlain = [&] {
    for (char byte : utf8ToCp437(plain)) typeCode(static_cast<std::uint8_t>(byte));
    plain.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '\\') {
      if (i + 1 >= script.size()) throw KeyScriptError("key script ends with a lone backslash");
      flushPlain();
      switch (script[++i]) {
        case 'r': typeCode(key_code::kEnter); break;
        case 'n': typeCode(key_code::kEnter); break;
        case 'e': typeCode(key_code::kEscape); break;
        case 'b': typeCode(key_code::kBackspace); break;
        case 't': typeCode(key_code::kTab); break;
        case '\\': typeCode('\\'); break;
        case '{': typeCode('{'); break;
        default: throw KeyScriptError(std::string("unknown escape \\") + script[i] + " in key script");
      }
    } else if (c == '{') {
      const std::size_t close = script.find('}', i);
      if (close == std::string_view::npos) throw KeyScriptError("unclosed { in key script");
      flushPlain();
      // For {LEFT} at position 0 the brace closes at 5, and the name is the 4 characters from 1.
      const std::string_view name = script.substr(i + 1, close - i - 1);
      i = close;
      if (name == "BREAK") {
        keys.push_back({at, KeyEvent{}, true});
      } else if (name.starts_with("WAIT ")) {
        const std::string number(name.substr(5));
        char* end = nullptr;
        const double seconds = std::strtod(number.c_str(), &end);
        // Refuses a missing number, trailing text and negative values. Writing the test as
        // !(seconds >= 0) also catches NaN, and the upper bound catches infinity.
        if (end == number.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 1e7)
          throw KeyScriptError("bad pause {" + std::string(name) + "} in key script");
        // Pauses add up: a{WAIT 2}b{WAIT 1}c types at 0, 2 and 3 seconds.
        at += seconds;
      } else if (auto scan = scanCodeForName(name)) {
        keys.push_back({at, KeyEvent{0, scanCodeByte(*scan)}, false});
      } else {
        throw KeyScriptError("unknown key {" + std::string(name) + "} in key script");
      }
    } else {
      plain += c;
    }
  }
  flushPlain();
  return keys;
}

}  // namespace horoskop
