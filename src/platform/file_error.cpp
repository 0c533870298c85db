/*
 * Translates an errno value into a report number, first by the operation for a missing entry, then
 * by a table that holds for every operation.
 */
#include "platform/file_error.h"

#include <array>
#include <cerrno>

namespace horoskop {
namespace {

struct ErrorMapping {
  int osError = 0;
  ErrorNumber number = ErrorNumber::DeviceError;
};

using enum ErrorNumber;

constexpr std::array kMappings = {
    ErrorMapping{ENOTDIR, PathNotFound},
    ErrorMapping{ENAMETOOLONG, PathNotFound},
    ErrorMapping{ELOOP, PathNotFound},
    ErrorMapping{EACCES, AccessRefused},
    ErrorMapping{EPERM, AccessRefused},
    ErrorMapping{EROFS, AccessRefused},
    ErrorMapping{EISDIR, AccessRefused},
    ErrorMapping{ETXTBSY, AccessRefused},
    ErrorMapping{EBUSY, AccessRefused},
    ErrorMapping{EEXIST, AccessRefused},
    ErrorMapping{ENOTEMPTY, AccessRefused},
    ErrorMapping{ENOSPC, DiskFull},
    ErrorMapping{EDQUOT, DiskFull},
    ErrorMapping{EFBIG, DiskFull},
    ErrorMapping{EMFILE, TooManyFiles},
    ErrorMapping{ENFILE, TooManyFiles},
    ErrorMapping{ENOMEM, OutOfMemory},
};

}  // namespace

ErrorNumber fileErrorNumber(int osError, FileOperation operation) {
  // Settled before the table because the meaning depends on the operation: opening for writing or
  // searching gives 76, reading or writing 57, and opening for reading, removing or renaming 53.
  if (osError == ENOENT) {
    if (operation == FileOperation::OpenForWriting || operation == FileOperation::Search) return PathNotFound;
    if (operation == FileOperation::Read || operation == FileOperation::Write) return DeviceError;
    return FileNotFound;
  }
  for (const ErrorMapping& mapping : kMappings)
    if (mapping.osError == osError) return mapping.number;
  // Whatever the table lacks, EIO for one, becomes 57.
  return DeviceError;
}

}  // namespace horoskop
