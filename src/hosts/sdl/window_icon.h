// The application icon, built into the program for the window's title bar and
// task switcher: the bytes of its PNG file.
#pragma once

#include <cstdint>
#include <span>

namespace horoskop {

std::span<const std::uint8_t> windowIconPng();

}  // namespace horoskop
