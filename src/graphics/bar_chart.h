// The bar chart of the main screen: a bar a category, as tall as its value
// text, in its column box, and the marker lines across the boxes.
#pragma once

#include <string>
#include <string_view>

#include "graphics/draw_macro.h"
#include "horoscope/categories.h"
#include "platform/graphics_screen.h"

namespace horoskop {

void drawBarChart(GraphicsScreen& screen, DrawMacroInterpreter& macros, const CategoryTexts& valueTexts);

// The bar macro of category 1..10 for a value text, as drawBarChart executes
// it: without its fill when the bar is too short to hold the fill's start.
std::string barMacro(int category, std::string_view valueText, const DrawMacroInterpreter& macros);

}  // namespace horoskop
