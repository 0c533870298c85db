#include "graphics/picture_file.h"

#include <algorithm>
#include <cmath>

namespace horoskop {
namespace {

// Beyond every screen position and exact in a double.
constexpr double kLimit = 1e15;

}  // namespace

std::int64_t pictureWholeNumber(double value) {
  if (std::isnan(value)) return 0;
  const double limited = std::clamp(value, -kLimit, kLimit);
  // Colours are whole already: the rounding call is saved for the others.
  if (const auto whole = static_cast<std::int64_t>(limited); static_cast<double>(whole) == limited) return whole;
  return static_cast<std::int64_t>(std::nearbyint(limited));
}

void PictureFile::readSize() {
  columns_ = std::max<std::int64_t>(0, pictureWholeNumber(files_.readNumber(channel_)));
  ++numbersRead_;
  // H is not rounded: the rows run while r <= H, so 2.5 gives two rows.
  const double height = files_.readNumber(channel_);
  ++numbersRead_;
  rows_ = height >= 1 ? static_cast<std::int64_t>(std::floor(std::min(height, kLimit))) : 0;
}

}  // namespace horoskop
