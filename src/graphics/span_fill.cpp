#include "graphics/span_fill.h"

#include <array>
#include <cstring>
#include <vector>

namespace horoskop {
namespace {

// Many pixels at a time: most of a fill's scanning runs over long stretches
// of one colour (painted rows, the empty screen). Words of eight pixels are
// read with memcpy, so any alignment is fine.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kEveryHighBit = 0x8080808080808080ULL;
constexpr int kWordPixels = 8;
constexpr int kBlockPixels = 4 * kWordPixels;

std::uint64_t eightPixels(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

// Nonzero exactly when some byte of the word is zero.
std::uint64_t zeroByteMask(std::uint64_t word) { return (word - kEveryByte) & ~word & kEveryHighBit; }

// Nonzero when some pixel of the 32 from `pixels` on differs from `same`.
std::uint64_t blockDiffers(const std::uint8_t* pixels, std::uint64_t same) {
  return (eightPixels(pixels) ^ same) | (eightPixels(pixels + 8) ^ same) | (eightPixels(pixels + 16) ^ same) |
         (eightPixels(pixels + 24) ^ same);
}

// Nonzero when some pixel of the 32 from `pixels` on has the colour.
std::uint64_t blockHolds(const std::uint8_t* pixels, std::uint64_t colour) {
  return zeroByteMask(eightPixels(pixels) ^ colour) | zeroByteMask(eightPixels(pixels + 8) ^ colour) |
         zeroByteMask(eightPixels(pixels + 16) ^ colour) | zeroByteMask(eightPixels(pixels + 24) ^ colour);
}

// A row of one colour to compare runs of pixels with: memcmp finds a long
// stretch of that colour faster than any loop here.
class UniformRow {
 public:
  explicit UniformRow(std::uint8_t colour) : colour_(colour) { pixels_.fill(colour); }

  // The first x in [from, to] whose pixel is not of the colour; to + 1 if none.
  int firstOtherIn(const std::uint8_t* row, int from, int to) const {
    constexpr int kWorthComparing = 64;  // below that the call costs more than it saves
    const int count = to - from + 1;
    if (count >= kWorthComparing && std::memcmp(row + from, pixels_.data(), static_cast<std::size_t>(count)) == 0)
      return to + 1;
    const std::uint64_t same = kEveryByte * colour_;
    while (to - from + 1 >= kBlockPixels && blockDiffers(row + from, same) == 0) from += kBlockPixels;
    while (to - from + 1 >= kWordPixels && eightPixels(row + from) == same) from += kWordPixels;
    while (from <= to && row[from] == colour_) ++from;
    return from;
  }

 private:
  std::uint8_t colour_;
  std::array<std::uint8_t, kScreenWidth> pixels_{};
};

// The first x in [from, to] whose pixel is `colour`; to + 1 if none.
int firstOfColour(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
  if (from > to) return to + 1;
  const void* found = std::memchr(row + from, colour, static_cast<std::size_t>(to - from + 1));
  return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : to + 1;
}

// The left end of the run of pixels not of `colour` that holds x.
int runStart(const std::uint8_t* row, int x, std::uint8_t colour) {
  const std::uint64_t pattern = kEveryByte * colour;
  while (x >= kBlockPixels && blockHolds(row + x - kBlockPixels, pattern) == 0) x -= kBlockPixels;
  while (x >= kWordPixels && zeroByteMask(eightPixels(row + x - kWordPixels) ^ pattern) == 0) x -= kWordPixels;
  while (x > 0 && row[x - 1] != colour) --x;
  return x;
}

using Seed = FillSeed;

class SpanFill {
 public:
  SpanFill(GraphicsScreen& screen, std::uint8_t paint, std::uint8_t border, std::vector<Seed>* takenSeeds)
      : screen_(screen), paint_(paint), border_(border), painted_(paint), bordered_(border), taken_(takenSeeds) {}

  // The seed added last is taken first; its span's row above is scanned
  // before the row below. The store grows as needed, so it never overflows.
  void run(Seed start) {
    seeds_.push_back(start);
    while (!seeds_.empty()) {
      const Seed seed = seeds_.back();
      seeds_.pop_back();
      if (taken_ != nullptr) taken_->push_back(seed);
      const std::uint8_t* row = rowAt(seed.y);
      // A seed painted over since it was stored is border-coloured when paint
      // and border agree: its span is empty.
      if (row[seed.x] == border_) continue;
      const int left = runStart(row, seed.x, border_);
      const int right = firstOfColour(row, seed.x, kScreenWidth - 1, border_) - 1;
      screen_.fillSpan(left, seed.y, right - left + 1, paint_);
      if (seed.y > 0) scanRow(seed.y - 1, left, right);
      if (seed.y < kScreenHeight - 1) scanRow(seed.y + 1, left, right);
    }
  }

 private:
  // Read from the raster; painted through the screen's span primitive.
  const std::uint8_t* rowAt(int y) const {
    return screen_.raster().data() + static_cast<std::size_t>(y) * kScreenWidth;
  }

  // Each run of non-border pixels in [left, right] gives one seed: its first
  // pixel that is not yet painted. A wholly painted run gives none.
  void scanRow(int y, int left, int right) {
    const std::uint8_t* row = rowAt(y);
    int x = bordered_.firstOtherIn(row, left, right);
    while (x <= right) {
      const int end = firstOfColour(row, x, right, border_);  // just after the run
      const int unpainted = paint_ == border_ ? x : painted_.firstOtherIn(row, x, end - 1);
      if (unpainted < end) seeds_.push_back({unpainted, y});
      x = bordered_.firstOtherIn(row, end, right);
    }
  }

  GraphicsScreen& screen_;
  const std::uint8_t paint_;
  const std::uint8_t border_;
  const UniformRow painted_;
  const UniformRow bordered_;
  std::vector<Seed>* const taken_;
  std::vector<Seed> seeds_;
};

void fillFrom(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border,
              std::vector<Seed>* takenSeeds) {
  if (!GraphicsScreen::inside(startX, startY)) return;
  const auto borderColour = static_cast<std::uint8_t>(border & 15);
  const Seed start{static_cast<int>(startX), static_cast<int>(startY)};
  if (screen.pixelAt(start.x, start.y) == borderColour) return;
  SpanFill(screen, static_cast<std::uint8_t>(paint & 15), borderColour, takenSeeds).run(start);
}

}  // namespace

void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border) {
  fillFrom(screen, startX, startY, paint, border, nullptr);
}

void spanFill(GraphicsScreen& screen, std::int64_t startX, std::int64_t startY, int paint, int border,
              std::vector<FillSeed>& takenSeeds) {
  fillFrom(screen, startX, startY, paint, border, &takenSeeds);
}

}  // namespace horoskop
