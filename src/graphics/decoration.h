// The fixed decoration of both screens (bevelled frames, tiles, boxes), drawn
// as drawing macros.
#pragma once

#include <array>
#include <string>

#include "graphics/draw_macro.h"
#include "platform/graphics_screen.h"

namespace horoskop {

// The box macros of the main screen, which its box placements refer to: they
// must not move once drawn.
using BoxMacros = std::array<std::string, 9>;

void drawEntryFormFrames(GraphicsScreen& screen, DrawMacroInterpreter& macros);
void drawMainScreenBoxes(GraphicsScreen& screen, DrawMacroInterpreter& macros, BoxMacros& boxMacros);
void drawBottomFrame(DrawMacroInterpreter& macros);

}  // namespace horoskop
