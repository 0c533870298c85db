// The fatal run-time error: the one way a service reports a fault. It unwinds to
// the program entry, which returns to the text console and prints the report.
#pragma once

#include <cstdint>
#include <string>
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

struct FatalError {
  int number = 0;    // error number of the report ("Error 53 ...")
  int location = 0;  // identifies the place of the fault ("... at pgm-ctr: 1234")
};

// Ctrl+Break: ends the program without the exit routine and without a message.
struct BreakRequest {};

// A location number that is stable for a given build: a short hash of the
// source file name combined with the line of the fault.
int locationNumber(const SourceLocation& where);

[[noreturn]] void raiseFatalError(int number, SourceLocation where = SourceLocation::current());

// "Error 53 at pgm-ctr: 1234"
std::string fatalErrorReport(const FatalError& error);

}  // namespace horoskop
