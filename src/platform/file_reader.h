// Reading one text file by the rules of the data files: lines ended by a
// carriage return (and a line feed right after it), number items, and the
// byte 26 that ends the data wherever it stands. The file is read in large
// blocks, so that a file of megabytes costs few system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"

namespace horoskop {

// Where a number item stands in its file: the offset of its first byte and of
// the byte after it, separators left out.
struct NumberItemSpan {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

class FileReader {
 public:
  // Takes over the open descriptor; the buffer holds `bufferBytes` of the file.
  // While a read waits for a pipe, `breakSource` (if any) is asked whether
  // Ctrl+Break ends the program (BreakRequest).
  FileReader(int descriptor, std::size_t bufferBytes, KeyInput* breakSource = nullptr);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Reads the first block: 0, or the errno of the failed read (a directory
  // is refused here).
  int start() { return fill(); }

  // True when no byte is left or the next one is 26.
  bool atEnd();
  // The next line without its line end, into `line`; error 62 at the end.
  void readLine(std::string& line);
  // The next number item's value; error 62 at the end.
  double readNumber();
  // The item that readNumber took last (both 0 before the first).
  NumberItemSpan lastNumberItem() const { return lastItem_; }

  // Closes the file: 0, or the errno of the failed close.
  int finish();

 private:
  static constexpr int kNoByte = -1;

  // The next byte without taking it; kNoByte at the physical end.
  int peek() {
    if (position_ == filled_ && !refill()) return kNoByte;
    return buffer_[position_];
  }
  void advance() { ++position_; }
  bool refill();  // the next block; false at the physical end
  int fill();     // the next block: 0, or the errno of the failed read
  int awaitData();  // 0 once a pipe may have data, or the errno of the failed wait


  int descriptor_ = -1;
  KeyInput* breakSource_ = nullptr;
  std::size_t capacity_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t position_ = 0;  // the next byte of the block
  std::size_t filled_ = 0;    // the bytes of the block
  // Where the first byte 26 of the block stands, or `filled_`. Byte 26 is
  // never taken, so `position_` never passes it.
  std::size_t endOfData_ = 0;
  std::uint64_t blockStart_ = 0;  // where the block starts in the file
  NumberItemSpan lastItem_;
};

}  // namespace horoskop
