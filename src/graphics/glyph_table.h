// The strokes of the 42 characters of the vector font, as drawing macros.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace horoskop {

// Strokes start on the baseline at the glyph's start point and end on the
// baseline at the next glyph's start point; one unit is one pixel at scale 4.
struct GlyphStrokes {
  char character = 0;
  std::string_view strokes;
};

inline constexpr GlyphStrokes kGlyphTable[] = {
    {'A', "br1u4e2f2d2l4r4d2br2"},
    {'B', "br1u6r3f1d1G1l2br2F1d1g1l3br6"},
    {'C', "br5BU5H1L2G1D4F1R2E1BF1BR1"},
    {'D', "BR1U6R3F1D4G1L3BR6"},
    {'E', "BR1U6R4BD3BL2L2D3R4BR2"},
    {'F', "BR1U6R4BD3BL2L2BD3BR6"},
    {'G', "br5BU5H1L2G1D4F1R2E1U1L1BD2BR3"},
    {'H', "BR1U6BD3R4BU3D6BR2"},
    {'I', "BR1R1U6L1R2L1D6R1BR2"},
    {'J', "BR5BU6D5G1L2H1BD1BR6"},
    {'K', "BR1U6BR4G3F3BR2"},
    {'L', "BR1U6BD6R4BR2"},
    {'M', "BR1U6F3E3D6BR2"},
    {'N', "BR1U6F6U6BD6BR2"},
    {'O', "br5BU5H1L2G1D4F1R2E1U4BD5BR2"},
    {'P', "BR1U6R4F1D1G1L2BD3BR5"},
    {'Q', "br5BU5H1L2G1D4F1R2E1U4BD4H1F2BR2"},
    {'R', "BR1U6R3F1D1G1L2F3BR2"},
    {'S', "BR5BU5H1L2G1D1F1R2F1D1G1L2H1BD1BR6"},
    {'T', "BR1BU6R4L2D6BR4"},
    {'U', "BR1BU6D5F1R2E1U5BD6BR2"},
    {'V', "BR1BU6D4F2E2U4BD6BR2"},
    {'W', "BR1BU6D6E2F2U6BD6BR2"},
    {'X', "BR1E6BL6F6BR2"},
    {'Y', "BR1BU6F2E2BG2D4BR4"},
    {'Z', "BR1BU6R6G6R6BR2"},
    {'1', "BR1BU5E1D6L1R2BR2"},
    {'2', "BR1BU5E1R2F1D1G4R4BR2"},
    {'3', "BR1BU6R4G2F2D1G1L2H1BD1BR6"},
    {'4', "BR4U6G3R4BD3BR2"},
    {'5', "BR1BU1F1R2E1U1H1L3U3R4BD6BR2"},
    {'6', "BR3BU6L1G1D4F1R2E1U1H1L2G1BD2BR6"},
    {'7', "BR1BU6R4G3D3BR4"},
    {'8', "BR1BU1U1E1R2E1U1H1L2G1D1F1R2F1D1G1L2H1BD1BR6"},
    {'9', "BR5BU4G1L2H1U1E1R2F1D4G1L1BR4"},
    {'0', "br5BU5H1L2G1D4F1R2E1U4BD5BR2"},
    {' ', "br7"},
    {'.', "br2L1U1R1D1BR2"},
    {',', "br2L1U1R1D2G1BE1BU1BR2"},
    {':', "br2L1U1R1D1BU4L1U1R1D1BD4BR2"},
    {';', "br2L1U1R1D2G1BE1BU5L1U1R1D1BD4BR2"},
    {'?', "br1BU5E1R2F1D1H1L1D1BD2R1BR3"},
};
inline constexpr std::size_t kGlyphCount = std::size(kGlyphTable);

// Where a character's glyph macro sits in the font; kGlyphCount if it has none.
constexpr std::size_t glyphIndex(char character) {
  for (std::size_t i = 0; i < kGlyphCount; ++i)
    if (kGlyphTable[i].character == character) return i;
  return kGlyphCount;
}

}  // namespace horoskop
