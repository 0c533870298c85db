// The span fill against a memset of the bytes it paints: the whole empty
// screen (307200 pixels) and the inside of a 620 x 193 box (119660 pixels).
// The fills alternate between two paint colours so that every iteration
// paints everything again without resetting the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/draw_macro.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/graphics_screen.h"

namespace {

using namespace horoskop;

constexpr int kBoxWidth = 620;
constexpr int kBoxHeight = 193;
constexpr int kBoxLeft = 10;  // the first painted column
constexpr int kBoxTop = 6;
constexpr int kOutlineColour = 15;

struct FillScreen {
  VirtualHost host;
  GraphicsScreen screen{host};
  DrawMacroInterpreter macros{screen};
  FillScreen() { screen.setMode(ScreenMode::Graphics); }
};

// Paint and border are equal, as in every fill of the program; the screen
// holds nothing of the other colour, so the whole screen is painted.
void wholeScreenFill(benchmark::State& state) {
  FillScreen fill;
  int colour = 5;
  for (auto _ : state) {
    fill.macros.fill(320, 240, colour, colour);
    colour = colour == 5 ? 6 : 5;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

// An outline one pixel outside the box holds the fill; paint colour and
// border differ so that the inside can be painted again in the other colour.
void boxFill(benchmark::State& state) {
  FillScreen fill;
  const int right = kBoxLeft + kBoxWidth;
  const int bottom = kBoxTop + kBoxHeight;
  fill.screen.drawLine(kBoxLeft - 1, kBoxTop - 1, right, kBoxTop - 1, kOutlineColour);
  fill.screen.drawLine(right, kBoxTop - 1, right, bottom, kOutlineColour);
  fill.screen.drawLine(right, bottom, kBoxLeft - 1, bottom, kOutlineColour);
  fill.screen.drawLine(kBoxLeft - 1, bottom, kBoxLeft - 1, kBoxTop - 1, kOutlineColour);
  int colour = 5;
  for (auto _ : state) {
    fill.macros.fill(320, 100, colour, kOutlineColour);
    colour = colour == 5 ? 6 : 5;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBoxWidth * kBoxHeight);
}

void memsetOf(benchmark::State& state, std::size_t bytes) {
  std::vector<std::uint8_t> pixels(bytes);
  std::uint8_t colour = 5;
  for (auto _ : state) {
    std::memset(pixels.data(), colour, pixels.size());
    colour ^= 3;
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(wholeScreenFill)->Name("Fill/WholeScreen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memsetOf, wholeScreen, std::size_t{kScreenWidth} * kScreenHeight)
    ->Name("Memset/WholeScreen")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(boxFill)->Name("Fill/Box620x193")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memsetOf, box, std::size_t{kBoxWidth} * kBoxHeight)
    ->Name("Memset/Box620x193")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
