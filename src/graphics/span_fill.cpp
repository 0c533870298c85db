#include "graphics/span_fill.h"

#include <cstring>
#include <vector>

namespace horoskop {
namespace {

struct Seed {
  int x = 0;
  int y = 0;
};

class SpanFill {
 public:
  SpanFill(Raster& raster, std::uint8_t paint, std::uint8_t border)
      : raster_(raster), paint_(paint), border_(border) {}

  // The seed added last is taken first; its span's row above is scanned
  // before the row below. The store grows as needed, so it never overflows.
  void run(Seed start) {
    seeds_.push_back(start);
    while (!seeds_.empty()) {
      const Seed seed = seeds_.back();
      seeds_.pop_back();
      std::uint8_t* row = rowAt(seed.y);
      // A seed painted over since it was stored is border-coloured when paint
      // and border agree: its span is empty.
      if (row[seed.x] == border_) continue;
      int left = seed.x;
      int right = seed.x;
      while (left > 0 && row[left - 1] != border_) --left;
      while (right < kScreenWidth - 1 && row[right + 1] != border_) ++right;
      std::memset(row + left, paint_, static_cast<std::size_t>(right - left + 1));
      if (seed.y > 0) scanRow(seed.y - 1, left, right);
      if (seed.y < kScreenHeight - 1) scanRow(seed.y + 1, left, right);
    }
  }

 private:
  std::uint8_t* rowAt(int y) { return raster_.data() + static_cast<std::size_t>(y) * kScreenWidth; }

  // Each run of non-border pixels in [left, right] gives one seed: its first
  // pixel that is not yet painted. A wholly painted run gives none.
  void scanRow(int y, int left, int right) {
    const std::uint8_t* row = rowAt(y);
    int x = left;
    while (x <= right) {
      while (x <= right && row[x] == border_) ++x;
      bool seeded = false;
      while (x <= right && row[x] != border_) {
        if (!seeded && row[x] != paint_) {
          seeds_.push_back({x, y});
          seeded = true;
        }
        ++x;
      }
    }
  }

  Raster& raster_;
  const std::uint8_t paint_;
  const std::uint8_t border_;
  std::vector<Seed> seeds_;
};

}  // namespace

void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border) {
  if (!GraphicsScreen::inside(startX, startY)) return;
  const auto borderColour = static_cast<std::uint8_t>(border & 15);
  const Seed start{static_cast<int>(startX), static_cast<int>(startY)};
  if (screen.pixelAt(start.x, start.y) == borderColour) return;
  SpanFill(screen.mutableRaster(), static_cast<std::uint8_t>(paint & 15), borderColour).run(start);
}

}  // namespace horoskop
