/*
 * Plots ten pictures into fixed spots of the main screen, taking the files one after another
 * through the same channel, so each is closed before the next is opened.
 */
#include "graphics/category_icons.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/picture_file.h"

namespace horoskop {
namespace {

struct IconPlacement {
  std::string_view file;
  int x0 = 0;  // the picture's first pixel is (x0 + 1, y0 + 1)
  int y0 = 0;
};

// The offsets land inside the tiles: category 1 has its tile corner at (8,350), and offsets 11 and
// 355 put its first pixel at (12,356).
constexpr PerCategory<IconPlacement> kIcons = {{
    {kCategoryPictureFiles[0], 11, 355},
    {kCategoryPictureFiles[1], 50, 353},
    {kCategoryPictureFiles[2], 91, 353},
    {kCategoryPictureFiles[3], 130, 355},
    {kCategoryPictureFiles[4], 171, 353},
    {kCategoryPictureFiles[5], 212, 355},
    {kCategoryPictureFiles[6], 251, 353},
    {kCategoryPictureFiles[7], 291, 353},
    {kCategoryPictureFiles[8], 330, 353},
    {kCategoryPictureFiles[9], 370, 353},
}};

void drawPicture(GraphicsScreen& screen, TextFile& files, const IconPlacement& icon) {
  files.openForReading(kFileChannel, icon.file);
  PictureFile picture(files, kFileChannel);
  // The file is read front to back, so the size must be taken before the colours.
  picture.readSize();
  picture.readColours([&](std::int64_t column, std::int64_t row, std::int64_t colourNumber) {
    screen.setPixel(icon.x0 + column, icon.y0 + row, pictureColour(colourNumber));
  });
  files.close(kFileChannel);
}

}  // namespace

void drawCategoryIcons(GraphicsScreen& screen, TextFile& files) {
  for (const IconPlacement& icon : kIcons) drawPicture(screen, files, icon);
}

}  // namespace horoskop
