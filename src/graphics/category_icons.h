// The ten category icons, read from their picture files and plotted pixel by
// pixel into the tiles of the main screen.
#pragma once

#include <array>
#include <string_view>

#include "horoscope/categories.h"
#include "platform/graphics_screen.h"
#include "platform/text_file.h"

namespace horoskop {

// The picture file of each category, in category order.
inline constexpr PerCategory<std::string_view> kCategoryPictureFiles = {
    "herz.vga", "beruf.vga", "frei.vga", "haus.vga", "schiff.vga",
    "schule.vga", "kkk.vga", "recht.vga", "geld.vga", "klee.vga"};

// Reads the picture files and draws each into its tile.
void drawCategoryIcons(GraphicsScreen& screen, TextFile& files);

}  // namespace horoskop
