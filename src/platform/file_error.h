// The error numbers of the fatal run-time error that failures of the operating
// system's file calls turn into.
#pragma once

namespace horoskop {

enum class FileOperation { OpenForReading, OpenForWriting, Transfer, Remove, Rename };

// `osError` is an errno value. A missing entry is "file not found" (53) except
// when a file is created, where it means the directory is missing (76).
int fileErrorNumber(int osError, FileOperation operation);

}  // namespace horoskop
