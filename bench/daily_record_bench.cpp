// Finding today's record in a sign data file of every day from 1994 to 2040,
// measured against reading the same file once with plain 64 KiB reads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/program.h"
#include "daily/daily_record.h"
#include "daily/today.h"
#include "hosts/virtual_host.h"

namespace {

using namespace horoskop;
namespace fs = std::filesystem;

constexpr std::array<std::size_t, 10> kValueColumns = {18, 24, 32, 40, 47, 55, 62, 69, 76, 83};

// A temporary directory holding "2.vga" with one record for every day of
// 01.01.1994 to 31.12.2040, laid out as the bundled data files are.
class SignDataDirectory {
 public:
  SignDataDirectory() : path_(fs::temp_directory_path() / ("horoskop-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
    std::ofstream out(path_ / "2.vga", std::ios::binary);
    using namespace std::chrono;
    const sys_days first = year{1994} / January / 1;
    const sys_days last = year{2040} / December / 31;
    unsigned seed = 12345;
    for (sys_days day = first; day <= last; day += days{1}) {
      const year_month_day ymd{day};
      std::string line(85, ' ');
      line.replace(0, 10,
                   dateText({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                             static_cast<int>(static_cast<unsigned>(ymd.day())), 0}));
      for (std::size_t column : kValueColumns) {
        seed = seed * 1103515245u + 12345u;
        char value[8];
        std::snprintf(value, sizeof value, "%3u", (seed >> 16) % 123);
        line.replace(column - 1, 3, value);
      }
      out << line << "\r\n";
      lastDate_ = line.substr(0, 10);
      ++records_;
    }
    if (!out) throw std::runtime_error("cannot write the sign data file");
  }
  ~SignDataDirectory() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  SignDataDirectory(const SignDataDirectory&) = delete;
  SignDataDirectory& operator=(const SignDataDirectory&) = delete;

  const fs::path& path() const { return path_; }
  fs::path file() const { return path_ / "2.vga"; }
  const std::string& lastDate() const { return lastDate_; }
  std::size_t records() const { return records_; }

 private:
  fs::path path_;
  std::string lastDate_;
  std::size_t records_ = 0;
};

void findRecordNearTheEnd(benchmark::State& state, const SignDataDirectory& data) {
  VirtualHost host;
  Program program(host, data.path());
  program.state.personal.sign = "Fische";
  program.state.todayDateText = data.lastDate();
  for (auto _ : state) {
    if (findDailyRecord(program) != DailyRecordOutcome::Found) state.SkipWithError("no record found");
    benchmark::DoNotOptimize(program.state.averageValueText);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(data.file())));
  state.counters["records"] = static_cast<double>(data.records());
}

void readFileInBlocks(benchmark::State& state, const SignDataDirectory& data) {
  std::vector<char> block(64 * 1024);
  const std::string name = data.file().string();
  for (auto _ : state) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) {
      state.SkipWithError("cannot open the sign data file");
      break;
    }
    std::size_t total = 0;
    std::size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), file)) > 0) {
      total += count;
      benchmark::DoNotOptimize(block.data());
    }
    std::fclose(file);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(data.file())));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const SignDataDirectory data;
  benchmark::RegisterBenchmark("FindDailyRecord/LastOf1994To2040",
                               [&data](benchmark::State& state) { findRecordNearTheEnd(state, data); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainRead/64KiBBlocks",
                               [&data](benchmark::State& state) { readFileInBlocks(state, data); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
