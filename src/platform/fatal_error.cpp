/*
 * Turns a detected fault into a thrown FatalError that carries its number and a location computed
 * from the calling source line, and formats the report text from it.
 */
#include "platform/fatal_error.h"

#include <string_view>

namespace horoskop {

int locationNumber(const SourceLocation& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  unsigned hash = 2166136261u;  // FNV-1a over the file's base name
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  return static_cast<int>((hash % 90u + 10u) * 10000u + where.line() % 10000u);
}

void raiseFatalError(ErrorNumber number, SourceLocation where) {
  throw FatalError{number, locationNumber(where), {}};
}

void raiseFileError(ErrorNumber number, std::string_view file, SourceLocation where) {
  throw FatalError{number, locationNumber(where), std::string(file)};
}

std::string fatalErrorReport(const FatalError& error) {
  return "Error " + std::to_string(numberOf(error.number)) + " at pgm-ctr: " + std::to_string(error.location);
}

}  // namespace horoskop
