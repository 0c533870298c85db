#include "graphics/bar_chart.h"

#include <cstddef>
#include <cstdint>

namespace horoskop {
namespace {

// One bar per category: the head places it and draws the outline up to the
// value, the tail fills it. The marker line crosses its column box.
struct BarMacro {
  std::string_view head;
  std::string_view tail;
  int x = 0;
  int markerEndX = 0;
};
constexpr PerCategory<BarMacro> kBars = {{
    {"bm12,336 c14 r24 u", " bm13,334 p14,14", 12, 36},
    {"bm51,336 c14 r24 u", " bm52,334 p14,14", 51, 75},
    {"bm91,336 c14 r24 u", " bm92,334 p14,14", 91, 115},
    {"bm131,336 c14 r24 u", " bm132,334 p14,14", 131, 155},
    {"bm171,336 c14 r24 u", " bm172,334 p14,14", 171, 195},
    {"bm211,336 c14 r24 u", " bm212,334 p14,14", 211, 234},  // one pixel shorter than the others
    {"bm251,336 c14 r24 u", " bm252,334 p14,14", 251, 275},
    {"bm291,336 c14 r24 u", " bm292,334 p14,14", 291, 315},
    {"bm331,336 c14 r24 u", " bm332,334 p14,14", 331, 355},
    {"bm371,336 c14 r24 u", " bm372,334 p14,14", 371, 395},
}};
constexpr std::string_view kBarMiddle = " l24 d";
constexpr int kMarkerY = 275;
constexpr int kMarkerColour = 4;
// Below this length the fill start would lie outside the outline.
constexpr std::int64_t kShortestFilledBar = 3;

}  // namespace

std::string barMacro(int category, std::string_view valueText, const DrawMacroInterpreter& macros) {
  const BarMacro& bar = kBars[category - 1];
  std::string macro(bar.head);
  macro += valueText;
  macro += kBarMiddle;
  macro += valueText;
  if (macros.lengthFromText(valueText) >= kShortestFilledBar) macro += bar.tail;
  return macro;
}

void drawBarChart(GraphicsScreen& screen, DrawMacroInterpreter& macros, const CategoryTexts& valueTexts) {
  for (std::size_t k = 0; k < kBars.size(); ++k)
    macros.execute(barMacro(static_cast<int>(k) + 1, valueTexts[k], macros));
  for (const BarMacro& bar : kBars) screen.drawLine(bar.x, kMarkerY, bar.markerEndX, kMarkerY, kMarkerColour);
  screen.host().valuesShown(valueTexts);
}

}  // namespace horoskop
