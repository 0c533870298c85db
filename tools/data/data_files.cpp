#include "data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "astronomy.h"
#include "messages.h"
#include "platform/fatal_error.h"
#include "platform/replacement_file.h"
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

std::string fileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// A file written beside its place under a temporary name of its own, made
// anew, so nothing outside is written through a link and no other run shares
// it; removed again when writing fails or it never takes its place.
class PendingFile {
 public:
  PendingFile(std::filesystem::path file, const std::vector<std::string>& lines)
      : file_(std::move(file)), replacement_(file_) {
    // A limit on file sizes makes the write fail rather than end the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    if (replacement_.descriptor() < 0) cannotWrite(file_, replacement_.error());
    const std::string bytes = fileBytes(lines);
    int failure = writeAll(replacement_.descriptor(), bytes);
    if (failure == 0) failure = replacement_.closeDescriptor();
    if (failure != 0) cannotWrite(file_, failure);
  }

  // The new file and the old one change places in one step, so the old one
  // can come back (and is removed with the temporary name otherwise); where
  // there is no old one, or the file system cannot exchange, the new file is
  // simply moved there. 0, or the errno.
  int swapIn() {
    struct stat status {};
    if (::lstat(file_.c_str(), &status) == 0) {
      if (::renameat2(AT_FDCWD, replacement_.temporary().c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) == 0) {
        placed_ = Placed::ExchangedWithOld;
        return 0;
      }
      if (errno != EINVAL && errno != ENOSYS) return errno;
      placed_ = Placed::OverOld;
    } else {
      placed_ = Placed::WithoutOld;
    }
    if (const int failure = replacement_.commit(); failure != 0) {
      placed_ = Placed::Not;
      return failure;
    }
    return 0;
  }

  // Undoes swapIn: true when the place holds what it held before.
  bool swapBack() {
    switch (placed_) {
      case Placed::Not:
        return true;
      case Placed::ExchangedWithOld:
        if (::renameat2(AT_FDCWD, replacement_.temporary().c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) != 0)
          return false;
        break;
      case Placed::WithoutOld:
        if (::unlink(file_.c_str()) != 0) return false;
        break;
      case Placed::OverOld:
        return false;  // the old file is gone
    }
    placed_ = Placed::Not;
    return true;
  }

  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Placed { Not, ExchangedWithOld, WithoutOld, OverOld };

  std::filesystem::path file_;
  ReplacementFile replacement_;
  Placed placed_ = Placed::Not;
};

// All files have been written in full; each takes its place in turn. Should
// one fail, those placed before go back, so the old set stays whole; what
// cannot go back is named, with how to mend the set.
void placeAll(const std::filesystem::path& directory, std::vector<std::unique_ptr<PendingFile>>& files) {
  for (std::size_t next = 0; next < files.size(); ++next) {
    const int failure = files[next]->swapIn();
    if (failure == 0) continue;
    std::string mixed;
    for (std::size_t placed = next; placed-- > 0;)
      if (!files[placed]->swapBack())
        mixed = files[placed]->file().filename().string() + (mixed.empty() ? "" : ", ") + mixed;
    const std::string what = files[next]->file().string() + ": cannot be written (" + std::strerror(failure) + ")";
    if (mixed.empty()) throw ToolError(what + "; the files in " + directory.string() + " are the old ones still");
    throw ToolError(what + "; the set in " + directory.string() + " is mixed now: " + mixed +
                    " new, the others old; run the command again once the fault is mended to write the whole set");
  }
}

}  // namespace

// A link at the place is replaced, never written through: it may lead into the bundled data.
void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  if (const int failure = replaceFileContent(file, fileBytes(lines), LinkAtPlace::Replace); failure != 0)
    cannotWrite(file, failure);
}

void writeSignFiles(const std::filesystem::path& directory, DayNumber first, DayNumber last) {
  requireSupported(first);
  requireSupported(last);
  if (last < first)
    throw ToolError("the range ends (" + formatDate(last) + ") before it begins (" + formatDate(first) + ")");
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw ToolError(directory.string() + ": cannot be made (" + error.message() + ")");
  removeAbandonedTemporaries(directory);
  // A directory in a file's place could not be replaced, and a pipe or device
  // is someone's and no data file: found before anything is written.
  for (int sign = 1; sign <= kSigns; ++sign) {
    const auto file = directory / ZodiacSign(sign).dataFileName();
    const auto status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::is_directory(status)) cannotWrite(file, EISDIR);
    if (std::filesystem::is_other(status))
      throw ToolError(file.string() + ": is a pipe, socket or device, not a sign data file; nothing was written");
  }
  const long count = last - first + 1;
  // Each day's values look kWindowDays before and after it.
  const auto sky = dailySky(first - kWindowDays, count + 2 * kWindowDays);
  // All twelve are written completely before any takes its place, so that a
  // failure (a full disk) leaves the old set whole; what was written goes.
  std::vector<std::unique_ptr<PendingFile>> written;
  for (int sign = 1; sign <= kSigns; ++sign) {
    std::vector<std::string> lines;
    lines.reserve(sky.size());
    for (long i = 0; i < count; ++i)
      lines.push_back(recordLine(first + i, categoryValues(sky, static_cast<std::size_t>(i + kWindowDays), sign)));
    written.push_back(std::make_unique<PendingFile>(directory / ZodiacSign(sign).dataFileName(), lines));
  }
  placeAll(directory, written);
}

void writeMessageFile(const std::filesystem::path& file, DayNumber first, long count) {
  if (count < 1 || count > kMaxMessageDays)
    throw ToolError("the message file holds 1 to " + std::to_string(kMaxMessageDays) + " days, not " +
                    std::to_string(count));
  requireSupported(first);
  requireSupported(first + count - 1);
  writeLines(file, tickerLines(first, count));
}

// Read as the program reads it; a file that would stop the program covers nothing.
bool messageFileCovers(const std::filesystem::path& file, DayNumber day) {
  const std::string date = formatDate(day);
  try {
    TextFile files(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    files.openForReading(kFileChannel, file.filename().string());
    bool covered = false;
    std::size_t tickerLines = 0;
    while (!files.atEnd(kFileChannel)) {
      countTickerLine(tickerLines);  // beyond kTickerLineCapacity the program stops
      if (tickerLineNamesDate(tickerLineOf(files.readLine(kFileChannel)), date)) covered = true;
    }
    files.close(kFileChannel);
    return covered;
  } catch (const FatalError&) {
    return false;
  }
}

}  // namespace horoskop::data
