/*
 * Gathers bytes in a buffer and passes them to the descriptor in blocks; finish writes the rest
 * and closes, and the destructor calls it too.
 */
#include "platform/file_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace horoskop {

FileWriter::FileWriter(int descriptor, std::size_t bufferBytes, bool syncAtFinish)
    : descriptor_(descriptor),
      capacity_(bufferBytes),
      buffer_(std::unique_ptr<unsigned char[]>(new unsigned char[bufferBytes])),
      syncAtFinish_(syncAtFinish) {}

FileWriter::~FileWriter() { finish(); }

int FileWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(capacity_ - waiting_, bytes.size());
    std::memcpy(buffer_.get() + waiting_, bytes.data(), count);
    waiting_ += count;
    bytes.remove_prefix(count);
    // Emptying a full buffer at once leaves room for the next round: with a capacity of 8 and 6
    // waiting, 5 new bytes are split into 2 and 3.
    if (waiting_ == capacity_) {
      if (const int failure = writeOut(); failure != 0) return failure;
    }
  }
  return 0;
}

int FileWriter::writeOut() {
  std::size_t done = 0;
  while (done < waiting_) {
    const ssize_t count = ::write(descriptor_, buffer_.get() + done, waiting_ - done);
    if (count < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as EIO, or the loop could go on forever.
    if (count <= 0) {
      waiting_ = 0;
      return count < 0 ? errno : EIO;
    }
    done += static_cast<std::size_t>(count);
  }
  waiting_ = 0;
  return 0;
}

int FileWriter::finish() {
  if (descriptor_ < 0) return 0;
  int failure = writeOut();
  // EINVAL means that the descriptor cannot be synced, as with a pipe.
  if (syncAtFinish_ && failure == 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) failure = errno;
  if (::close(descriptor_) < 0 && errno != EINTR && failure == 0) failure = errno;
  // Makes a second call, such as the destructor's, do nothing.
  descriptor_ = -1;
  return failure;
}

}  // namespace horoskop
