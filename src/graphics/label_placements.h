// The 15 labels of the main screen, written in the vector font: the
// categories' under their bars, the title, the banner and the delete hint,
// each with its place on the screen.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "graphics/glyph_table.h"
#include "horoscope/categories.h"

namespace horoskop {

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
