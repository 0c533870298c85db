#include "graphics/decoration.h"

#include "app/program.h"

namespace horoskop {

void drawEntryFormFrames(Program& program) {
  program.screen.setColours(7, 144);
  program.screen.clear();
}

void drawMainScreenBoxes(Program& program) {
  program.screen.clear();
  program.screen.setColours(7, 144);
}

void drawBottomFrame(Program&) {}
void drawBarChart(Program&) {}

}  // namespace horoskop
