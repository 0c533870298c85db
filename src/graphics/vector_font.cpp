#include "graphics/vector_font.h"

#include "app/program.h"

namespace horoskop {

void buildGlyphMacros(Program&) {}
void buildLabels(Program&) {}
void drawLabels(Program&) {}

}  // namespace horoskop
