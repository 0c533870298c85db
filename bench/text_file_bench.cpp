// The file readers against plain reads of the same bytes: readNumber over a
// picture file of 100,000 numbers and readLine over the largest sign data
// file, each against stdio reading the file byte by byte (what any reader of
// text must at least do) and in 64 KiB blocks (the floor).
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/text_file.h"

namespace {

using namespace horoskop;
namespace fs = std::filesystem;

constexpr int kNumbers = 100'000;
constexpr int kNumbersPerLine = 25;

// A picture file as the bundled ones are written: the column and row counts,
// then the colours, blank-separated, 25 to a line, lines ending in CR LF. The
// colours are those of the ten picture files of the data directory, over and
// over, so that runs of one colour are as long as in real pictures.
void writePictureFile(const fs::path& file, const bench::DataDirectory& data) {
  std::vector<std::string> colours;
  for (std::string_view name : bench::kMainScreenInputs) {
    if (name == "daten.vga" || name == "water.vga" || name == "2.vga") continue;
    std::ifstream in(data / name, std::ios::binary);
    std::string number;
    for (int position = 0; in >> number; ++position)
      if (position >= 2) colours.push_back(number);  // after the column and row counts
  }
  if (colours.empty()) throw std::runtime_error("no picture files to take colours from");
  std::string text = "400 250\r\n";
  for (int i = 0; i < kNumbers - 2; ++i) {
    text += colours[static_cast<std::size_t>(i) % colours.size()];
    text += (i + 1) % kNumbersPerLine == 0 ? "\r\n" : " ";
  }
  std::ofstream(file, std::ios::binary) << text;
}

void readNumbers(benchmark::State& state, const fs::path& file) {
  TextFile files(file.parent_path());
  const std::string name = file.filename().string();
  for (auto _ : state) {
    files.openForReading(1, name);
    // Summed as whole numbers (the colours are): a floating-point sum would
    // have to live in memory across every call, since no floating-point
    // register survives one, and that round trip would be timed with each item.
    std::int64_t sum = 0;
    for (int i = 0; i < kNumbers; ++i) sum += static_cast<std::int64_t>(files.readNumber(1));
    files.close(1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNumbers);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

void readLines(benchmark::State& state, const fs::path& file) {
  TextFile files(file.parent_path());
  const std::string name = file.filename().string();
  std::int64_t lines = 0;
  for (auto _ : state) {
    files.openForReading(1, name);
    std::size_t length = 0;
    lines = 0;
    while (!files.atEnd(1)) {
      length += files.readLine(1).size();
      ++lines;
    }
    files.close(1);
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

void byteByByte(benchmark::State& state, const fs::path& file) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::readByteByByte(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

void inBlocks(benchmark::State& state, const fs::path& file) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::readInBlocks(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bench::DataDirectory data;
  const fs::path picture = data / "numbers.vga";
  writePictureFile(picture, data);
  const fs::path signData = data.largestSignDataFile();
  benchmark::AddCustomContext("sign data file", signData.filename().string() + ", " +
                                                    std::to_string(fs::file_size(signData)) + " bytes");
  const auto add = [](const char* name, void (*run)(benchmark::State&, const fs::path&), const fs::path& file) {
    benchmark::RegisterBenchmark(name, [run, file](benchmark::State& state) { run(state, file); })
        ->Unit(benchmark::kMicrosecond);
  };
  add("ReadNumber/Picture100000", readNumbers, picture);
  add("ByteByByte/Picture100000", byteByByte, picture);
  add("Blocks/Picture100000", inBlocks, picture);
  add("ReadLine/LargestSignData", readLines, signData);
  add("ByteByByte/LargestSignData", byteByByte, signData);
  add("Blocks/LargestSignData", inBlocks, signData);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
