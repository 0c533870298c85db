/*
 * Maps each decoded code point to at most one key, keeping the text's order.
 */
#include "platform/typed_text.h"

#include "platform/cp437.h"

namespace horoskop {

std::vector<KeyEvent> keysFromTypedText(std::string_view utf8) {
  std::vector<KeyEvent> keys;
  for (const char32_t codePoint : decodeUtf8(utf8)) {
    const std::optional<std::uint8_t> code = unicodeToCp437(codePoint);
    // ü becomes key 0x81, while a carriage return (13) yields nothing.
    if (code && *code >= 0x20) keys.push_back(KeyEvent{*code, 0});
  }
  return keys;
}

}  // namespace horoskop
