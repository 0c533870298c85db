/*
 * Writes a file's new content under a temporary name and renames it over the old file, handing
 * failures back as errno values. A ReplacementFile opens the temporary file in its constructor,
 * the caller writes through its descriptor, commit closes and renames it, and the destructor
 * unlinks what was never committed. The temporary name carries the writer's process number, by
 * which abandonedTemporaries tells the leftovers of ended processes from files still being
 * written.
 */
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace horoskop {
namespace {

// Unique among the writers alive: the process and a count of its own. A
// name left by a process that died is skipped by O_EXCL. The leading dot
// keeps it out of every name the program looks for.
std::filesystem::path temporaryFor(const std::filesystem::path& place) {
  static std::atomic<unsigned long> count{0};
  // Appended piece by piece: GCC 12 at -O3 warns of an overlap that the
  // chain of operator+ cannot have.
  std::string name = ".";
  name += place.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(count.fetch_add(1));
  name += ".tmp";
  // In the directory of the place itself, because rename cannot move a file from one file system
  // to another.
  return place.parent_path() / name;
}

// The process number in a name that temporaryFor gave, or 0.
pid_t writerOf(const std::string& name) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < 1 + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd)) return 0;
  const std::string_view inner = std::string_view(name).substr(1, name.size() - 1 - kEnd.size());
  const auto digitsOnly = [](std::string_view text) {
    // At most 10 digits, so that std::stoll below cannot overflow and throw.
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Searched from the right, since the file's own name may hold dots: ".a.txt.123.4.tmp" leaves
  // "a.txt.123.4", then count "4" and process "123".
  const std::size_t countStart = inner.rfind('.');
  if (countStart == std::string_view::npos || !digitsOnly(inner.substr(countStart + 1))) return 0;
  const std::size_t processStart = inner.rfind('.', countStart - 1);
  // A dot at 0 means an empty name. This also catches countStart 0, where countStart - 1 wraps
  // round and the same dot is found again.
  if (processStart == std::string_view::npos || processStart == 0) return 0;
  const std::string_view process = inner.substr(processStart + 1, countStart - processStart - 1);
  if (!digitsOnly(process)) return 0;
  const long long number = std::stoll(std::string(process));
  // 0 stands for no writer, and kill would take it for the caller's own process group.
  return number > 0 && number <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(number) : 0;
}

// Only "no such process" means gone: a process of another user is alive too.
bool processGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

int closeChecked(int descriptor) {
  // After EINTR the descriptor is gone on Linux; the data were handed over.
  return ::close(descriptor) != 0 && errno != EINTR ? errno : 0;
}

}  // namespace

std::vector<std::filesystem::path> abandonedTemporaries(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> abandoned;
  std::error_code error;
  // A directory that cannot be opened or read further ends the loop without a report; what was
  // found until then is returned.
  for (std::filesystem::directory_iterator entry(directory.empty() ? "." : directory, error), end;
       !error && entry != end; entry.increment(error)) {
    const pid_t writer = writerOf(entry->path().filename().string());
    if (writer != 0 && writer != ::getpid() && processGone(writer)) abandoned.push_back(entry->path());
  }
  return abandoned;
}

void removeAbandonedTemporaries(const std::filesystem::path& directory) {
  for (const auto& path : abandonedTemporaries(directory)) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

int writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : EIO;
    // A write may take only part: after 4096 of 10000 bytes the next round offers the other 5904.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

ReplacementFile::ReplacementFile(std::filesystem::path place) : place_(std::move(place)) {
  constexpr int kAttempts = 100;  // names left behind by processes that died
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary_ = temporaryFor(place_);
    do {
      descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ >= 0) {
      pending_ = true;
      return;
    }
    // Only a taken name is worth another try, as the next one has a higher count. Any other
    // failure, or the last EEXIST, goes into error_.
    if (errno != EEXIST) break;
  }
  error_ = errno;
}

ReplacementFile::~ReplacementFile() {
  closeDescriptor();
  if (pending_) ::unlink(temporary_.c_str());
}

// The -1 left behind keeps commit and the destructor from closing a descriptor that now belongs to
// the caller.
int ReplacementFile::releaseDescriptor() { return std::exchange(descriptor_, -1); }

int ReplacementFile::closeDescriptor() {
  if (descriptor_ < 0) return 0;
  return closeChecked(std::exchange(descriptor_, -1));
}

int ReplacementFile::commit() {
  if (!pending_) return error_ != 0 ? error_ : EBADF;
  // Closed before the rename, so that a write error reported only by close leaves the old file in
  // place; pending_ stays true and the destructor removes the new one.
  if (const int failure = closeDescriptor(); failure != 0) return failure;
  if (::rename(temporary_.c_str(), place_.c_str()) != 0) return errno;
  pending_ = false;
  return 0;
}

int syncDirectory(const std::filesystem::path& directory) {
  const int descriptor = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int failure = ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
  ::close(descriptor);
  return failure;
}

int replaceFileContent(const std::filesystem::path& place, std::string_view bytes, LinkAtPlace links) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct stat status {};
  // stat follows links, so a link to a device or pipe is written through here whatever `links`
  // says.
  if (::stat(place.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    int descriptor = -1;
    do {
      descriptor = ::open(place.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return errno;
    const int failure = writeAll(descriptor, bytes);
    const int closed = closeChecked(descriptor);
    return failure != 0 ? failure : closed;
  }
  std::filesystem::path target = place;
  std::error_code ignored;
  if (links == LinkAtPlace::Follow && std::filesystem::is_symlink(std::filesystem::symlink_status(place, ignored))) {
    // With the link resolved, the temporary file lies beside the real file and the link survives
    // the rename. If it cannot be resolved, the link itself is replaced.
    target = std::filesystem::weakly_canonical(place, ignored);
    if (ignored) target = place;
  }
  ReplacementFile file(target);
  if (file.descriptor() < 0) return file.error();
  // Returning without commit leaves the removal to the destructor.
  if (const int failure = writeAll(file.descriptor(), bytes); failure != 0) return failure;
  return file.commit();
}

}  // namespace horoskop
