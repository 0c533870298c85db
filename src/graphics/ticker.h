// The ticker: the day's message scrolling through a 76-character window in the
// bottom frame until a key is pressed.
#pragma once

namespace horoskop {

struct Program;

void runTicker(Program& program);

}  // namespace horoskop
