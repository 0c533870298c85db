// The 8x16 glyphs of code page 437, rendered from the VGA outline font when the
// program is built. Row 0 is the top of the cell; bit 7 is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace horoskop {

using Glyph = std::array<std::uint8_t, 16>;
extern const std::array<Glyph, 256> kVgaFont;

}  // namespace horoskop
