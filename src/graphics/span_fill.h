// The area fill of the drawing macros: span by span from a start pixel, with a
// store of pending seeds, bounded by one border colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_screen.h"

namespace horoskop {

// Paints `paint` over every pixel 4-connected to the start without crossing
// `border` (both reduced to four bits). A start on the border colour or off
// the screen paints nothing. The graphics position is left alone.
void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border);

struct FillSeed {
  int x = 0;
  int y = 0;
  bool operator==(const FillSeed&) const = default;
};

// The same fill, also listing every seed in the order it is taken from the
// store, stale ones included: the order is part of the algorithm (a bounded
// store would overflow at a point that depends on it), so tests check it.
void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border,
              std::vector<FillSeed>& takenSeeds);

}  // namespace horoskop
