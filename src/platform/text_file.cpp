#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/byte_scan.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"


namespace horoskop {
namespace {

constexpr int kNoByte = -1;
constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kEndOfData = 26;  // Ctrl-Z: the data end here, wherever it stands
constexpr int kBlank = 32;
constexpr int kDoubleQuote = 34;
constexpr int kComma = 44;
constexpr std::size_t kItemBytes = 255;
constexpr std::size_t kExactWholeDigits = 15;

// What a byte does in a number item: it ends the item, is dropped, or is kept.
enum class ItemByte : std::uint8_t { Kept, Digit, Dropped, Ends };

constexpr std::array<ItemByte, 256> itemByteKinds() {
  std::array<ItemByte, 256> kinds{};
  kinds.fill(ItemByte::Kept);
  for (int digit = '0'; digit <= '9'; ++digit) kinds[digit] = ItemByte::Digit;
  kinds[kTab] = kinds[kLineFeed] = ItemByte::Dropped;
  kinds[kComma] = kinds[kBlank] = kinds[kCarriageReturn] = kinds[kEndOfData] = ItemByte::Ends;
  return kinds;
}
constexpr std::array<ItemByte, 256> kItemByteKinds = itemByteKinds();

using namespace file_error;

// A name must stay inside the working directory: no separators, no parent.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

char foldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// Every entry of the directory whose name matches, in name order so that the
// choice among several is the same on every run.
std::vector<std::filesystem::path> entriesIgnoringCase(const std::filesystem::path& directory,
                                                       std::string_view name, std::error_code& error) {
  std::vector<std::filesystem::path> matches;
  std::filesystem::directory_iterator entry(directory, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    if (sameNameIgnoringCase(entry->path().filename().native(), name)) matches.push_back(entry->path());
  std::sort(matches.begin(), matches.end());
  return matches;
}

// The descriptor, or -1 with errno set. Opening never waits on a pipe; a
// pipe or terminal is then read as usual once it has nothing yet (see fill).
int openDescriptor(const std::filesystem::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// The same for writing, with what the file is; what is not a plain file is
// written as usual.
int openDescriptor(const std::filesystem::path& path, int flags, struct stat& status) {
  const int descriptor = openDescriptor(path, flags);
  if (descriptor < 0) return descriptor;
  if (::fstat(descriptor, &status) != 0) status = {};
  if (!S_ISREG(status.st_mode)) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

bool entryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

struct TextFile::Channel {
  Direction direction = Direction::Reading;
  int descriptor = -1;
  std::size_t position = 0;  // reading: the next byte; writing: bytes waiting
  std::size_t filled = 0;    // reading: bytes of the file held in the buffer
  // Reading: where the first byte 26 of the block stands, or `filled`. Byte 26
  // is never consumed, so `position` never passes it.
  std::size_t endOfData = 0;
  std::size_t capacity = 0;
  std::uint64_t written = 0;  // writing: bytes that reached the file
  std::uint64_t blockStart = 0;  // reading: where the block held in the buffer starts in the file
  ItemSpan lastItem;             // reading: the number item taken last
  std::uint64_t sizeToCut = 0;  // writing a plain file: its size before, cut to `written` at the end
  std::unique_ptr<unsigned char[]> buffer;  // beyond what is held, only the zero bytes behind it are read
  // Reading lines in place: where the block's carriage returns stand, in
  // order, listed once a block when first needed, and the first of them not
  // before `position`.
  std::vector<std::uint32_t> returns;  // the first `returnCount` entries
  std::size_t returnCount = 0;
  std::size_t nextReturn = 0;
  bool returnsMarked = false;

  // Reading: zero bytes stand behind the bytes held, so that the next few
  // bytes can be looked at without counting what is left.
  static constexpr std::size_t kLookahead = 4;

  // `spare` is the buffer of a channel closed before, or null.
  Channel(std::size_t bufferBytes, std::unique_ptr<unsigned char[]> spare)
      : capacity(bufferBytes),
        buffer(spare ? std::move(spare) : std::make_unique_for_overwrite<unsigned char[]>(bufferBytes + kLookahead)) {
    std::memset(buffer.get(), 0, kLookahead);  // nothing is held yet
  }

  // The next byte without consuming it; kNoByte at the physical end.
  int peek() {
    if (position == filled && !refill()) return kNoByte;
    return buffer[position];
  }
  void advance() { ++position; }

  bool refill() {
    if (const int failure = fill(); failure != 0) raiseFatalError(fileErrorNumber(failure, FileOperation::Transfer));
    return filled > 0;
  }

  // The next block: 0, or the errno of the failed read.
  int fill() {
    blockStart += filled;
    position = 0;
    filled = 0;
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer.get(), capacity)) < 0) {
      if (errno == EINTR) continue;
      // A pipe or terminal with nothing to read yet: from now on it is waited for.
      const int flags = errno == EAGAIN || errno == EWOULDBLOCK ? ::fcntl(descriptor, F_GETFL) : -1;
      if (flags < 0 || (flags & O_NONBLOCK) == 0) return errno;
      if (::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) return errno;
    }
    filled = static_cast<std::size_t>(count);
    returnsMarked = false;
    std::memset(buffer.get() + filled, 0, kLookahead);
    const void* stop = std::memchr(buffer.get(), kEndOfData, filled);
    endOfData = stop ? static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - buffer.get()) : filled;
    return 0;
  }

