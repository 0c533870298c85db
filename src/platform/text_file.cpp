#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/file_error.h"

namespace horoskop {
namespace {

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

// The made channel; out of memory, the descriptor is closed and it is error 7.
template <typename Make>
auto withMemory(int descriptor, Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    raiseFatalError(kOutOfMemory);
  }
}

bool entryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

TextFile::TextFile(std::filesystem::path directory, std::size_t bufferBytes)
    : directory_(std::move(directory)), bufferBytes_(std::max<std::size_t>(bufferBytes, 1)) {}

TextFile::~TextFile() = default;  // the channels' files are finished, failures ignored

bool TextFile::isOpen(int channel) const {
  return channel >= 1 && channel < kChannels && (readers_[channel] || writers_[channel]);
}

FileReader& TextFile::reader(int channel) {
  if (!isOpen(channel)) raiseFatalError(kChannelNotOpen);
  if (!readers_[channel]) raiseFatalError(kWrongDirection);
  return *readers_[channel];
}

FileWriter& TextFile::writer(int channel) {
  if (!isOpen(channel)) raiseFatalError(kChannelNotOpen);
  if (!writers_[channel]) raiseFatalError(kWrongDirection);
  return *writers_[channel];
}

int TextFile::endChannel(int channel) {
  int failure = 0;
  if (readers_[channel]) failure = readers_[channel]->finish();
  if (writers_[channel]) failure = writers_[channel]->finish();
  readers_[channel].reset();
  writers_[channel].reset();
  return failure;
}

void TextFile::abandonChannel(int channel, int number) {
  endChannel(channel);
  raiseFatalError(number);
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
  readers_[channel] = withMemory(descriptor, [&] { return std::make_unique<FileReader>(descriptor, bufferBytes_); });
  // The first block is read at once: a directory is refused here, when it is
  // opened, by the read itself.
  if (const int readFailure = readers_[channel]->start(); readFailure != 0)
    abandonChannel(channel, fileErrorNumber(readFailure, FileOperation::Read));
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
  // Only a plain file that held more than is written is cut.
  const std::uint64_t sizeBefore = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  writers_[channel] =
      withMemory(descriptor, [&] { return std::make_unique<FileWriter>(descriptor, bufferBytes_, sizeBefore); });
}

bool TextFile::atEnd(int channel) { return reader(channel).atEnd(); }

std::string TextFile::readLine(int channel) {
  std::string line;
  readLine(channel, line);
  return line;
}

void TextFile::readLine(int channel, std::string& line) { reader(channel).readLine(line); }

double TextFile::readNumber(int channel) { return reader(channel).readNumber(); }

void TextFile::writeText(int channel, std::string_view text) {
  if (const int failure = writer(channel).write(text); failure != 0)
    abandonChannel(channel, fileErrorNumber(failure, FileOperation::Write));
}

void TextFile::endLine(int channel) { writeText(channel, "\r\n"); }

void TextFile::close(int channel) {
  if (!isOpen(channel)) return;
  const FileOperation operation = readers_[channel] ? FileOperation::Read : FileOperation::Write;
  if (const int failure = endChannel(channel); failure != 0) raiseFatalError(fileErrorNumber(failure, operation));
}

TextFile::ItemSpan TextFile::lastNumberItem(int channel) { return reader(channel).lastNumberItem(); }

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
