// The error numbers of the fatal run-time error that failures of the operating
// system's file calls turn into.
#pragma once

#include "platform/fatal_error.h"

namespace horoskop {

// Search: looking up a name in the directory, or through its entries.
enum class FileOperation { OpenForReading, OpenForWriting, Read, Write, Remove, Rename, Search };

// `osError` is an errno value. A missing entry is "file not found" (53) except
// when a file is created or the directory searched, where it means the
// directory is missing (76).
ErrorNumber fileErrorNumber(int osError, FileOperation operation);

}  // namespace horoskop
