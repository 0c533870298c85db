// The sequential text-file channels through which every data file of the system
// is read and written, the shared number conversions, and name matching without
// regard to letter case. All names are plain names in one working directory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fatal_error.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/replacement_file.h"

namespace horoskop {

// Somewhere else the working directory's files live, for a host whose
// directory is only a working copy (a web page: the data come from the site
// when they are first read, and what the program writes is kept in the
// browser's storage).
class FileStore {
 public:
  virtual ~FileStore() = default;
  // Before a name is opened for reading or tested for: the store may put the
  // file into the directory. A file it cannot get simply stays missing.
  virtual void bringIn(const std::filesystem::path& directory, std::string_view name) = 0;
  // After a file was written and closed, renamed or deleted: the store takes
  // the directory's state of that path (the file there, or its absence). What
  // it cannot keep is a fatal run-time error (61 when its storage is full).
  virtual void keep(const std::filesystem::path& path) = 0;
};

// The channels the program's files go through: every file it reads, and the
// personal data file it writes, the first; the average file the second.
inline constexpr int kFileChannel = 1;
inline constexpr int kAverageFileChannel = 2;

// Every fault is the fatal run-time error: a channel outside 1..3 or not open
// 52, the wrong direction 54, reading past the end 62; failures of the file
// system as `fileErrorNumber` maps them. Opening a channel that is still open
// closes its file first. A name that is not a plain name of the working
// directory (empty when opened, ".", "..", or holding "/" or a zero byte) is
// "path not found" (76).
class TextFile {
 public:
  static constexpr int kChannels = 4;  // channels 1..3 are usable
  // Large enough that reading a sign data file of megabytes takes few system
  // calls; tests pass smaller buffers to cross block boundaries often.
  static constexpr std::size_t kBufferBytes = 65536;
  // A data file larger than this is none the program or the data tool wrote
  // (the largest, a sign data file for every day from 1900 to 2099, is 6.4 MB):
  // it is refused when it is opened, as error 7, for its lines could fill
  // the memory before they end.
  static constexpr long long kLargestDataFileBytes = 64LL << 20;

  explicit TextFile(std::filesystem::path directory = std::filesystem::current_path(),
                    std::size_t bufferBytes = kBufferBytes);
  // Closes what is still open, ignoring failures; a file still open for
  // writing does not take its place, so the old one stays.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  // Null for none: the directory is all there is.
  void setStore(FileStore* store) { store_ = store; }

  // Whether a written file must be on the disk once it is closed, because a
  // person's data would be lost with it, or may wait for the system.
  enum class Persistence { Ordinary, SyncedToDisk };

  void openForReading(int channel, std::string_view name);  // missing file: error 53
  // Created, or emptied. A plain file (or a link, or nothing yet) is written
  // as a new file of a temporary name of its own that replaces the old one
  // when the channel is closed: until then, and after any failure, the name
  // holds the old file, and of two writers the last close wins whole. A pipe
  // or device of the name is written into. A directory is error 75.
  void openForWriting(int channel, std::string_view name, Persistence persistence = Persistence::Ordinary);
  std::string readLine(int channel);
  // The same into `line`, whose storage is reused: for reading many lines.
  void readLine(int channel, std::string& line);
  double readNumber(int channel);
  // Where the item that readNumber took last stands in the file: the offset
  // of its first byte and of the byte after it, separators left out (both 0
  // before the first item).
  using ItemSpan = NumberItemSpan;
  ItemSpan lastNumberItem(int channel);
  bool atEnd(int channel);
  void writeText(int channel, std::string_view text);
  void endLine(int channel);
  void close(int channel);  // a channel that is not open: nothing happens

  // Names are matched without regard to letter case by looking through the
  // directory, unless an entry has exactly the name asked for. A directory
  // that cannot be looked through is a fatal error (75 when access is
  // refused, 76 when it is missing, 57 otherwise), never "not found".
  // Writing never follows a link out of the directory: a link, or a file
  // with other names too, is replaced by a new plain file of that name.
  void deleteFile(std::string_view name);  // every case-insensitive match; none: error 53
  // The same where a file already gone is no fault: a working file that a
  // second instance in the same folder may have deleted first. A directory
  // of the name is still error 53.
  void deleteFileIfPresent(std::string_view name);
  bool fileExists(std::string_view name) const;  // any directory entry, directories too

  // The path of the existing entry that matches the name without regard to
  // letter case (an exact match first), if any.
  std::optional<std::filesystem::path> findEntry(std::string_view name) const;

  // From now on a read that waits for a pipe or terminal asks `keys` now and
  // then whether Ctrl+Break ends the program.
  void watchForBreak(KeyInput& keys) { breakSource_ = &keys; }

 private:
  bool isOpen(int channel) const;
  FileReader& reader(int channel);  // error 52 when not open, 54 when open for writing
  FileWriter& writer(int channel);  // error 52 when not open, 54 when open for reading
  // Finishes the channel's file and frees the channel: 0, or the errno of
  // what failed first.
  int endChannel(int channel);
  // After a failed transfer: the channel is ended and the fault reported.
  [[noreturn]] void abandonChannel(int channel, ErrorNumber number);
  std::filesystem::path pathFor(std::string_view name) const;  // error 76 for a name that is not plain
  // The operations themselves; their public callers name the file in a fault.
  void startReading(int channel, std::string_view name);
  void startWriting(int channel, std::string_view name, Persistence persistence);
  enum class NoMatch { Fault, NoFault };
  void deleteEntries(std::string_view name, NoMatch noMatch);
  std::string_view nameOf(int channel) const;  // the name the channel's file was opened by

  std::filesystem::path directory_;
  FileStore* store_ = nullptr;
  // With a store: the file each channel writes, which the store is told about at its close.
  std::array<std::filesystem::path, kChannels> writtenPaths_;
  std::size_t bufferBytes_ = kBufferBytes;
  KeyInput* breakSource_ = nullptr;
  // The new file a channel writes, when it replaces one at its close;
  // destroyed after the writers, so that what they leave unfinished goes.
  std::array<std::unique_ptr<ReplacementFile>, kChannels> replacements_;
  std::array<Persistence, kChannels> persistence_{};
  // A channel is open for reading when it has a reader, for writing when it
  // has a writer; never both.
  std::array<std::unique_ptr<FileReader>, kChannels> readers_;
  std::array<std::unique_ptr<FileWriter>, kChannels> writers_;
  std::array<std::string, kChannels> names_;
};

}  // namespace horoskop