  // Finding each line's end with a search of its own would make every line
  // wait for the search of the one before; the carriage returns of the
  // whole block are listed at once instead.
  void markReturns() {
    returnCount = listCarriageReturns(buffer.get(), filled, returns);
    nextReturn = 0;
    returnsMarked = true;
  }

  // Where the line from `position` ends within the block: at the first
  // carriage return or byte 26, or at `endOfData`.
  std::size_t lineEnd() {
    if (!returnsMarked) markReturns();
    while (nextReturn < returnCount && returns[nextReturn] < position) ++nextReturn;
    return nextReturn < returnCount ? std::min<std::size_t>(returns[nextReturn], endOfData) : endOfData;
  }

  // From the line at `position` on, the first line of the block that begins
  // with the prefix (which holds no carriage return and no byte 26): true
  // with `position` at its start; false with `position` at the start of a
  // line that may go on in the next block, or at the end of the data. Each
  // line costs a comparison and the next entry of the list of returns.
  bool skipToLineStartingWith(std::string_view prefix) {
    const unsigned char* const bytes = buffer.get();
    const std::size_t length = prefix.size();
    // Most lines differ within their first eight bytes: those are compared
    // as one word.
    std::uint64_t prefixHead = 0;
    if (length >= 8) std::memcpy(&prefixHead, prefix.data(), 8);
    const auto beginsWithPrefix = [&](std::size_t at) {
      if (length < 8) return std::memcmp(bytes + at, prefix.data(), length) == 0;
      std::uint64_t head = 0;
      std::memcpy(&head, bytes + at, 8);
      return head == prefixHead && std::memcmp(bytes + at + 8, prefix.data() + 8, length - 8) == 0;
    };
    std::size_t start = position;
    lineEnd();  // sets nextReturn to the first return from `start` on
    while (start < endOfData) {
      if (start + length > filled) break;  // the line may go on in the next block
      if (beginsWithPrefix(start)) {
        position = start;
        return true;
      }
      if (nextReturn == returnCount || returns[nextReturn] >= endOfData) break;  // the last line held
      std::size_t next = returns[nextReturn] + 1;
      if (next == filled) break;  // a line feed may follow in the next block
      if (bytes[next] == kLineFeed) ++next;
      start = next;
      ++nextReturn;  // only now: it stays the first return from the start of the line where the search stops
    }
    position = std::min(start, endOfData);
    return false;
  }

