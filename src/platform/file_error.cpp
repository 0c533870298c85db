#include "platform/file_error.h"

#include <array>
#include <cerrno>

namespace horoskop {
namespace {

struct ErrorMapping {
  int osError;
  int number;
};

using namespace file_error;

constexpr std::array kMappings = {
    ErrorMapping{ENOTDIR, kPathNotFound},
    ErrorMapping{ENAMETOOLONG, kPathNotFound},
    ErrorMapping{ELOOP, kPathNotFound},
    ErrorMapping{EACCES, kAccessRefused},
    ErrorMapping{EPERM, kAccessRefused},
    ErrorMapping{EROFS, kAccessRefused},
    ErrorMapping{EISDIR, kAccessRefused},
    ErrorMapping{ETXTBSY, kAccessRefused},
    ErrorMapping{EBUSY, kAccessRefused},
    ErrorMapping{EEXIST, kAccessRefused},
    ErrorMapping{ENOTEMPTY, kAccessRefused},
    ErrorMapping{ENOSPC, kDiskFull},
    ErrorMapping{EDQUOT, kDiskFull},
    ErrorMapping{EFBIG, kDiskFull},
    ErrorMapping{EMFILE, kTooManyFiles},
    ErrorMapping{ENFILE, kTooManyFiles},
    ErrorMapping{ENOMEM, kOutOfMemory},
};

}  // namespace

int fileErrorNumber(int osError, FileOperation operation) {
  if (osError == ENOENT) {
    if (operation == FileOperation::OpenForWriting || operation == FileOperation::Search) return kPathNotFound;
    if (operation == FileOperation::Read || operation == FileOperation::Write) return kDeviceError;
    return kFileNotFound;
  }
  for (const ErrorMapping& mapping : kMappings)
    if (mapping.osError == osError) return mapping.number;
  return kDeviceError;
}

}  // namespace horoskop
