#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/file_error.h"

namespace horoskop {
namespace {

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

[[noreturn]] void failSearch(int osError) { raiseFatalError(fileErrorNumber(osError, FileOperation::Search)); }

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

// Every entry of the directory whose name matches, in name order so that the
// choice among several is the same on every run. A directory that cannot be
// read to its end is a fatal error: "no such entry" would be a guess.
std::vector<std::filesystem::path> entriesIgnoringCase(const std::filesystem::path& directory,
                                                       std::string_view name) {
  int descriptor = -1;
  do {
    descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) failSearch(errno);
  const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(descriptor));
  if (!listing) {
    const int failure = errno;
    ::close(descriptor);
    failSearch(failure);
  }
  std::vector<std::filesystem::path> matches;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(listing.get());
    if (entry == nullptr) {
      if (errno != 0) failSearch(errno);
      break;
    }
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != ".." && sameNameIgnoringCase(entryName, name))
      matches.push_back(directory / entryName);
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// True when the entry exists (a link counts, whatever it points to), false
// when it does not; any other answer of the system is a fatal error.
bool entryExists(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return true;
  if (errno == ENOENT || errno == ENAMETOOLONG) return false;  // a name too long cannot exist either
  failSearch(errno);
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

// The made channel; out of memory, the descriptor is closed and it is error 7.
template <typename Make>
auto withMemory(int descriptor, Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    raiseFatalError(ErrorNumber::OutOfMemory);
  }
}

// The fault of `action` names the file it concerns, for the explanation that
// may go with the report.
template <typename Action>
decltype(auto) naming(std::string_view name, Action&& action) {
  try {
    return action();
  } catch (FatalError& error) {
    if (error.file.empty()) error.file = name;
    throw;
  }
}

}  // namespace

TextFile::TextFile(std::filesystem::path directory, std::size_t bufferBytes)
    : directory_(std::move(directory)), bufferBytes_(std::max<std::size_t>(bufferBytes, 1)) {}

TextFile::~TextFile() = default;  // the writers finish before their replacements go

bool TextFile::isOpen(int channel) const {
  return channel >= 1 && channel < kChannels && (readers_[channel] || writers_[channel]);
}

FileReader& TextFile::reader(int channel) {
  if (!isOpen(channel)) raiseFatalError(ErrorNumber::ChannelNotOpen);
  if (!readers_[channel]) raiseFatalError(ErrorNumber::WrongDirection);
  return *readers_[channel];
}

FileWriter& TextFile::writer(int channel) {
  if (!isOpen(channel)) raiseFatalError(ErrorNumber::ChannelNotOpen);
  if (!writers_[channel]) raiseFatalError(ErrorNumber::WrongDirection);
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

void TextFile::abandonChannel(int channel, ErrorNumber number) {
  writtenPaths_[channel].clear();
  endChannel(channel);
  replacements_[channel].reset();  // the new file goes, the old one stays
  raiseFatalError(number);
}

std::filesystem::path TextFile::pathFor(std::string_view name) const {
  if (!isPlainName(name)) raiseFatalError(ErrorNumber::PathNotFound);
  if (auto existing = findEntry(name)) return *existing;
  return directory_ / std::string(name);
}

void TextFile::openForReading(int channel, std::string_view name) {
  if (channel < 1 || channel >= kChannels) raiseFileError(ErrorNumber::ChannelNotOpen, name);
  close(channel);  // a file still open there is written out and closed first
  naming(name, [&] { startReading(channel, name); });
  names_[channel] = name;
}

void TextFile::startReading(int channel, std::string_view name) {
  if (!isPlainName(name)) raiseFatalError(ErrorNumber::PathNotFound);
  if (store_) store_->bringIn(directory_, name);
  // The exact name is tried first, so that the usual open costs no look
  // through the directory; only when no entry has exactly that name is one
  // in other letter case looked for. Reading may follow a link: the data
  // files may be shared from elsewhere.
  const std::filesystem::path exact = directory_ / std::string(name);
  int descriptor = openDescriptor(exact, O_RDONLY);
  int failure = descriptor < 0 ? errno : 0;
  if (failure == ENOENT && !entryExists(exact)) {
    if (const auto other = findEntry(name)) {
      descriptor = openDescriptor(*other, O_RDONLY);
      failure = descriptor < 0 ? errno : 0;
    }
  }
  if (descriptor < 0) raiseFatalError(fileErrorNumber(failure, FileOperation::OpenForReading));
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > kLargestDataFileBytes) {
    ::close(descriptor);
    raiseFatalError(ErrorNumber::OutOfMemory);
  }
  readers_[channel] =
      withMemory(descriptor, [&] { return std::make_unique<FileReader>(descriptor, bufferBytes_, breakSource_); });
  // The first block is read at once: a directory is refused here, when it is
  // opened, by the read itself.
  if (const int readFailure = readers_[channel]->start(); readFailure != 0)
    abandonChannel(channel, fileErrorNumber(readFailure, FileOperation::Read));
}

void TextFile::openForWriting(int channel, std::string_view name, Persistence persistence) {
  if (channel < 1 || channel >= kChannels) raiseFileError(ErrorNumber::ChannelNotOpen, name);
  close(channel);  // a file still open there is written out and closed first
  naming(name, [&] { startWriting(channel, name, persistence); });
  names_[channel] = name;
}

