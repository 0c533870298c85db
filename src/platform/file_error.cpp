#include "platform/file_error.h"

#include <array>
#include <cerrno>

namespace horoskop {
namespace {

struct ErrorMapping {
  int osError;
  int number;
};

constexpr int kFileNotFound = 53;
constexpr int kPathNotFound = 76;
constexpr int kDeviceError = 57;

constexpr std::array kMappings = {
    ErrorMapping{ENOTDIR, kPathNotFound},  ErrorMapping{ENAMETOOLONG, kPathNotFound},
    ErrorMapping{ELOOP, kPathNotFound},    ErrorMapping{EACCES, 75},
    ErrorMapping{EPERM, 75},               ErrorMapping{EROFS, 75},
    ErrorMapping{EISDIR, 75},              ErrorMapping{ETXTBSY, 75},
    ErrorMapping{EBUSY, 75},               ErrorMapping{EEXIST, 75},
    ErrorMapping{ENOTEMPTY, 75},           ErrorMapping{ENOSPC, 61},
    ErrorMapping{EDQUOT, 61},              ErrorMapping{EFBIG, 61},
    ErrorMapping{EMFILE, 67},              ErrorMapping{ENFILE, 67},
    ErrorMapping{ENOMEM, 7},
};

}  // namespace

int fileErrorNumber(int osError, FileOperation operation) {
  if (osError == ENOENT) {
    if (operation == FileOperation::OpenForWriting) return kPathNotFound;
    if (operation == FileOperation::Transfer) return kDeviceError;
    return kFileNotFound;
  }
  for (const ErrorMapping& mapping : kMappings)
    if (mapping.osError == osError) return mapping.number;
  return kDeviceError;
}

}  // namespace horoskop
