// The strokes of the 42 characters of the vector font, and the labels of the
// main screen written in it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform/categories.h"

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

// The two banner lines at the foot of the screen: what the program is, and
// how seriously to take it. Each must end before the next thing to its right.
inline constexpr std::string_view kFirstBannerLine = "HOROSKOP. IHR TAEGLICHER BLICK IN DIE STERNE.";
inline constexpr std::string_view kSecondBannerLine = "ZUR UNTERHALTUNG. ALLE ANGABEN OHNE GEWAEHR.";
inline constexpr int kFirstBannerMaxAdvance = 317;
inline constexpr int kSecondBannerMaxAdvance = 315;

// Labels 1..15: the categories' in their order, then those named by Label.
// The start point is the baseline-left point of the first glyph.
struct LabelPlacement {
  std::string_view text;
  int x = 0;
  int y = 0;
};
inline constexpr LabelPlacement kLabels[] = {
    {kCategoryLabels[0], 8, 396},
    {kCategoryLabels[1], 46, 410},
    {kCategoryLabels[2], 84, 396},
    {kCategoryLabels[3], 128, 410},
    {kCategoryLabels[4], 162, 396},
    {kCategoryLabels[5], 200, 410},
    {kCategoryLabels[6], 238, 396},
    {kCategoryLabels[7], 285, 410},
    {kCategoryLabels[8], 328, 396},
    {kCategoryLabels[9], 362, 410},
    {"TAGESHOROSKOP FUER:", 430, 230},
    {kFirstBannerLine, 8, 470},
    {kSecondBannerLine, 325, 470},
    {"L", 431, 370},
    {"ANWENDERDATEN LOESCHEN", 450, 370},
};
inline constexpr std::size_t kLabelCount = std::size(kLabels);

// The labels after the categories', by name.
enum class Label : std::size_t {
  Title = kCategoryLabels.size(),  // "TAGESHOROSKOP FUER:"
  FirstBanner,
  SecondBanner,
  DeleteKey,   // "L"
  DeleteHint,  // "ANWENDERDATEN LOESCHEN"
};
constexpr std::size_t labelIndex(Label label) { return static_cast<std::size_t>(label); }
static_assert(kLabels[labelIndex(Label::Title)].text == "TAGESHOROSKOP FUER:");
static_assert(kLabels[labelIndex(Label::FirstBanner)].text == kFirstBannerLine);
static_assert(kLabels[labelIndex(Label::SecondBanner)].text == kSecondBannerLine);
static_assert(kLabels[labelIndex(Label::DeleteKey)].text == "L");
static_assert(labelIndex(Label::DeleteHint) + 1 == kLabelCount);

constexpr bool everyLabelCharacterHasAGlyph() {
  for (const LabelPlacement& label : kLabels)
    for (char character : label.text)
      if (glyphIndex(character) == kGlyphCount) return false;
  return true;
}
static_assert(everyLabelCharacterHasAGlyph());

}  // namespace horoskop
