// Writing the generated data files: whole files of CR LF lines, written beside
// their place first and moved there in one step, so that a failed run never
// leaves a half-written data file behind.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "civil_date.h"

namespace horoskop::data {

// A fault of the tool's input or output, told to the user as it stands.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// "1.vga" ... "12.vga" in `directory`, one record a day from `first` to `last`.
void writeSignFiles(const std::filesystem::path& directory, DayNumber first, DayNumber last);

// The daily message file for `count` days from `first`.
void writeMessageFile(const std::filesystem::path& file, DayNumber first, long count);

// True when the file exists and one of its lines names `day` (the program
// would find a ticker line for it).
bool messageFileCovers(const std::filesystem::path& file, DayNumber day);

}  // namespace horoskop::data
