#include "hosts/web_keymap.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace horoskop {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scanCode;
};

constexpr std::array kExtendedKeys = std::to_array<NamedKey>({
    {"ArrowLeft", 0x4B}, {"ArrowRight", 0x4D}, {"ArrowUp", 0x48}, {"ArrowDown", 0x50}, {"Home", 0x47},
    {"End", 0x4F},       {"PageUp", 0x49},     {"PageDown", 0x51}, {"Insert", 0x52},   {"Delete", 0x53},
    {"F1", 0x3B},        {"F2", 0x3C},         {"F3", 0x3D},       {"F4", 0x3E},       {"F5", 0x3F},
    {"F6", 0x40},        {"F7", 0x41},         {"F8", 0x42},       {"F9", 0x43},       {"F10", 0x44},
    {"F11", 0x85},       {"F12", 0x86},
});

struct ControlKey {
  std::string_view name;
  std::uint8_t code;
};

constexpr std::array kControlKeys = std::to_array<ControlKey>({
    {"Enter", 13}, {"Backspace", 8}, {"Escape", 27}, {"Tab", 9},
});

WebKeyDown character(std::uint8_t code) { return {WebKeyAction::Key, KeyEvent{code, 0}}; }

}  // namespace

WebKeyDown translateWebKeyDown(std::string_view key, WebModifiers modifiers) {
  // Ctrl+Pause is reported as "Pause", or as "Cancel" where the system turns
  // it into the Break key.
  if ((key == "Pause" && modifiers.control) || key == "Cancel") return {WebKeyAction::Break, {}};
  for (const auto& control : kControlKeys)
    if (key == control.name) return character(control.code);
  for (const auto& extended : kExtendedKeys)
    if (key == extended.name) return {WebKeyAction::Key, KeyEvent{0, extended.scanCode}};
  const std::u32string codePoints = decodeUtf8(key);
  if (codePoints.size() != 1) return {};  // a named key the program does not know ("Shift", "Dead", ...)
  const char32_t codePoint = codePoints.front();
  if (modifiers.control && !modifiers.alt) {
    if (codePoint >= U'a' && codePoint <= U'z') return character(static_cast<std::uint8_t>(codePoint - U'a' + 1));
    if (codePoint >= U'A' && codePoint <= U'Z') return character(static_cast<std::uint8_t>(codePoint - U'A' + 1));
    return {};  // other Ctrl combinations belong to the browser
  }
  const std::vector<KeyEvent> typed = translateWebText(key);
  if (typed.empty()) return {};
  return {WebKeyAction::Key, typed.front()};
}

std::vector<KeyEvent> translateWebText(std::string_view utf8) {
  std::vector<KeyEvent> keys;
  for (const char32_t codePoint : decodeUtf8(utf8)) {
    const std::optional<std::uint8_t> code = unicodeToCp437(codePoint);
    // Control codes come from key presses only; code 0 would read as an extended key.
    if (code && *code >= 0x20) keys.push_back(KeyEvent{*code, 0});
  }
  return keys;
}

}  // namespace horoskop