void TextFile::startWriting(int channel, std::string_view name, Persistence persistence) {
  // The existing entry of the name (the exact name first), or the name anew.
  const std::filesystem::path path = pathFor(name);
  struct stat status {};
  const bool exists = ::lstat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) raiseFatalError(fileErrorNumber(EISDIR, FileOperation::OpenForWriting));
  int descriptor = -1;
  std::unique_ptr<ReplacementFile> replacement;
  if (exists && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    // A pipe or device is written into; it has no old content to keep.
    descriptor = openDescriptor(path, O_WRONLY | O_NOFOLLOW);
    if (descriptor < 0) raiseFatalError(fileErrorNumber(errno, FileOperation::OpenForWriting));
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  } else {
    // Never written through: a link, or a file with other names too, is
    // replaced like any other file, so nothing outside the directory changes.
    try {
      replacement = std::make_unique<ReplacementFile>(path);
    } catch (const std::bad_alloc&) {
      raiseFatalError(ErrorNumber::OutOfMemory);
    }
    if (replacement->descriptor() < 0)
      raiseFatalError(fileErrorNumber(replacement->error(), FileOperation::OpenForWriting));
    descriptor = replacement->releaseDescriptor();
  }
  const bool sync = persistence == Persistence::SyncedToDisk;
  writers_[channel] =
      withMemory(descriptor, [&] { return std::make_unique<FileWriter>(descriptor, bufferBytes_, sync); });
  replacements_[channel] = std::move(replacement);
  persistence_[channel] = persistence;
  if (store_) writtenPaths_[channel] = path;
}

std::string_view TextFile::nameOf(int channel) const {
  return channel >= 1 && channel < kChannels ? std::string_view(names_[channel]) : std::string_view();
}

bool TextFile::atEnd(int channel) {
  return naming(nameOf(channel), [&] { return reader(channel).atEnd(); });
}

std::string TextFile::readLine(int channel) {
  std::string line;
  readLine(channel, line);
  return line;
}

void TextFile::readLine(int channel, std::string& line) {
  naming(nameOf(channel), [&] { reader(channel).readLine(line); });
}

double TextFile::readNumber(int channel) {
  return naming(nameOf(channel), [&] { return reader(channel).readNumber(); });
}

void TextFile::writeText(int channel, std::string_view text) {
  naming(nameOf(channel), [&] {
    if (const int failure = writer(channel).write(text); failure != 0)
      abandonChannel(channel, fileErrorNumber(failure, FileOperation::Write));
  });
}

void TextFile::endLine(int channel) { writeText(channel, "\r\n"); }

void TextFile::close(int channel) {
  if (!isOpen(channel)) return;
  const FileOperation operation = readers_[channel] ? FileOperation::Read : FileOperation::Write;
  const std::filesystem::path written = std::exchange(writtenPaths_[channel], {});
  // Destroyed on the way out, so that a new file that fails goes.
  const std::unique_ptr<ReplacementFile> replacement = std::move(replacements_[channel]);
  const std::string name = std::exchange(names_[channel], {});
  if (const int failure = endChannel(channel); failure != 0) raiseFileError(fileErrorNumber(failure, operation), name);
  if (replacement) {
    if (const int failure = replacement->commit(); failure != 0)
      raiseFileError(fileErrorNumber(failure, FileOperation::Rename), name);
    // Only the rename's own entry is then still to reach the disk; should
    // that fail, the file is in place all the same.
    if (persistence_[channel] == Persistence::SyncedToDisk) syncDirectory(directory_);
  }
  if (!written.empty()) store_->keep(written);
}

TextFile::ItemSpan TextFile::lastNumberItem(int channel) { return reader(channel).lastNumberItem(); }

std::optional<std::filesystem::path> TextFile::findEntry(std::string_view name) const {
  if (!isPlainName(name)) return std::nullopt;
  auto exact = directory_ / std::string(name);
  if (entryExists(exact)) return exact;
  const auto matches = entriesIgnoringCase(directory_, name);
  if (matches.empty()) return std::nullopt;
  return matches.front();
}

bool TextFile::fileExists(std::string_view name) const {
  return naming(name, [&] {
    if (store_ && isPlainName(name)) store_->bringIn(directory_, name);
    return findEntry(name).has_value();
  });
}

// Every match goes, so the whole directory is looked through even when the
// exact name exists; if it cannot be, nothing is deleted.
void TextFile::deleteFile(std::string_view name) {
  naming(name, [&] { deleteEntries(name, NoMatch::Fault); });
}

void TextFile::deleteFileIfPresent(std::string_view name) {
  naming(name, [&] { deleteEntries(name, NoMatch::NoFault); });
}

void TextFile::deleteEntries(std::string_view name, NoMatch noMatch) {
  if (name.empty()) raiseFatalError(ErrorNumber::InvalidArgument);
  if (!isPlainName(name)) raiseFatalError(ErrorNumber::PathNotFound);
  int deleted = 0, directories = 0;
  for (const auto& path : entriesIgnoringCase(directory_, name)) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) continue;  // gone in the meantime
      raiseFatalError(fileErrorNumber(errno, FileOperation::Remove));
    }
    if (S_ISDIR(status.st_mode)) {
      ++directories;
      continue;
    }
    // A link is removed itself; what it points to stays.
    if (::unlink(path.c_str()) == 0) {
      ++deleted;
      if (store_) store_->keep(path);
    } else if (errno != ENOENT) {
      raiseFatalError(fileErrorNumber(errno, FileOperation::Remove));
    }
  }
  // A directory of the name is never a file gone.
  if (deleted == 0 && (noMatch == NoMatch::Fault || directories > 0)) raiseFatalError(ErrorNumber::FileNotFound);
}

}  // namespace horoskop
