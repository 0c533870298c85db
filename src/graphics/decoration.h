// The fixed decoration of both screens (bevelled frames, tiles, boxes) and the
// bar chart of the main screen, all drawn as drawing macros.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "graphics/draw_macro.h"
#include "platform/categories.h"
#include "platform/graphics_screen.h"

namespace horoskop {

// The box macros of the main screen, which its box placements refer to: they
// must not move once drawn.
using BoxMacros = std::array<std::string, 9>;

void drawEntryFormFrames(GraphicsScreen& screen, DrawMacroInterpreter& macros);
void drawMainScreenBoxes(GraphicsScreen& screen, DrawMacroInterpreter& macros, BoxMacros& boxMacros);
void drawBottomFrame(DrawMacroInterpreter& macros);
void drawBarChart(GraphicsScreen& screen, DrawMacroInterpreter& macros, const CategoryTexts& valueTexts);

// The bar macro of category 1..10 for a value text, as drawBarChart executes
// it: without its fill when the bar is too short to hold the fill's start.
std::string barMacro(int category, std::string_view valueText, const DrawMacroInterpreter& macros);

}  // namespace horoskop
