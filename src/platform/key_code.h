// The character codes of the control keys that the keyboard readers act on
// and that the hosts deliver for Enter, Backspace, Tab and Esc.
#pragma once

#include <cstdint>

namespace horoskop::key_code {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEndOfFileMark = 26;  // Ctrl+Z
constexpr std::uint8_t kEscape = 27;

}  // namespace horoskop::key_code
