// The fatal run-time error: the one way a service reports a fault. It unwinds to
// the program entry, which returns to the text console and prints the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace horoskop {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// The same for compilers whose standard library lacks std::source_location
// (clang before 15 with libstdc++), which build the fuzz targets.
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE()) {
    SourceLocation where;
    where.file_ = file;
    where.line_ = line;
    return where;
  }
  constexpr const char* file_name() const { return file_; }
  constexpr std::uint_least32_t line() const { return line_; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};
#endif

// The error numbers of the report; the program prints only the number.
enum class ErrorNumber : int {
  InvalidArgument = 5,    // an argument out of range, a faulty drawing macro, an empty name to delete
  OutOfMemory = 7,
  IndexOutsideList = 9,   // an index beyond a fixed list (the ticker lines, the weekday names)
  ChannelNotOpen = 52,
  FileNotFound = 53,      // also: nothing to delete
  WrongDirection = 54,    // reading a channel opened for writing, or the reverse
  DeviceError = 57,
  DiskFull = 61,
  PastEnd = 62,           // reading past the end of the data
  TooManyFiles = 67,
  AccessRefused = 75,
  PathNotFound = 76,
};

constexpr int numberOf(ErrorNumber number) { return static_cast<int>(number); }

struct FatalError {
  ErrorNumber number = ErrorNumber::InvalidArgument;  // error number of the report ("Error 53 ...")
  int location = 0;  // identifies the place of the fault ("... at pgm-ctr: 1234")
  std::string file;  // the name of the file it concerns, when it concerns one; not part of the report
};

// Ctrl+Break: ends the program without the exit routine and without a message.
struct BreakRequest {};

// A location number that is stable for a given build: a short hash of the
// source file name combined with the line of the fault.
int locationNumber(const SourceLocation& where);

[[noreturn]] void raiseFatalError(ErrorNumber number, SourceLocation where = SourceLocation::current());
// The same for a fault that concerns the named file.
[[noreturn]] void raiseFileError(ErrorNumber number, std::string_view file,
                                 SourceLocation where = SourceLocation::current());

// "Error 53 at pgm-ctr: 1234"
std::string fatalErrorReport(const FatalError& error);

}  // namespace horoskop
