/*
 * Turns a keydown into at most one key or a break request, and inserted text into a list of keys.
 * A keydown is tried as the break key, then as a named key, and last as a single character.
 * Without a Ctrl code, that character takes the same path as inserted text, so both follow the
 * same rules.
 */
#include "hosts/web/web_keymap.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/key_code.h"
#include "platform/scan_code.h"
#include "platform/typed_text.h"

namespace horoskop {
namespace {

struct NamedKey {
  std::string_view name;  // the browser's name of the key
  ScanCode scanCode = ScanCode::F1;
};

constexpr std::array kExtendedKeys = std::to_array<NamedKey>({
    {"ArrowLeft", ScanCode::Left}, {"ArrowRight", ScanCode::Right}, {"ArrowUp", ScanCode::Up},
    {"ArrowDown", ScanCode::Down}, {"Home", ScanCode::Home},        {"End", ScanCode::End},
    {"PageUp", ScanCode::PageUp},  {"PageDown", ScanCode::PageDown}, {"Insert", ScanCode::Insert},
    {"Delete", ScanCode::Delete},  {"F1", ScanCode::F1},            {"F2", ScanCode::F2},
    {"F3", ScanCode::F3},          {"F4", ScanCode::F4},            {"F5", ScanCode::F5},
    {"F6", ScanCode::F6},          {"F7", ScanCode::F7},            {"F8", ScanCode::F8},
    {"F9", ScanCode::F9},          {"F10", ScanCode::F10},          {"F11", ScanCode::F11},
    {"F12", ScanCode::F12},
});

struct ControlKey {
  std::string_view name;
  std::uint8_t code = 0;
};

constexpr std::array kControlKeys = std::to_array<ControlKey>({
    {"Enter", key_code::kEnter},
    {"Backspace", key_code::kBackspace},
    {"Escape", key_code::kEscape},
    {"Tab", key_code::kTab},
});

// Characters carry scan code 0; extended keys are the reverse, with character code 0 and the scan
// code set.
WebKeyDown character(std::uint8_t code) { return {WebKeyAction::Key, KeyEvent{code, 0}}; }

}  // namespace

WebKeyDown translateWebKeyDown(std::string_view key, WebModifiers modifiers) {
  // Ctrl+Pause is reported as "Pause", or as "Cancel" where the system turns
  // it into the Break key.
  if ((key == "Pause" && modifiers.control) || key == "Cancel") return {WebKeyAction::Break, {}};
  // Modifiers are not looked at for named keys, so Ctrl+Enter gives the same as Enter. Pause
  // without Ctrl matches neither table and yields no key, its name being longer than one
  // character.
  for (const auto& control : kControlKeys)
    if (key == control.name) return character(control.code);
  for (const auto& extended : kExtendedKeys)
    if (key == extended.name) return {WebKeyAction::Key, KeyEvent{0, scanCodeByte(extended.scanCode)}};
  const std::u32string codePoints = decodeUtf8(key);
  if (codePoints.size() != 1) return {};  // a named key the program does not know ("Shift", "Dead", ...)
  const char32_t codePoint = codePoints.front();
  // Ctrl with Alt is left out because AltGr can arrive that way: an @ typed with it must stay a
  // character.
  if (modifiers.control && !modifiers.alt) {
    // Letters become control codes 1 to 26: for Ctrl+C, 'c' - 'a' + 1 = 3. Capitals give the same
    // codes, so Shift and Caps Lock make no difference.
    if (codePoint >= U'a' && codePoint <= U'z') return character(static_cast<std::uint8_t>(codePoint - U'a' + 1));
    if (codePoint >= U'A' && codePoint <= U'Z') return character(static_cast<std::uint8_t>(codePoint - U'A' + 1));
    return {};  // other Ctrl combinations belong to the browser
  }
  const std::vector<KeyEvent> typed = translateWebText(key);
  // The one character may have no key, and front() needs a list that is not empty.
  if (typed.empty()) return {};
  return {WebKeyAction::Key, typed.front()};
}

std::vector<KeyEvent> translateWebText(std::string_view utf8) { return keysFromTypedText(utf8); }

}  // namespace horoskop