  // The common item of a picture file: one or two digits, then a blank
  // before the next digit, a comma or a line end, all in the buffer (the
  // zero bytes behind what is held fail every test). False, with nothing
  // consumed, for anything else, which the general reading handles.
  bool readPlainNumber(double& value) {
    const unsigned char* at = buffer.get() + position;
    const unsigned first = at[0] - static_cast<unsigned>('0');
    if (first > 9) return false;
    const unsigned second = at[1] - static_cast<unsigned>('0');
    // One digit or two, told by arithmetic rather than a branch: the two kinds
    // alternate unpredictably in a picture.
    const unsigned twoDigits = second <= 9 ? 1 : 0;
    const unsigned number = first + twoDigits * (first * 9 + second);
    at += 1 + twoDigits;  // a third digit fails every test below
    if (at[0] == kBlank) {
      if (at[1] - static_cast<unsigned>('0') > 9) return false;
      at += 1;
    } else if (at[0] == kComma) {
      at += 1;
    } else if (at[0] == kCarriageReturn) {
      if (at + 1 == buffer.get() + filled) return false;  // a line feed may follow in the next block
      if (at[1] == kLineFeed) {
        at += 2;
      } else {
        at += 1;
      }
    } else {
      return false;
    }
    lastItem = {blockStart + position, blockStart + position + 1 + twoDigits};
    position = static_cast<std::size_t>(at - buffer.get());
    value = number;
    return true;
  }

  // Any item, by the full rules; kept out of line so that the common case
  // above stays small.
  [[gnu::noinline]] double readNumberItem();

  // 0, or the errno of the failed write; what could not be written is dropped.
  int writeOut() {
    std::size_t done = 0;
    while (done < position) {
      const ssize_t count = ::write(descriptor, buffer.get() + done, position - done);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        position = 0;
        return count < 0 ? errno : EIO;
      }
      done += static_cast<std::size_t>(count);
      written += static_cast<std::uint64_t>(count);
    }
    position = 0;
    return 0;
  }

  // 0, or the errno of what failed first.
  int release() {
    int failure = direction == Direction::Writing ? writeOut() : 0;
    // What the file held before beyond the new bytes goes, also after a failed write.
    if (written < sizeToCut && ::ftruncate(descriptor, static_cast<off_t>(written)) != 0 && failure == 0) failure = errno;
    if (::close(descriptor) < 0 && errno != EINTR && failure == 0) failure = errno;
    descriptor = -1;
    return failure;
  }
};

TextFile::TextFile(std::filesystem::path directory, std::size_t bufferBytes)
    : directory_(std::move(directory)), bufferBytes_(std::max<std::size_t>(bufferBytes, 1)) {}

TextFile::~TextFile() {
  for (auto& channel : channels_)
    if (channel) channel->release();
}

TextFile::Channel& TextFile::channelFor(int channel) {
  if (channel < 1 || channel >= kChannels || !channels_[channel]) raiseFatalError(kChannelNotOpen);
  return *channels_[channel];
}

TextFile::Channel& TextFile::readable(int channel) {
  Channel& open = channelFor(channel);
  if (open.direction != Direction::Reading) raiseFatalError(kWrongDirection);
  return open;
}

TextFile::Channel& TextFile::writable(int channel) {
  Channel& open = channelFor(channel);
  if (open.direction != Direction::Writing) raiseFatalError(kWrongDirection);
  return open;
}

void TextFile::failChannel(int channel, int number) {
  channels_[channel]->release();
  retire(channel);
  raiseFatalError(number);
}

void TextFile::retire(int channel) {
  readers_[channel] = nullptr;
  spareBuffers_[channel] = std::move(channels_[channel]->buffer);
  channels_[channel].reset();
}

