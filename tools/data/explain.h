// What the program makes of one day's record of one sign: the record line,
// the ten values with their bands and sentences, the average and the success
// percentage, as the main screen would show them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "civil_date.h"

namespace horoskop::data {

// Sign 1..12 from its number or its name ("Löwe", "loewe", "LÖWE").
std::optional<int> parseSign(std::string_view text);

// The explanation as UTF-8 text; ToolError when the program would find no
// record (it shows the date error then) or could not read the file.
std::string explainDay(const std::filesystem::path& directory, const CivilDate& date, int sign);

}  // namespace horoskop::data
