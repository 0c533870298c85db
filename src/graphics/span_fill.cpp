#include "graphics/span_fill.h"

#include <cstring>
#include <vector>

namespace horoskop {
namespace {

// Eight pixels at a time: most of a fill's scanning runs over long stretches
// of one colour (painted rows, empty screen).
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kEveryHighBit = 0x8080808080808080ULL;

std::uint64_t eightPixels(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

bool holdsColour(std::uint64_t word, std::uint8_t colour) {
  const std::uint64_t difference = word ^ (kEveryByte * colour);
  return ((difference - kEveryByte) & ~difference & kEveryHighBit) != 0;
}

// The first x in [from, to] whose pixel is not `colour`; to + 1 if none.
int firstNotOfColour(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
  while (to - from + 1 >= 8 && eightPixels(row + from) == kEveryByte * colour) from += 8;
  while (from <= to && row[from] == colour) ++from;
  return from;
}

// The first x in [from, to] whose pixel is `colour`; to + 1 if none.
int firstOfColour(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
  if (from > to) return to + 1;
  const void* found = std::memchr(row + from, colour, static_cast<std::size_t>(to - from + 1));
  return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : to + 1;
}

// The left end of the run of pixels not of `colour` that holds x.
int runStart(const std::uint8_t* row, int x, std::uint8_t colour) {
  while (x >= 8 && !holdsColour(eightPixels(row + x - 8), colour)) x -= 8;
  while (x > 0 && row[x - 1] != colour) --x;
  return x;
}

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
      const int left = runStart(row, seed.x, border_);
      const int right = firstOfColour(row, seed.x, kScreenWidth - 1, border_) - 1;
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
    int x = firstNotOfColour(row, left, right, border_);
    while (x <= right) {
      const int end = firstOfColour(row, x, right, border_);  // just after the run
      const int unpainted = paint_ == border_ ? x : firstNotOfColour(row, x, end - 1, paint_);
      if (unpainted < end) seeds_.push_back({unpainted, y});
      x = firstNotOfColour(row, end, right, border_);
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
