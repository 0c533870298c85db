// The browser's key names and typed text as keys of the key queue.
#include "hosts/web/web_keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace horoskop {
namespace {

struct KeyCase {
  const char* key;
  WebModifiers modifiers;
  WebKeyAction action;
  std::uint8_t code;
  std::uint8_t scanCode;
};

constexpr KeyCase kKeyCases[] = {
    {"a", {}, WebKeyAction::Key, 'a', 0},
    {"A", {}, WebKeyAction::Key, 'A', 0},
    {"\xC3\xBC", {}, WebKeyAction::Key, 0x81, 0},   // ü on a German layout
    {"\xC3\x9F", {}, WebKeyAction::Key, 0xE1, 0},   // ß
    {"\xC3\x84", {}, WebKeyAction::Key, 0x8E, 0},   // Ä
    {"\xC3\xAA", {}, WebKeyAction::Key, 0x88, 0},   // ê, composed from a dead key
    {"@", {true, true}, WebKeyAction::Key, '@', 0},  // AltGr+Q reported as Ctrl+Alt
    {" ", {}, WebKeyAction::Key, ' ', 0},
    {"Enter", {}, WebKeyAction::Key, 13, 0},
    {"Backspace", {}, WebKeyAction::Key, 8, 0},
    {"Escape", {}, WebKeyAction::Key, 27, 0},
    {"Tab", {}, WebKeyAction::Key, 9, 0},
    {"ArrowLeft", {}, WebKeyAction::Key, 0, 0x4B},
    {"Home", {}, WebKeyAction::Key, 0, 0x47},
    {"Delete", {}, WebKeyAction::Key, 0, 0x53},
    {"F1", {}, WebKeyAction::Key, 0, 0x3B},
    {"F12", {}, WebKeyAction::Key, 0, 0x86},
    {"c", {true, false}, WebKeyAction::Key, 3, 0},
    {"L", {true, false}, WebKeyAction::Key, 12, 0},
    {"Pause", {true, false}, WebKeyAction::Break, 0, 0},
    {"Cancel", {true, false}, WebKeyAction::Break, 0, 0},
    {"Pause", {}, WebKeyAction::None, 0, 0},
    {"1", {true, false}, WebKeyAction::None, 0, 0},  // Ctrl+digit belongs to the browser
    {"Dead", {}, WebKeyAction::None, 0, 0},
    {"Shift", {}, WebKeyAction::None, 0, 0},
    {"Unidentified", {}, WebKeyAction::None, 0, 0},
    {"\xE2\x82\xAC", {}, WebKeyAction::None, 0, 0},  // € is not in code page 437
    {"", {}, WebKeyAction::None, 0, 0},
};

TEST(WebKeymap, KeyNamesBecomeCharactersScanCodesOrBreak) {
  for (const auto& c : kKeyCases) {
    SCOPED_TRACE(std::string("key \"") + c.key + "\" ctrl " + std::to_string(c.modifiers.control) + " alt " +
                 std::to_string(c.modifiers.alt));
    const WebKeyDown down = translateWebKeyDown(c.key, c.modifiers);
    EXPECT_EQ(down.action, c.action);
    if (c.action != WebKeyAction::Key) continue;
    EXPECT_EQ(down.key.code, c.code);
    EXPECT_EQ(down.key.scanCode, c.scanCode);
  }
}

TEST(WebKeymap, TypedTextKeepsWhatCodePage437Has) {
  const auto keys = translateWebText("M\xC3\xBCller \xE2\x82\xAC\t\xC3\xA9");
  std::string codes;
  for (const KeyEvent& key : keys) codes += static_cast<char>(key.code);
  EXPECT_EQ(codes, "M\x81ller \x82");  // the euro sign and the tab are dropped
}

}  // namespace
}  // namespace horoskop
