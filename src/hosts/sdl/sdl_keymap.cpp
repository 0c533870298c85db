/*
 * Decides what one SDL key press means. translateKeyDown tests the host's hotkeys first, then
 * looks the keycode up in the tables of control characters, extended keys and keypad keys, and
 * last turns Ctrl with a letter into a code from 1 to 26. What is left gives None, and printable
 * characters take the other way in, through translateTextInput. Nothing is remembered between
 * calls, so the order of the tests alone settles a key that fits several.
 */
#include "hosts/sdl/sdl_keymap.h"

#include <array>

#include "platform/key_code.h"
#include "platform/scan_code.h"
#include "platform/typed_text.h"

namespace horoskop {
namespace {

struct ExtendedKey {
  SDL_Keycode keycode = SDLK_UNKNOWN;
  ScanCode scanCode = ScanCode::F1;
};

constexpr std::array kExtendedKeys = std::to_array<ExtendedKey>({
    {SDLK_LEFT, ScanCode::Left},     {SDLK_RIGHT, ScanCode::Right},     {SDLK_UP, ScanCode::Up},
    {SDLK_DOWN, ScanCode::Down},     {SDLK_HOME, ScanCode::Home},       {SDLK_END, ScanCode::End},
    {SDLK_PAGEUP, ScanCode::PageUp}, {SDLK_PAGEDOWN, ScanCode::PageDown}, {SDLK_INSERT, ScanCode::Insert},
    {SDLK_DELETE, ScanCode::Delete}, {SDLK_F1, ScanCode::F1},           {SDLK_F2, ScanCode::F2},
    {SDLK_F3, ScanCode::F3},         {SDLK_F4, ScanCode::F4},           {SDLK_F5, ScanCode::F5},
    {SDLK_F6, ScanCode::F6},         {SDLK_F7, ScanCode::F7},           {SDLK_F8, ScanCode::F8},
    {SDLK_F9, ScanCode::F9},         {SDLK_F10, ScanCode::F10},         {SDLK_F11, ScanCode::F11},
});

// The keypad's navigation keys, in effect while NumLock is off; with NumLock on
// their digits arrive as text input.
constexpr std::array kKeypadKeys = std::to_array<ExtendedKey>({
    {SDLK_KP_4, ScanCode::Left}, {SDLK_KP_6, ScanCode::Right},  {SDLK_KP_8, ScanCode::Up},
    {SDLK_KP_2, ScanCode::Down}, {SDLK_KP_7, ScanCode::Home},   {SDLK_KP_1, ScanCode::End},
    {SDLK_KP_9, ScanCode::PageUp}, {SDLK_KP_3, ScanCode::PageDown}, {SDLK_KP_0, ScanCode::Insert},
    {SDLK_KP_PERIOD, ScanCode::Delete},
});

struct ControlKey {
  SDL_Keycode keycode = SDLK_UNKNOWN;
  std::uint8_t code = 0;
};

constexpr std::array kControlKeys = std::to_array<ControlKey>({
    {SDLK_RETURN, key_code::kEnter},
    {SDLK_KP_ENTER, key_code::kEnter},
    {SDLK_BACKSPACE, key_code::kBackspace},
    {SDLK_ESCAPE, key_code::kEscape},
    {SDLK_TAB, key_code::kTab},
});

template <typename Table>
const auto* find(const Table& table, SDL_Keycode keycode) {
  for (const auto& entry : table)
    if (entry.keycode == keycode) return &entry;
  // The cast gives both returns the same pointer type, which the deduced return type requires; a
  // bare nullptr would not compile.
  return static_cast<decltype(&table[0])>(nullptr);
}

// A key event carries either a character code or a scan code; the field that does not apply stays
// 0.
KeyDown character(std::uint8_t code) { return {KeyAction::Key, KeyEvent{code, 0}}; }
KeyDown extended(ScanCode scanCode) { return {KeyAction::Key, KeyEvent{0, scanCodeByte(scanCode)}}; }

}  // namespace

KeyDown translateKeyDown(SDL_Keycode keycode, std::uint16_t modifiers) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  // AltGr counts as Alt: on some systems it is reported as Ctrl+Alt, and its
  // characters (@, \, {) must stay text.
  const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
  const bool isEnter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;

  // Must come before the table lookup, which would queue Alt+Enter as a plain Enter. KMOD_MODE is
  // left out here, so AltGr reported that way does not switch the mode.
  if (isEnter && (modifiers & KMOD_ALT)) return {KeyAction::ToggleFullscreen, {}};
  // Most desktops take Print Screen for themselves; F12 is left to the window.
  if (keycode == SDLK_PRINTSCREEN || keycode == SDLK_F12) return {KeyAction::Screenshot, {}};
  if ((keycode == SDLK_PAUSE && control) || keycode == SDLK_CANCEL) return {KeyAction::Break, {}};

  if (const auto* key = find(kControlKeys, keycode)) return character(key->code);
  if (const auto* key = find(kExtendedKeys, keycode)) return extended(key->scanCode);
  if (const auto* key = find(kKeypadKeys, keycode)) {
    if (modifiers & KMOD_NUM) return {};
    return extended(key->scanCode);
  }
  // Ctrl+Q gives 16 + 1 = 17. With Alt also down the press may be AltGr, so it gives None and its
  // character can arrive as text.
  if (control && !alt && keycode >= SDLK_a && keycode <= SDLK_z)
    return character(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
  return {};
}

std::vector<KeyEvent> translateTextInput(std::string_view utf8) { return keysFromTypedText(utf8); }

}  // namespace horoskop
