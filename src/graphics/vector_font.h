// The vector font of the main screen: 42 glyph macros, the 15 labels made of
// them, and their drawing in the colours of the colour variable.
#pragma once

namespace horoskop {

struct Program;

void buildGlyphMacros(Program& program);
void buildLabels(Program& program);
void drawLabels(Program& program);

}  // namespace horoskop
