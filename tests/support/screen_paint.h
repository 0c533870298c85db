// Test set-up: the whole screen painted in one colour through the screen's
// own span primitive, so that what a step draws (or leaves alone) shows.
#pragma once

#include "platform/graphics_screen.h"

namespace horoskop::test {

inline void paintWholeScreen(GraphicsScreen& screen, int colour) {
  for (int y = 0; y < kScreenHeight; ++y) screen.fillSpan(0, y, kScreenWidth, colour);
}

}  // namespace horoskop::test
