// Shared by the benchmarks: a temporary data directory holding the bundled
// data (or, where the build has not made it, the test fixture with a sign data
// file of 1994 to 2040 generated in its place) and the fixture's personal data
// file, and plain reads of files that serve as baselines.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "daily/daily_record.h"
#include "support/temporary_folder.h"

namespace horoskop::bench {

namespace fs = std::filesystem;

// The day the benchmarks show: inside the bundled sign data (1994-2040) and
// the bundled daily messages (from 2026 on).
inline constexpr std::string_view kBenchDate = "15.06.2026";

// The files one main screen reads, in the order it reads them.
inline constexpr std::array<std::string_view, 13> kMainScreenInputs = {
    "daten.vga",  "herz.vga", "beruf.vga", "frei.vga",  "haus.vga",  "schiff.vga", "schule.vga",
    "kkk.vga",    "recht.vga", "geld.vga", "klee.vga",  "water.vga", "2.vga",
};

// A sign data file of one record a day from 1994 to 2040 in the layout of the
// bundled files: the date, then ten values at their columns. The record count.
inline std::size_t writeSignDataFile(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  using namespace std::chrono;
  unsigned seed = 12345;
  std::size_t records = 0;
  for (sys_days day = year{1994} / January / 1; day <= sys_days{year{2040} / December / 31}; day += days{1}) {
    const year_month_day ymd{day};
    char date[16];
    std::snprintf(date, sizeof date, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    std::string line(85, ' ');
    line.replace(0, 10, date);
    for (std::size_t column : kValueColumns) {
      seed = seed * 1103515245u + 12345u;
      char value[8];
      std::snprintf(value, sizeof value, "%3u", (seed >> 16) % 123);
      line.replace(column - 1, 3, value);
    }
    out << line << "\r\n";
    ++records;
  }
  if (!out) throw std::runtime_error("cannot write a sign data file");
  return records;
}

// The date of the last record that writeSignDataFile writes.
inline constexpr std::string_view kLastGeneratedDate = "31.12.2040";

// A fresh temporary directory with the data of one user; removed at the end.
class DataDirectory {
 public:
  DataDirectory() {
    const fs::path& here = folder_.path();
    const fs::path bundled = HOROSKOP_BUNDLED_DATA;
    const fs::path fixture = fs::path(HOROSKOP_FIXTURES) / "basic";
    std::error_code error;
    bundled_ = fs::exists(bundled / "2.vga", error) && fs::exists(bundled / "water.vga", error);
    const fs::path source = bundled_ ? bundled : fixture;
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.is_regular_file() && entry.path().extension() == ".vga")
        fs::copy_file(entry.path(), here / entry.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy_file(fixture / "daten.vga", here / "daten.vga", fs::copy_options::overwrite_existing);
    if (!bundled_) writeSignDataFile(here / "2.vga");
  }
  const fs::path& path() const { return folder_.path(); }
  fs::path operator/(std::string_view name) const { return folder_ / name; }
  bool fromBundledData() const { return bundled_; }

  // The largest of the twelve sign data files present.
  fs::path largestSignDataFile() const {
    fs::path largest;
    std::uintmax_t largestSize = 0;
    for (int sign = 1; sign <= 12; ++sign) {
      const fs::path file = folder_ / (std::to_string(sign) + ".vga");
      std::error_code error;
      const std::uintmax_t size = fs::file_size(file, error);
      if (!error && size > largestSize) {
        largest = file;
        largestSize = size;
      }
    }
    return largest;
  }

 private:
  TemporaryFolder folder_{"horoskop-bench-data-"};
  bool bundled_ = false;
};

// Reads the whole file with stdio in 64 KiB blocks; the byte count.
inline std::size_t readInBlocks(const fs::path& file) {
  static std::array<char, 64 * 1024> block;
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) throw std::runtime_error("cannot open " + file.string());
  std::size_t total = 0;
  std::size_t count = 0;
  while ((count = std::fread(block.data(), 1, block.size(), stream)) > 0) total += count;
  std::fclose(stream);
  return total;
}

// Reads the whole file byte by byte through stdio's buffer, looking at every
// byte as a reader of text must; a sum of the bytes.
inline unsigned readByteByByte(const fs::path& file) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) throw std::runtime_error("cannot open " + file.string());
  unsigned sum = 0;
  for (int byte = getc_unlocked(stream); byte != EOF; byte = getc_unlocked(stream)) sum += static_cast<unsigned>(byte);
  std::fclose(stream);
  return sum;
}

}  // namespace horoskop::bench
