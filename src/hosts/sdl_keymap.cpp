/*
 * Turns SDL's key presses and text input into the program's key events, which carry either a
 * character code or, with code 0, a scan code. The two functions divide the keyboard between them:
 * translateKeyDown() answers for host commands, control keys, navigation and function keys, and
 * Ctrl with a letter. For other presses it returns an empty KeyDown, and the characters they
 * produce come through translateTextInput().
 */
#include "hosts/sdl_keymap.h"

#include <array>

#include "platform/cp437.h"

namespace horoskop {
namespace {

struct ExtendedKey {
  SDL_Keycode keycode;
  std::uint8_t scanCode;
};

// F11 and F12 do not continue the run that ends with F10 at 0x44, so the codes cannot be computed
// from the key's number.
constexpr std::array kExtendedKeys = std::to_array<ExtendedKey>({
    {SDLK_LEFT, 0x4B},     {SDLK_RIGHT, 0x4D},  {SDLK_UP, 0x48},    {SDLK_DOWN, 0x50},   {SDLK_HOME, 0x47},
    {SDLK_END, 0x4F},      {SDLK_PAGEUP, 0x49}, {SDLK_PAGEDOWN, 0x51}, {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53},
    {SDLK_F1, 0x3B},       {SDLK_F2, 0x3C},     {SDLK_F3, 0x3D},    {SDLK_F4, 0x3E},     {SDLK_F5, 0x3F},
    {SDLK_F6, 0x40},       {SDLK_F7, 0x41},     {SDLK_F8, 0x42},    {SDLK_F9, 0x43},     {SDLK_F10, 0x44},
    {SDLK_F11, 0x85},      {SDLK_F12, 0x86},
});

// The keypad's navigation keys, in effect while NumLock is off; with NumLock on
// their digits arrive as text input.
constexpr std::array kKeypadKeys = std::to_array<ExtendedKey>({
    {SDLK_KP_4, 0x4B}, {SDLK_KP_6, 0x4D}, {SDLK_KP_8, 0x48}, {SDLK_KP_2, 0x50},      {SDLK_KP_7, 0x47},
    {SDLK_KP_1, 0x4F}, {SDLK_KP_9, 0x49}, {SDLK_KP_3, 0x51}, {SDLK_KP_0, 0x52}, {SDLK_KP_PERIOD, 0x53},
});

struct ControlKey {
  SDL_Keycode keycode;
  std::uint8_t code;
};

constexpr std::array kControlKeys = std::to_array<ControlKey>({
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8}, {SDLK_ESCAPE, 27}, {SDLK_TAB, 9},
});

// Gives a pointer into the table, or null when the key is not in it. The cast on the null gives
// both returns one type, which the deduced return type needs.
template <typename Table>
const auto* find(const Table& table, SDL_Keycode keycode) {
  for (const auto& entry : table)
    if (entry.keycode == keycode) return &entry;
  return static_cast<decltype(&table[0])>(nullptr);
}

KeyDown character(std::uint8_t code) { return {KeyAction::Key, KeyEvent{code, 0}}; }
KeyDown extended(std::uint8_t scanCode) { return {KeyAction::Key, KeyEvent{0, scanCode}}; }

}  // namespace

KeyDown translateKeyDown(SDL_Keycode keycode, std::uint16_t modifiers) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  // AltGr counts as Alt: on some systems it is reported as Ctrl+Alt, and its
  // characters (@, \, {) must stay text.
  const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
  const bool isEnter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;

  // Must come before the table lookup, which would turn Alt+Enter into a plain 13.
  if (isEnter && (modifiers & KMOD_ALT)) return {KeyAction::ToggleFullscreen, {}};
  if (keycode == SDLK_PRINTSCREEN) return {KeyAction::Screenshot, {}};
  if ((keycode == SDLK_PAUSE && control) || keycode == SDLK_CANCEL) return {KeyAction::Break, {}};

  if (const auto* key = find(kControlKeys, keycode)) return character(key->code);
  if (const auto* key = find(kExtendedKeys, keycode)) return extended(key->scanCode);
  if (const auto* key = find(kKeypadKeys, keycode)) {
    // The digit comes as text, so a scan code here would make two events of one press.
    if (modifiers & KMOD_NUM) return {};
    return extended(key->scanCode);
  }
  // The letter keycodes are consecutive, which gives the classic control codes: Ctrl+C is 'c' -
  // 'a' + 1 = 3.
  if (control && !alt && keycode >= SDLK_a && keycode <= SDLK_z)
    return character(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
  return {};
}

std::vector<KeyEvent> translateTextInput(std::string_view utf8) {
  std::vector<KeyEvent> keys;
  // One input may hold several characters; those without a place in code page 437 are dropped.
  for (const char32_t codePoint : decodeUtf8(utf8)) {
    const std::optional<std::uint8_t> code = unicodeToCp437(codePoint);
    // Control codes come from key presses only; code 0 would read as an extended key.
    if (code && *code >= 0x20) keys.push_back(KeyEvent{*code, 0});
  }
  return keys;
}

}  // namespace horoskop
