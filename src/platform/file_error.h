// The error numbers of the fatal run-time error that failures of the operating
// system's file calls turn into.
#pragma once

namespace horoskop {

// The error numbers of the file service.
namespace file_error {
constexpr int kInvalidArgument = 5;
constexpr int kOutOfMemory = 7;
constexpr int kChannelNotOpen = 52;
constexpr int kFileNotFound = 53;
constexpr int kWrongDirection = 54;
constexpr int kDeviceError = 57;
constexpr int kDiskFull = 61;
constexpr int kPastEnd = 62;
constexpr int kTooManyFiles = 67;
constexpr int kAccessRefused = 75;
constexpr int kPathNotFound = 76;
}  // namespace file_error

// Search: looking up a name in the directory, or through its entries.
enum class FileOperation { OpenForReading, OpenForWriting, Read, Write, Remove, Rename, Search };

// `osError` is an errno value. A missing entry is "file not found" (53) except
// when a file is created or the directory searched, where it means the
// directory is missing (76).
int fileErrorNumber(int osError, FileOperation operation);

}  // namespace horoskop