void TextFile::startChannel(int channel, int descriptor, Direction direction) {
  try {
    channels_[channel] = std::make_unique<Channel>(bufferBytes_, std::move(spareBuffers_[channel]));
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    raiseFatalError(kOutOfMemory);
  }
  channels_[channel]->direction = direction;
  channels_[channel]->descriptor = descriptor;
  readers_[channel] = direction == Direction::Reading ? channels_[channel].get() : nullptr;
}

bool TextFile::directoryMissing() const {
  std::error_code error;
  return !std::filesystem::is_directory(directory_, error);
}

std::filesystem::path TextFile::pathFor(std::string_view name) const {
  if (!isPlainName(name)) raiseFatalError(kPathNotFound);
  if (auto existing = findEntry(name)) return *existing;
  return directory_ / std::string(name);
}

void TextFile::openForReading(int channel, std::string_view name) {
  if (channel < 1 || channel >= kChannels) raiseFatalError(kChannelNotOpen);
  close(channel);  // a file still open there is written out and closed first
  if (!isPlainName(name)) raiseFatalError(kPathNotFound);
  // The exact name is tried first, so that the usual open costs no look
  // through the directory; only when no entry has exactly that name is one
  // in other letter case looked for.
  const std::filesystem::path exact = directory_ / std::string(name);
  int descriptor = openDescriptor(exact, O_RDONLY);
  int failure = descriptor < 0 ? errno : 0;
  if (failure == ENOENT && !entryExists(exact)) {
    if (const auto other = findEntry(name)) {
      descriptor = openDescriptor(*other, O_RDONLY);
      failure = descriptor < 0 ? errno : 0;
    }
  }
  if (descriptor < 0) {
    if (failure == ENOENT && directoryMissing()) raiseFatalError(kPathNotFound);
    raiseFatalError(fileErrorNumber(failure, FileOperation::OpenForReading));
  }
  startChannel(channel, descriptor, Direction::Reading);
  // The first block is read at once: a directory is refused here, when it is
  // opened, by the read itself.
  if (const int readFailure = channels_[channel]->fill(); readFailure != 0)
    failChannel(channel, fileErrorNumber(readFailure, FileOperation::Transfer));
}

