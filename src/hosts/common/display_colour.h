// The colour a display shows for a 6-bit palette value, for the window, the
// web page and the picture files written from the screen.
#pragma once

#include <cstdint>

namespace horoskop {

// The display colour (0..255 per component) of a 6-bit palette value.
struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

constexpr Rgb paletteColour(std::uint8_t value) {
  // Bits 5..0: secondary red, green, blue, then primary red, green, blue.
  auto component = [value](int primaryBit, int secondaryBit) {
    return static_cast<std::uint8_t>(((value >> primaryBit) & 1) * 170 + ((value >> secondaryBit) & 1) * 85);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

}  // namespace horoskop
