// Writing one text file: the bytes are gathered in a large buffer and written
// out when it is full and when the file is finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace horoskop {

class FileWriter {
 public:
  // Takes over the open descriptor. A plain file that held `sizeBefore` bytes
  // is cut to what was written when it is finished, and only if it held more:
  // emptying it at the open would make some file systems write it to disk at
  // its close, about 110 microseconds for the average file on every main
  // screen (ext4).
  FileWriter(int descriptor, std::size_t bufferBytes, std::uint64_t sizeBefore);
  ~FileWriter();  // finishes the file, ignoring failures
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // 0, or the errno of the failed write; what could not be written is dropped.
  int write(std::string_view bytes);
  // Writes out what waits, cuts the file and closes it: 0, or the errno of
  // what failed first.
  int finish();

 private:
  int writeOut();

  int descriptor_ = -1;
  std::size_t capacity_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t waiting_ = 0;      // bytes in the buffer
  std::uint64_t written_ = 0;    // bytes that reached the file
  std::uint64_t sizeBefore_ = 0;
};

}  // namespace horoskop
