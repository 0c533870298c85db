// The fixed decoration of both screens (bevelled frames, tiles, boxes) and the
// bar chart of the main screen, all drawn as drawing macros.
#pragma once

namespace horoskop {

struct Program;

void drawEntryFormFrames(Program& program);
void drawMainScreenBoxes(Program& program);
void drawBottomFrame(Program& program);
void drawBarChart(Program& program);

}  // namespace horoskop
