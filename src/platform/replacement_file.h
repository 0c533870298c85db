// A file that takes the place of another in one step: it is written under a
// temporary name of its own beside its place, made with O_EXCL so that no
// other writer ever shares it, and then renamed there. Whoever reads the
// place meanwhile finds the old file or the whole new one; of two writers,
// the last rename wins whole; after any failure the place is as it was and
// the temporary file is gone.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace horoskop {

class ReplacementFile {
 public:
  // Makes the temporary file for `place`; descriptor() is -1 and error() the
  // errno when that fails.
  explicit ReplacementFile(std::filesystem::path place);
  ~ReplacementFile();  // removes the temporary file unless it took the place
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  int descriptor() const { return descriptor_; }
  int error() const { return error_; }
  // The descriptor goes to whoever writes and closes the file.
  int releaseDescriptor();
  // Closes the descriptor if it is still held: 0, or the errno.
  int closeDescriptor();
  // Moves the written and closed file to its place: 0, or the errno of the
  // rename (the temporary file is then removed).
  int commit();
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  std::filesystem::path place_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  int error_ = 0;
  bool pending_ = false;
};

// The temporary files in `directory` that writers left when they were killed:
// the names a ReplacementFile gives (.NAME.PID.N.tmp, folders of that form
// too) whose process is gone. A living writer's are not among them.
std::vector<std::filesystem::path> abandonedTemporaries(const std::filesystem::path& directory);
// Removes them, a folder with all it holds; what cannot be removed stays.
void removeAbandonedTemporaries(const std::filesystem::path& directory);

// Writes all of `bytes` to `descriptor`, again after an interruption: 0, or
// the errno (EIO when the file takes no more).
int writeAll(int descriptor, std::string_view bytes);

// Makes the entries of `directory` (a rename just done in it) durable: 0, or
// the errno. Where a file system cannot sync a directory, that is no failure.
int syncDirectory(const std::filesystem::path& directory);

// What a link at the place of a replaced file means.
enum class LinkAtPlace {
  Replace,  // the link itself is replaced: nothing is written through it
  Follow,   // the file it leads to is replaced
};

// Writes `bytes` as the new content of `place`: through a ReplacementFile
// when the place is absent or a plain file, and straight into it when it is
// a device or pipe (an output may well be /dev/stdout or /dev/null): 0, or
// the errno of the first failure, the close included. A limit on file sizes
// makes the write fail instead of ending the process.
int replaceFileContent(const std::filesystem::path& place, std::string_view bytes, LinkAtPlace links);

}  // namespace horoskop
