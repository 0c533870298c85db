// The daily message file: one ticker line a day, the day's date followed by
// what the sky and the calendar hold for it (the holiday, the Sun entering a sign, the
// Moon's phase and sign), in German.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "civil_date.h"
#include "daily/daily_message.h"

namespace horoskop::data {

// The program keeps at most this many lines, and reads kTickerLineLength
// characters of each.
constexpr long kMaxMessageDays = static_cast<long>(kTickerLineCapacity);

// The ticker lines (code page 437, without line ends) for `count` days from `first`.
std::vector<std::string> tickerLines(DayNumber first, long count);

}  // namespace horoskop::data
