// The fatal run-time error: the one way a service reports a fault. It unwinds to
// the program entry, which returns to the text console and prints the report.
#pragma once

#include <source_location>
#include <string>

namespace horoskop {

struct FatalError {
  int number = 0;    // error number of the report ("Error 53 ...")
  int location = 0;  // identifies the place of the fault ("... at pgm-ctr: 1234")
};

// Ctrl+Break: ends the program without the exit routine and without a message.
struct BreakRequest {};

// A location number that is stable for a given build: a short hash of the
// source file name combined with the line of the fault.
int locationNumber(const std::source_location& where);

[[noreturn]] void raiseFatalError(int number,
                                  std::source_location where = std::source_location::current());

// "Error 53 at pgm-ctr: 1234"
std::string fatalErrorReport(const FatalError& error);

}  // namespace horoskop
