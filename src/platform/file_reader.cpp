#include "platform/file_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/number_text.h"

namespace horoskop {
namespace {

constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kEndOfData = 26;  // Ctrl-Z: the data end here, wherever it stands
constexpr int kBlank = 32;
constexpr int kDoubleQuote = 34;
constexpr int kComma = 44;
constexpr std::size_t kItemBytes = 255;
constexpr std::size_t kExactWholeDigits = 15;

bool endsItem(int byte) { return byte == kComma || byte == kBlank || byte == kCarriageReturn || byte == kEndOfData; }

}  // namespace

FileReader::FileReader(int descriptor, std::size_t bufferBytes, KeyInput* breakSource)
    : descriptor_(descriptor),
      breakSource_(breakSource),
      capacity_(bufferBytes),
      buffer_(std::unique_ptr<unsigned char[]>(new unsigned char[bufferBytes])) {}

FileReader::~FileReader() { finish(); }

int FileReader::finish() {
  if (descriptor_ < 0) return 0;
  const int failure = ::close(descriptor_) < 0 && errno != EINTR ? errno : 0;
  descriptor_ = -1;
  return failure;
}

int FileReader::fill() {
  blockStart_ += filled_;
  position_ = 0;
  filled_ = 0;
  ssize_t count = 0;
  while ((count = ::read(descriptor_, buffer_.get(), capacity_)) < 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (const int failure = awaitData(); failure != 0) return failure;
  }
  filled_ = static_cast<std::size_t>(count);
  const void* stop = std::memchr(buffer_.get(), kEndOfData, filled_);
  endOfData_ = stop ? static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - buffer_.get()) : filled_;
  return 0;
}

// Files are opened without waiting, so that opening a pipe never hangs; a
// pipe or terminal with nothing to read yet is waited for a little at a
// time, and between the waits Ctrl+Break (or a signal that stands for it)
// ends the program.
int FileReader::awaitData() {
  constexpr int kWaitMilliseconds = 100;
  pollfd watched{descriptor_, POLLIN, 0};
  if (::poll(&watched, 1, kWaitMilliseconds) < 0 && errno != EINTR) return errno;
  if (breakSource_ && breakSource_->breakRequested()) throw BreakRequest{};
  return 0;
}

bool FileReader::refill() {
  if (const int failure = fill(); failure != 0) raiseFatalError(fileErrorNumber(failure, FileOperation::Read));
  return filled_ > 0;
}

bool FileReader::atEnd() {
  const int next = peek();
  return next == kNoByte || next == kEndOfData;
}

void FileReader::readLine(std::string& line) {
  if (atEnd()) raiseFatalError(ErrorNumber::PastEnd);
  line.clear();
  try {
    while (true) {
      // The line's end in this block: a carriage return, or byte 26, or the
      // block's end, after which the line goes on in the next block.
      const unsigned char* const start = buffer_.get() + position_;
      const auto* const lineEnd =
          static_cast<const unsigned char*>(std::memchr(start, kCarriageReturn, endOfData_ - position_));
      const std::size_t length = lineEnd ? static_cast<std::size_t>(lineEnd - start) : endOfData_ - position_;
      line.append(reinterpret_cast<const char*>(start), length);
      position_ += length;
      if (lineEnd) {
        advance();
        if (peek() == kLineFeed) advance();
        return;
      }
      if (position_ < filled_ || !refill()) return;  // byte 26 stays untaken; or the file ends
    }
  } catch (const std::bad_alloc&) {
    raiseFatalError(ErrorNumber::OutOfMemory);
  }
}

double FileReader::readNumber() {
  int next = peek();
  while (next == kBlank) {
    advance();
    next = peek();
  }
  if (next == kNoByte || next == kEndOfData) raiseFatalError(ErrorNumber::PastEnd);

  // The item: up to 255 bytes before a comma, blank, carriage return or byte
  // 26; tabs and line feeds in it are dropped.
  std::array<char, kItemBytes> item;  // only the first `length` bytes are ever read
  std::size_t length = 0;
  // An item of digits only, the numbers of a picture file, is valued as it
  // is collected: the parser would give the same, at several times the cost
  // (the ten pictures of a main screen hold thousands of numbers).
  std::uint64_t digitsValue = 0;
  bool digitsOnly = true;
  lastItem_.start = blockStart_ + position_;
  while (length < kItemBytes && next != kNoByte && !endsItem(next)) {
    if (next != kTab && next != kLineFeed) {
      item[length++] = static_cast<char>(next);
      if (next >= '0' && next <= '9') {
        digitsValue = digitsValue * 10 + static_cast<std::uint64_t>(next - '0');
      } else {
        digitsOnly = false;
      }
    }
    advance();
    next = peek();
  }
  lastItem_.end = blockStart_ + position_;

  // What separates it from the next item.
  while (next == kBlank || next == kTab || next == kLineFeed || next == kDoubleQuote) {
    advance();
    next = peek();
  }
  if (next == kComma) {
    advance();
  } else if (next == kCarriageReturn) {
    advance();
    if (peek() == kLineFeed) advance();
  }
  // Up to 15 digits are exact in a double, as the parser makes them.
  if (digitsOnly && length > 0 && length <= kExactWholeDigits) return static_cast<double>(digitsValue);
  return parseNumber(std::string_view(item.data(), length));
}

}  // namespace horoskop
