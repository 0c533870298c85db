// The fixed decoration of both screens (bevelled frames, tiles, boxes) and the
// bar chart of the main screen, all drawn as drawing macros.
#pragma once

#include <string>
#include <string_view>

namespace horoskop {

struct Program;
class DrawMacroInterpreter;

void drawEntryFormFrames(Program& program);
void drawMainScreenBoxes(Program& program);
void drawBottomFrame(Program& program);
void drawBarChart(Program& program);

// The bar macro of category 1..10 for a value text, as drawBarChart executes
// it: without its fill when the bar is too short to hold the fill's start.
std::string barMacro(int category, std::string_view valueText, const DrawMacroInterpreter& macros);

}  // namespace horoskop
