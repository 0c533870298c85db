// The input item of an edited line. First inputItem on the bytes as a line:
// the item is a part of the line that a quote or a comma ends as described.
// Then the same bytes typed as keys into promptLine at a cursor position taken
// from the first two bytes (a zero byte and the one after it are an extended
// key): nothing typed may be an error, the line comes back as an input item of
// at most 255 characters, and the cursor ends in column 1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"

namespace {

using namespace horoskop;

void checkItemOfLine(std::string_view line) {
  const std::string item = inputItem(line);
  fuzz::require(item.size() <= line.size(), "the item is longer than the line");
  const std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) {
    fuzz::require(item.empty(), "an item from blanks only");
    return;
  }
  const std::string_view rest = line.substr(start);
  if (rest.front() == '"') {
    fuzz::require(rest.substr(1, item.size()) == item, "a quoted item is not what follows the quote");
    fuzz::require(item.find('"') == std::string::npos, "a quoted item holds a quote");
    const std::size_t after = 1 + item.size();
    fuzz::require(after == rest.size() || rest[after] == '"', "a quoted item ends before its quote");
    return;
  }
  fuzz::require(rest.substr(0, item.size()) == item, "the item is not the front of the line");
  fuzz::require(item.find(',') == std::string::npos, "an item holds a comma");
  fuzz::require(item.size() == rest.size() || rest[item.size()] == ',', "the item ends before a comma");
}

std::vector<ScriptedKey> keysOf(std::string_view bytes) {
  std::vector<ScriptedKey> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ScriptedKey key;
    key.key.code = static_cast<std::uint8_t>(bytes[i]);
    if (key.key.code == 0 && i + 1 < bytes.size()) key.key.scanCode = static_cast<std::uint8_t>(bytes[++i]);
    keys.push_back(key);
  }
  ScriptedKey enter;
  enter.key.code = key_code::kEnter;
  keys.push_back(enter);
  return keys;
}

void checkPromptLine(std::uint8_t rowByte, std::uint8_t columnByte, std::string_view typed) {
  VirtualHost host;
  GraphicsScreen screen(host);
  Keyboard keyboard(screen);
  screen.setMode(ScreenMode::Graphics);
  screen.locate(1 + rowByte % GraphicsScreen::kTextRows, 1 + columnByte % GraphicsScreen::kTextColumns);
  host.typeKeys(keysOf(typed));
  try {
    const std::string item = keyboard.promptLine("Vorname: ");
    fuzz::require(item.size() <= Keyboard::kLineCapacity, "the item is longer than the line buffer");
    fuzz::require(screen.cursorColumn() == 1, "the line did not end in column 1");
  } catch (const FatalError&) {
    fuzz::ScratchDirectory::fail("typing a line was a fatal error");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  checkItemOfLine(bytes);
  if (size >= 2) checkPromptLine(data[0], data[1], bytes.substr(2));
  return 0;
}
