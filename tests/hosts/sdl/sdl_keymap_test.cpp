/*
 * Checks the two routes by which SDL keyboard input becomes key events. translateKeyDown handles
 * presses that bring no text, such as Enter, arrows and Ctrl with a letter, and the hotkeys;
 * translateTextInput converts the UTF-8 text that SDL delivers separately. A press that also
 * brings text has to give KeyAction::None on the first route, or its character would arrive twice.
 */
#include "hosts/sdl/sdl_keymap.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

constexpr std::uint16_t kNone = KMOD_NONE;

struct KeyDownCase {
  const char* name;
  SDL_Keycode keycode;
  std::uint16_t modifiers;
  KeyAction action;
  // Zero for keys without a character, which are then told apart by scanCode; a key with a
  // character has scanCode 0 instead.
  std::uint8_t code;
  std::uint8_t scanCode;
};

// The modifiers decide between the routes. Keypad 4 is Left (0x4B) with NumLock off, but text with
// it on. Ctrl turns a letter into its place in the alphabet, so C gives 3 even with Shift held,
// while Ctrl together with Alt counts as AltGr and leaves the key to text input. F1 to F10 run
// from 0x3B to 0x44, but F11 does not follow on: it is 0x85.
constexpr KeyDownCase kKeyDownCases[] = {
    {"Enter", SDLK_RETURN, kNone, KeyAction::Key, 13, 0},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, KeyAction::Key, 13, 0},
    {"Backspace", SDLK_BACKSPACE, kNone, KeyAction::Key, 8, 0},
    {"Esc", SDLK_ESCAPE, kNone, KeyAction::Key, 27, 0},
    {"Tab", SDLK_TAB, kNone, KeyAction::Key, 9, 0},
    {"Left", SDLK_LEFT, kNone, KeyAction::Key, 0, 0x4B},
    {"Right", SDLK_RIGHT, kNone, KeyAction::Key, 0, 0x4D},
    {"Up", SDLK_UP, kNone, KeyAction::Key, 0, 0x48},
    {"Down", SDLK_DOWN, kNone, KeyAction::Key, 0, 0x50},
    {"Home", SDLK_HOME, kNone, KeyAction::Key, 0, 0x47},
    {"End", SDLK_END, kNone, KeyAction::Key, 0, 0x4F},
    {"PgUp", SDLK_PAGEUP, kNone, KeyAction::Key, 0, 0x49},
    {"PgDn", SDLK_PAGEDOWN, kNone, KeyAction::Key, 0, 0x51},
    {"Ins", SDLK_INSERT, kNone, KeyAction::Key, 0, 0x52},
    {"Del", SDLK_DELETE, kNone, KeyAction::Key, 0, 0x53},
    {"F1", SDLK_F1, kNone, KeyAction::Key, 0, 0x3B},
    {"F10", SDLK_F10, kNone, KeyAction::Key, 0, 0x44},
    {"F11", SDLK_F11, kNone, KeyAction::Key, 0, 0x85},
    {"Shift+Left", SDLK_LEFT, KMOD_LSHIFT, KeyAction::Key, 0, 0x4B},
    {"keypad 4, NumLock off", SDLK_KP_4, kNone, KeyAction::Key, 0, 0x4B},
    {"keypad 1, NumLock off", SDLK_KP_1, kNone, KeyAction::Key, 0, 0x4F},
    {"keypad 9, NumLock off", SDLK_KP_9, kNone, KeyAction::Key, 0, 0x49},
    {"keypad 0, NumLock off", SDLK_KP_0, kNone, KeyAction::Key, 0, 0x52},
    {"keypad point, NumLock off", SDLK_KP_PERIOD, kNone, KeyAction::Key, 0, 0x53},
    {"keypad 4, NumLock on: text", SDLK_KP_4, KMOD_NUM, KeyAction::None, 0, 0},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, KeyAction::Key, 1, 0},
    {"Ctrl+Z", SDLK_z, KMOD_RCTRL, KeyAction::Key, 26, 0},
    {"Ctrl+Shift+C", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Key, 3, 0},
    {"Ctrl+Alt+Q (AltGr): text", SDLK_q, KMOD_LCTRL | KMOD_RALT, KeyAction::None, 0, 0},
    {"AltGr+Q: text", SDLK_q, KMOD_MODE, KeyAction::None, 0, 0},
    {"plain letter: text", SDLK_a, kNone, KeyAction::None, 0, 0},
    {"Shift+letter: text", SDLK_a, KMOD_LSHIFT, KeyAction::None, 0, 0},
    {"digit: text", SDLK_1, kNone, KeyAction::None, 0, 0},
    {"space: text", SDLK_SPACE, kNone, KeyAction::None, 0, 0},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, KeyAction::None, 0, 0},
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, KeyAction::ToggleFullscreen, 0, 0},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, KeyAction::ToggleFullscreen, 0, 0},
    {"Print Screen", SDLK_PRINTSCREEN, kNone, KeyAction::Screenshot, 0, 0},
    {"F12, which desktops leave to the window", SDLK_F12, kNone, KeyAction::Screenshot, 0, 0},
    {"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, KeyAction::Break, 0, 0},
    {"Break", SDLK_CANCEL, KMOD_LCTRL, KeyAction::Break, 0, 0},
    {"Pause alone", SDLK_PAUSE, kNone, KeyAction::None, 0, 0},
};

TEST(SdlKeymap, KeyPressesBecomeCharacterCodesScanCodesOrHotkeys) {
  for (const auto& c : kKeyDownCases) {
    SCOPED_TRACE(c.name);
    const KeyDown down = translateKeyDown(c.keycode, c.modifiers);
    EXPECT_EQ(down.action, c.action);
    // Compared for KeyAction::None and the hotkeys too, so those must leave both numbers at zero.
    EXPECT_EQ(down.key.code, c.code);
    EXPECT_EQ(down.key.scanCode, c.scanCode);
  }
}

std::string codes(const std::vector<KeyEvent>& keys) {
  std::string text;
  for (const KeyEvent& key : keys) {
    // Text never carries a scan code. This has to be an EXPECT: a failing ASSERT returns without a
    // value, which does not compile in a function that returns a string.
    EXPECT_EQ(key.scanCode, 0);
    text.push_back(static_cast<char>(key.code));
  }
  return text;
}

TEST(SdlKeymap, TextInputBecomesCodePage437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  // A character that cannot be converted is dropped alone and its neighbours stay, so "a€b" gives
  // "ab". That literal is split before the b because b is a hexadecimal digit and would otherwise
  // be read as part of the \xac escape.
  const Case kCases[] = {
      {"m\xc3\xbcller", "m\x81ller"},                        // müller
      {"\xc3\x9f", "\xe1"},                                  // ß
      {"\xc3\xa4\xc3\xb6\xc3\xbc", "\x84\x94\x81"},          // äöü
      {"\xc3\x84\xc3\x96\xc3\x9c", "\x8e\x99\x9a"},          // ÄÖÜ
      {"\xc3\xa9", "\x82"},                                  // é, typed with a dead key
      {"A z@", "A z@"},
      {"\xe2\x82\xac", ""},                                  // € is not in code page 437
      {"a\xe2\x82\xac" "b", "ab"},
      {"\x01", ""},                                          // control codes only from key presses
      {"\xff", ""},                                          // not UTF-8
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(codes(translateTextInput(c.utf8)), c.cp437);
  }
}

}  // namespace
}  // namespace horoskop
