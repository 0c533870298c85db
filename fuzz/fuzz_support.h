// Shared by the fuzz targets: a scratch directory that lives as long as the
// fuzzing process, files written into it, and a finding reported as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temporary_folder.h"

namespace horoskop::fuzz {

// One directory per process, removed when the process ends normally. The
// targets write their input files here and run the program in it. It lies in
// memory where it can (/dev/shm): rewriting files thousands of times a second
// on a disk file system waits for the disk.
class ScratchDirectory {
 public:
  const std::filesystem::path& path() const { return folder_.path(); }

  void write(std::string_view name, std::string_view bytes) const {
    if (!folder_.write(name, bytes)) fail("cannot write a scratch file");
  }

  std::string read(std::string_view name) const { return folder_.read(name); }

  void remove(std::string_view name) const {
    std::error_code error;
    std::filesystem::remove(folder_ / name, error);
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
  }

 private:
  static std::filesystem::path base() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
  }
  TemporaryFolder folder_{"horoskop-fuzz-", base()};
};

// True when every byte is a colour index 0..15. Left out of the coverage and
// address instrumentation: it runs over all 307200 pixels of every input.
__attribute__((no_sanitize("coverage", "address"), noinline)) inline bool allColourIndices(
    const std::uint8_t* pixels, std::size_t count) {
  std::uint8_t high = 0;
  for (std::size_t i = 0; i < count; ++i) high |= pixels[i];
  return high < 16;
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Aborts with the message when the condition does not hold: libFuzzer keeps
// the input that did it.
inline void require(bool condition, const char* what) {
  if (!condition) ScratchDirectory::fail(what);
}

}  // namespace horoskop::fuzz
