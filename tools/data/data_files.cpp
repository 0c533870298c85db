#include "data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <system_error>

#include "astronomy.h"
#include "messages.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "sign_values.h"

namespace horoskop::data {
namespace {

void requireSupported(DayNumber day) {
  if (!isSupportedDay(day))
    throw ToolError("the day " + formatDate(day) + " lies outside the supported range " +
                    formatDate(kFirstSupportedDate) + " to " + formatDate(kLastSupportedDate));
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int osError) {
  throw ToolError(file.string() + ": cannot be written (" + std::strerror(osError) + ")");
}

// A file written beside its place: the lines go to `file` + ".new", made
// anew (an old one, or a link of that name, is removed first, so nothing
// outside is written through it). Removed again when writing fails.
class PendingFile {
 public:
  PendingFile(std::filesystem::path file, const std::vector<std::string>& lines)
      : file_(std::move(file)), temporary_(file_.string() + ".new") {
    // A limit on file sizes makes the write fail rather than end the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    if (::unlink(temporary_.c_str()) != 0 && errno != ENOENT) cannotWrite(file_, errno);
    const int descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) cannotWrite(file_, errno);
    pending_ = true;
    std::string bytes;
    for (const std::string& line : lines) {
      bytes += line;
      bytes += "\r\n";
    }
    int failure = writeAll(descriptor, bytes);
    if (::close(descriptor) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure != 0) {
      ::unlink(temporary_.c_str());  // the destructor of an unfinished constructor does not run
      cannotWrite(file_, failure);
    }
  }
  ~PendingFile() {
    if (pending_) ::unlink(temporary_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The written file takes the place of the old one in one step.
  void commit() {
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) cannotWrite(file_, errno);
    pending_ = false;
  }

  const std::filesystem::path& file() const { return file_; }

 private:
  static int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return count < 0 ? errno : EIO;
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
  }

  std::filesystem::path file_;
  std::filesystem::path temporary_;
  bool pending_ = false;
};

}  // namespace

void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  PendingFile pending(file, lines);
  pending.commit();
}

void writeSignFiles(const std::filesystem::path& directory, DayNumber first, DayNumber last) {
  requireSupported(first);
  requireSupported(last);
  if (last < first) throw ToolError("the range ends (" + formatDate(last) + ") before it begins (" + formatDate(first) + ")");
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw ToolError(directory.string() + ": cannot be made (" + error.message() + ")");
  // A directory in a file's place could not be replaced: found before anything is written.
  for (int sign = 1; sign <= kSigns; ++sign) {
    const auto file = directory / signDataFileName(sign);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file, error)))
      cannotWrite(file, EISDIR);
  }
  const long count = last - first + 1;
  const auto sky = dailySky(first, count);
  // All twelve are written completely before any takes its place, so that a
  // failure (a full disk) leaves the old set whole; what was written goes.
  std::vector<std::unique_ptr<PendingFile>> written;
  for (int sign = 1; sign <= kSigns; ++sign) {
    std::vector<std::string> lines;
    lines.reserve(sky.size());
    for (long i = 0; i < count; ++i) lines.push_back(recordLine(first + i, categoryValues(sky[static_cast<std::size_t>(i)], sign)));
    written.push_back(std::make_unique<PendingFile>(directory / signDataFileName(sign), lines));
  }
  for (const auto& file : written) file->commit();
}

void writeMessageFile(const std::filesystem::path& file, DayNumber first, long count) {
  if (count < 1 || count > kMaxMessageDays)
    throw ToolError("the message file holds 1 to " + std::to_string(kMaxMessageDays) + " days, not " + std::to_string(count));
  requireSupported(first);
  requireSupported(first + count - 1);
  writeLines(file, tickerLines(first, count));
}

// Read as the program reads it; a file that would stop the program covers nothing.
bool messageFileCovers(const std::filesystem::path& file, DayNumber day) {
  const std::string date = formatDate(day);
  try {
    TextFile files(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    files.openForReading(1, file.filename().string());
    bool covered = false;
    std::size_t entries = 0;
    while (!files.atEnd(1)) {
      countMessageEntry(entries);  // beyond the list's capacity the program stops
      if (entryNamesDate(messageEntry(files.readLine(1)), date)) covered = true;
    }
    files.close(1);
    return covered;
  } catch (const FatalError&) {
    return false;
  }
}

}  // namespace horoskop::data
