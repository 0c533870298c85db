#include "graphics/ticker.h"

#include "app/program.h"

namespace horoskop {

void runTicker(Program& program) {
  while (program.keyboard.pollKey().empty()) program.sound.delay(0.3);
}

}  // namespace horoskop
