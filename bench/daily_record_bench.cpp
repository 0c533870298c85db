// Finding today's record in a sign data file of every day from 1994 to 2040,
// measured against reading the same file once with plain 64 KiB reads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/program.h"
#include "bench_support.h"
#include "daily/daily_record.h"
#include "hosts/virtual/virtual_host.h"
#include "support/temporary_folder.h"

namespace {

using namespace horoskop;
namespace fs = std::filesystem;

// A temporary directory holding "2.vga" with one record for every day of
// 01.01.1994 to 31.12.2040, laid out as the bundled data files are.
class SignDataDirectory {
 public:
  // Writing goes through file(), which needs folder_; the members are made before this body runs,
  // so the folder already exists.
  SignDataDirectory() { records_ = bench::writeSignDataFile(file()); }

  const fs::path& path() const { return folder_.path(); }
  fs::path file() const { return folder_ / "2.vga"; }
  std::size_t records() const { return records_; }

 private:
  TemporaryFolder folder_{"horoskop-bench-"};
  std::size_t records_ = 0;
};

// The date is that of the file's last record, so the search has to pass every earlier record
// before it matches. The sign has to be the one whose data file is "2.vga", since the directory
// holds no other.
void findRecordNearTheEnd(benchmark::State& state, const SignDataDirectory& data) {
  VirtualHost host;
  Program program(host, data.path());
  program.state.personal.sign = "Fische";
  program.state.todayDateText = bench::kLastGeneratedDate;
  // A search that finds a record also writes the average file into the temporary directory, so the
  // time of that write is part of each iteration.
  for (auto _ : state) {
    if (findDailyRecord(program.files, {program.screen, program.sound, program.keyboard},
                        program.state.personal.sign.zodiacSign(), program.state.todayDateText,
                        program.state.valueTexts, program.state.averageValueText) != DailyRecordOutcome::Found)
      state.SkipWithError("no record found");
    benchmark::DoNotOptimize(program.state.averageValueText);
  }
  // The file size is asked for once, after the timed loop. It is unsigned, which makes the product
  // unsigned too, hence the cast back.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(data.file())));
  // 47 years of 365 days and 12 leap days give 17167 records.
  state.counters["records"] = static_cast<double>(data.records());
}

void readFileInBlocks(benchmark::State& state, const SignDataDirectory& data) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::readInBlocks(data.file()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(data.file())));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Made only after the arguments are accepted, so a mistyped option writes no file. The
  // registered lambdas hold it by reference, so it must live until RunSpecifiedBenchmarks returns.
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
