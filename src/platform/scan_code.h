// The PC scan codes of the extended keys (those that reach the key queue as
// code 0 and a scan code), with the names the key scripts give them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace horoskop {

enum class ScanCode : std::uint8_t {
  F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44,
  Home = 0x47, Up = 0x48, PageUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F, Down = 0x50, PageDown = 0x51,
  Insert = 0x52, Delete = 0x53, F11 = 0x85, F12 = 0x86,
};

constexpr std::uint8_t scanCodeByte(ScanCode code) { return static_cast<std::uint8_t>(code); }

struct NamedScanCode {
  std::string_view name;
  ScanCode code = ScanCode::F1;
};

constexpr std::array kNamedScanCodes = std::to_array<NamedScanCode>({
    {"LEFT", ScanCode::Left}, {"RIGHT", ScanCode::Right},   {"UP", ScanCode::Up},       {"DOWN", ScanCode::Down},
    {"HOME", ScanCode::Home}, {"END", ScanCode::End},       {"PGUP", ScanCode::PageUp}, {"PGDN", ScanCode::PageDown},
    {"INS", ScanCode::Insert}, {"DEL", ScanCode::Delete},   {"F1", ScanCode::F1},       {"F2", ScanCode::F2},
    {"F3", ScanCode::F3},     {"F4", ScanCode::F4},         {"F5", ScanCode::F5},       {"F6", ScanCode::F6},
    {"F7", ScanCode::F7},     {"F8", ScanCode::F8},         {"F9", ScanCode::F9},       {"F10", ScanCode::F10},
    {"F11", ScanCode::F11},   {"F12", ScanCode::F12},
});

// The scan code of an extended key's name ("LEFT" -> 4Bh), if it has one.
constexpr std::optional<ScanCode> scanCodeForName(std::string_view name) {
  for (const auto& key : kNamedScanCodes)
    if (key.name == name) return key.code;
  return std::nullopt;
}

}  // namespace horoskop
