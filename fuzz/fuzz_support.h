// Shared by the fuzz targets: a scratch directory that lives as long as the
// fuzzing process, files written into it, and a finding reported as a crash.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace horoskop::fuzz {

// One directory per process, removed when the process ends normally. The
// targets write their input files here and run the program in it. It lies in
// memory where it can (/dev/shm): rewriting files thousands of times a second
// on a disk file system waits for the disk.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "horoskop-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write a scratch file");
  }

  std::string read(std::string_view name) const {
    std::ifstream in(path_ / std::string(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void remove(std::string_view name) const {
    std::error_code error;
    std::filesystem::remove(path_ / std::string(name), error);
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
  }

 private:
  std::filesystem::path path_;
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
