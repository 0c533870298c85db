// The daily message file: one line a day, the day's date followed by what the
// sky and the calendar hold for it (the holiday, the Sun entering a sign, the
// Moon's phase and sign), in German.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "civil_date.h"

namespace horoskop::data {

constexpr long kMaxMessageDays = 2000;        // the program keeps at most 2000 lines
constexpr std::size_t kMaxMessageLength = 155;  // and reads 155 characters of each

// The lines (code page 437, without line ends) for `count` days from `first`.
std::vector<std::string> messageLines(DayNumber first, long count);

}  // namespace horoskop::data