void TextFile::openForWriting(int channel, std::string_view name) {
  if (channel < 1 || channel >= kChannels) raiseFatalError(kChannelNotOpen);
  close(channel);  // a file still open there is written out and closed first
  // A plain file is emptied by cutting it to what was written when it is
  // closed, not when it is opened: on some file systems emptying a file
  // makes its close wait for the disk, and the average file is rewritten on
  // every main screen.
  // An existing file of exactly that name is opened without a look through
  // the directory.
  if (!isPlainName(name)) raiseFatalError(kPathNotFound);
  struct stat status {};
  int descriptor = openDescriptor(directory_ / std::string(name), O_WRONLY, status);
  if (descriptor < 0 && errno == ENOENT) descriptor = openDescriptor(pathFor(name), O_WRONLY | O_CREAT, status);
  if (descriptor < 0) raiseFatalError(fileErrorNumber(errno, FileOperation::OpenForWriting));
  startChannel(channel, descriptor, Direction::Writing);
  // Only a file that held more than is written is cut.
  channels_[channel]->sizeToCut = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

TextFile::Channel* TextFile::openReader(int channel) const {
  return static_cast<unsigned>(channel) < kChannels ? readers_[channel] : nullptr;
}

bool TextFile::atEnd(int channel) {
  // Asked before every line of files of thousands of lines: a held byte
  // before any byte 26 answers at once.
  if (const Channel* file = openReader(channel); file && file->position < file->endOfData) return false;
  const int next = readable(channel).peek();
  return next == kNoByte || next == kEndOfData;
}

std::string TextFile::readLine(int channel) {
  std::string line;
  readLine(channel, line);
  return line;
}

std::string_view TextFile::readLineInPlace(int channel, std::string& spill) {
  if (Channel* file = openReader(channel); file && file->position < file->endOfData) {
    const unsigned char* const bytes = file->buffer.get();
    const std::size_t end = file->lineEnd();
    const std::string_view line(reinterpret_cast<const char*>(bytes + file->position), end - file->position);
    if (end < file->endOfData && end + 1 < file->filled) {  // a carriage return, and the byte after it held
      file->position = end + (bytes[end + 1] == kLineFeed ? 2 : 1);
      return line;
    }
    if (end == file->endOfData && end < file->filled) {  // byte 26, which stays unconsumed
      file->position = end;
      return line;
    }
  }
  // The line goes on in the next block, or the end is near: read by the full rules.
  readLine(channel, spill);
  return spill;
}

std::optional<std::string_view> TextFile::readLinesUntilPrefix(int channel, std::string_view prefix,
                                                               std::string& spill) {
  const auto startsWithPrefix = [prefix](std::string_view line) { return line.substr(0, prefix.size()) == prefix; };
  // A prefix with a carriage return or byte 26 can begin no line, and an
  // empty one begins every line: for those, and at block ends, line by line.
  const bool searchable = !prefix.empty() && prefix.find_first_of("\r\x1a") == std::string_view::npos;
  while (true) {
    Channel* file = openReader(channel);
    if (searchable && file && file->position < file->endOfData) {
      if (file->skipToLineStartingWith(prefix)) return readLineInPlace(channel, spill);
    }
    // The line from here crosses into the next block or the data end near it.
    if (atEnd(channel)) return std::nullopt;
    const std::string_view line = readLineInPlace(channel, spill);
    if (startsWithPrefix(line)) return line;
  }
}

void TextFile::readLine(int channel, std::string& line) {
  Channel& file = readable(channel);
  int next = file.peek();
  if (next == kNoByte || next == kEndOfData) raiseFatalError(kPastEnd);
  line.clear();
  try {
    // Whole runs of line bytes are taken from the buffer at once: the sign data
    // files are searched line by line, thousands of lines per run.
    while (file.peek() != kNoByte) {
      const std::size_t length = file.lineEnd() - file.position;
      line.append(reinterpret_cast<const char*>(file.buffer.get() + file.position), length);
      file.position += length;
      if (file.position == file.filled) continue;  // the line goes on in the next block
      if (file.buffer[file.position] == kCarriageReturn) {
        file.advance();
        if (file.peek() == kLineFeed) file.advance();
      }
      break;  // byte 26 stays unconsumed: the data end there
    }
  } catch (const std::bad_alloc&) {
    raiseFatalError(kOutOfMemory);
  }
}

double TextFile::readNumber(int channel) {
  // Picture files hold thousands of small whole numbers, most of them read
  // here: an open reading channel is found in one step, and only when there
  // is none do the full checks run (and report the fault).
  Channel* file = openReader(channel);
  if (file == nullptr) file = &readable(channel);
  if (double value = 0; file->readPlainNumber(value)) return value;
  return file->readNumberItem();
}

double TextFile::Channel::readNumberItem() {
  Channel& file = *this;
  int next = file.peek();
  while (next == kBlank) {
    file.advance();
    next = file.peek();
  }
  if (next == kNoByte || next == kEndOfData) raiseFatalError(kPastEnd);
  file.lastItem.start = file.blockStart + file.position;

  // The bytes are taken straight from the buffer, and an item of digits only
  // has its value at once.
  std::array<char, kItemBytes> item;  // only the first `length` bytes are ever read
  std::size_t length = 0;
  std::uint64_t digitsValue = 0;  // meaningful while the item holds digits only
  bool digitsOnly = true;
  while (length < kItemBytes && (file.position < file.filled || file.refill())) {
    const unsigned char* const bytes = file.buffer.get();
    const std::size_t filled = file.filled;
    std::size_t position = file.position;  // kept local: the item's bytes may alias the channel
    for (; position < filled && length < kItemBytes; ++position) {
      const unsigned char byte = bytes[position];
      const ItemByte kind = kItemByteKinds[byte];
      if (kind == ItemByte::Ends) break;
      if (kind == ItemByte::Dropped) continue;
      item[length++] = static_cast<char>(byte);
      if (kind == ItemByte::Digit) {
        digitsValue = digitsValue * 10 + (byte - '0');
      } else {
        digitsOnly = false;
      }
    }
    file.position = position;
    if (position < filled) break;  // an end byte, or the item is full
  }
  file.lastItem.end = file.blockStart + file.position;

  next = file.peek();
  while (next == kBlank || next == kTab || next == kLineFeed || next == kDoubleQuote) {
    file.advance();
    next = file.peek();
  }
  if (next == kComma) {
    file.advance();
  } else if (next == kCarriageReturn) {
    file.advance();
    if (file.peek() == kLineFeed) file.advance();
  }
  // Up to 15 digits are exact in a double, as the parser would make them.
  if (digitsOnly && length > 0 && length <= kExactWholeDigits) return static_cast<double>(digitsValue);
  return parseNumber(std::string_view(item.data(), length));
}

void TextFile::writeText(int channel, std::string_view text) {
  Channel& file = writable(channel);
  while (!text.empty()) {
    const std::size_t room = file.capacity - file.position;
    const std::size_t count = std::min(room, text.size());
    std::memcpy(file.buffer.get() + file.position, text.data(), count);
    file.position += count;
    text.remove_prefix(count);
    if (file.position == file.capacity) {
      if (const int failure = file.writeOut(); failure != 0)
        failChannel(channel, fileErrorNumber(failure, FileOperation::Transfer));
    }
  }
}

void TextFile::endLine(int channel) { writeText(channel, "\r\n"); }

void TextFile::close(int channel) {
  if (channel < 1 || channel >= kChannels || !channels_[channel]) return;
  const int failure = channels_[channel]->release();
  retire(channel);
  if (failure != 0) raiseFatalError(fileErrorNumber(failure, FileOperation::Transfer));
}

TextFile::ItemSpan TextFile::lastNumberItem(int channel) { return readable(channel).lastItem; }

std::optional<std::filesystem::path> TextFile::findEntry(std::string_view name) const {
  if (!isPlainName(name)) return std::nullopt;
  std::error_code error;
  auto exact = directory_ / std::string(name);
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  const auto matches = entriesIgnoringCase(directory_, name, error);
  if (matches.empty()) return std::nullopt;
  return matches.front();
}

bool TextFile::fileExists(std::string_view name) const { return findEntry(name).has_value(); }

void TextFile::deleteFile(std::string_view name) {
  if (name.empty()) raiseFatalError(kInvalidArgument);
  if (!isPlainName(name)) raiseFatalError(kPathNotFound);
  std::error_code error;
  const auto matches = entriesIgnoringCase(directory_, name, error);
  if (error) {
    if (directoryMissing()) raiseFatalError(kPathNotFound);
    raiseFatalError(fileErrorNumber(error.value(), FileOperation::Remove));
  }
  int deleted = 0;
  for (const auto& path : matches) {
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) continue;
    if (::unlink(path.c_str()) == 0) {
      ++deleted;
    } else if (errno != ENOENT) {
      raiseFatalError(fileErrorNumber(errno, FileOperation::Remove));
    }
  }
  if (deleted == 0) raiseFatalError(kFileNotFound);
}

void TextFile::renameFile(std::string_view from, std::string_view to) {
  const auto source = pathFor(from);
  const auto target = pathFor(to);
  if (::rename(source.c_str(), target.c_str()) != 0) {
    const int failure = errno;
    if (failure == ENOENT && directoryMissing()) raiseFatalError(kPathNotFound);
    raiseFatalError(fileErrorNumber(failure, FileOperation::Rename));
  }
}

}  // namespace horoskop
