// A whole main screen, every step from drawMainScreenBoxes to the first window
// of the ticker, on the bundled data in a temporary directory, against reading
// the same input files once, whole, in 64 KiB blocks. The main screen reads the
// sign data file only up to today's record; the baseline reads all of it.
#include <benchmark/benchmark.h>

#include "app/program.h"
#include "bench_support.h"
#include "graphics/ticker.h"
#include "hosts/virtual/virtual_host.h"

namespace {

using namespace horoskop;

// Monday, 15 June 2026, at midnight: the virtual clock that the ticker's waits
// advance stays on that day for any number of iterations a run makes.
VirtualHostOptions benchDay() {
  VirtualHostOptions options;
  options.date = {2026, 6, 15, 1};
  options.secondsOfDay = 0;
  options.maxSeconds = 1e7;
  return options;
}

// The steps of the main screen in the program's order; the key typed ahead
// stops the ticker after its first window.
void showMainScreenAndTicker(Program& program, VirtualHost& host) {
  host.typeScript("x");
  if (showMainScreen(program) != MainScreen::Complete) throw std::runtime_error("no record for the day");
  runTicker(program.screen, program.sound, program.keyboard, program.state.tickerLine);
}

void mainScreen(benchmark::State& state, const bench::DataDirectory& data) {
  VirtualHost host(benchDay());
  Program program(host, data.path());
  program.screen.setMode(ScreenMode::Graphics);
  try {
    for (auto _ : state) {
      showMainScreenAndTicker(program, host);
      benchmark::DoNotOptimize(program.screen.raster().data());
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
  if (program.state.tickerLine.empty()) state.SkipWithError("no ticker line for the day");
  state.counters["frames"] = host.framesPresented();
}

void readInputFilesOnce(benchmark::State& state, const bench::DataDirectory& data) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (std::string_view name : bench::kMainScreenInputs) bytes += bench::readInBlocks(data / name);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bench::DataDirectory data;
  benchmark::AddCustomContext("data", data.fromBundledData() ? "bundled" : "test fixture, generated sign data file");
  benchmark::RegisterBenchmark("MainScreen/FirstTickerWindow",
                               [&data](benchmark::State& state) { mainScreen(state, data); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ReadInputFiles/Once",
                               [&data](benchmark::State& state) { readInputFilesOnce(state, data); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
