// The vector font of the main screen: 42 glyph macros, the 15 labels made of
// them, and their drawing in the colours of the colour variable.
#pragma once

#include <array>
#include <string>

#include "graphics/draw_macro.h"
#include "platform/graphics_screen.h"

namespace horoskop {

// The font's part of the program's state. The glyph macros refer to scale and
// colour, so the state must not move once they are built.
struct VectorFontState {
  float scale = 0;   // read by every glyph macro's "s="
  float colour = 0;  // read by every glyph macro's "c="
  std::array<std::string, 42> glyphMacros;
  std::array<std::string, 15> labels;  // labels 1..15 at indices 0..14
};

void buildGlyphMacros(DrawMacroInterpreter& macros, VectorFontState& font);
void buildLabels(VectorFontState& font);
void drawLabels(GraphicsScreen& screen, DrawMacroInterpreter& macros, VectorFontState& font);

}  // namespace horoskop
