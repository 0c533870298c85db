// The area fill of the drawing macros: span by span from a start pixel, with a
// store of pending seeds, bounded by one border colour.
#pragma once

#include <cstdint>

#include "platform/graphics_screen.h"

namespace horoskop {

// Paints `paint` over every pixel 4-connected to the start without crossing
// `border` (both reduced to four bits). A start on the border colour or off
// the screen paints nothing. The graphics position is left alone.
void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border);

}  // namespace horoskop
