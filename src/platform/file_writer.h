// Writing one text file: the bytes are gathered in a large buffer and written
// out when it is full and when the file is finished.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace horoskop {

class FileWriter {
 public:
  // Takes over the open descriptor. With `syncAtFinish` the data reach the
  // disk before the file is closed.
  FileWriter(int descriptor, std::size_t bufferBytes, bool syncAtFinish = false);
  ~FileWriter();  // finishes the file, ignoring failures
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // 0, or the errno of the failed write; what could not be written is dropped.
  int write(std::string_view bytes);
  // Writes out what waits, syncs if asked to and closes the file: 0, or the
  // errno of what failed first.
  int finish();

 private:
  int writeOut();

  int descriptor_ = -1;
  std::size_t capacity_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t waiting_ = 0;      // bytes in the buffer
  bool syncAtFinish_ = false;
};

}  // namespace horoskop
