// The daily message file "water.vga": the last line that names today becomes
// the ticker line.
#pragma once

namespace horoskop {

struct Program;

void loadTickerLine(Program& program);

}  // namespace horoskop
