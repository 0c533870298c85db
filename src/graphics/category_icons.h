// The ten category icons, read from their picture files and plotted pixel by
// pixel into the tiles of the main screen.
#pragma once

namespace horoskop {

struct Program;

void drawCategoryIcons(Program& program);

}  // namespace horoskop
