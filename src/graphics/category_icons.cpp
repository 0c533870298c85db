#include "graphics/category_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "app/program.h"

namespace horoskop {
namespace {

struct IconPlacement {
  std::string_view file;
  int x0, y0;  // the picture's first pixel is (x0 + 1, y0 + 1)
};

constexpr std::array<IconPlacement, 10> kIcons = {{
    {"herz.vga", 11, 355},
    {"beruf.vga", 50, 353},
    {"frei.vga", 91, 353},
    {"haus.vga", 130, 355},
    {"schiff.vga", 171, 353},
    {"schule.vga", 212, 355},
    {"kkk.vga", 251, 353},
    {"recht.vga", 291, 353},
    {"geld.vga", 330, 353},
    {"klee.vga", 370, 353},
}};

constexpr int kChannel = 1;

// The nearest whole number, halves to the even neighbour, kept within a range
// that no picture can reach so that huge or non-finite numbers stay defined.
std::int64_t wholeNumber(double value) {
  constexpr double kLimit = 1e15;
  if (std::isnan(value)) return 0;
  const double limited = std::clamp(value, -kLimit, kLimit);
  // Colours are whole already: the rounding call is saved for the others.
  if (const auto whole = static_cast<std::int64_t>(limited); static_cast<double>(whole) == limited) return whole;
  return static_cast<std::int64_t>(std::nearbyint(limited));
}

void drawPicture(Program& program, const IconPlacement& icon) {
  TextFile& files = program.files;
  files.openForReading(kChannel, icon.file);
  const std::int64_t columns = wholeNumber(files.readNumber(kChannel));
  const double rows = files.readNumber(kChannel);
  const std::int64_t columnLimit = icon.x0 + columns;
  const double rowLimit = icon.y0 + rows;
  // Without a single row nothing after W and H is read, however large W is.
  if (icon.y0 + 1 <= rowLimit) {
    for (std::int64_t x = icon.x0 + 1; x <= columnLimit; ++x)
      for (std::int64_t y = icon.y0 + 1; static_cast<double>(y) <= rowLimit; ++y)
        program.screen.setPixel(x, y, static_cast<int>(wholeNumber(files.readNumber(kChannel)) & 15));
  }
  files.close(kChannel);
}

}  // namespace

void drawCategoryIcons(Program& program) {
  for (const IconPlacement& icon : kIcons) drawPicture(program, icon);
}

}  // namespace horoskop
