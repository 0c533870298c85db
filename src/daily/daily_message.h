// The daily message file "water.vga", a ticker line a line: the last one
// that names today is the one the ticker shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace horoskop {

inline constexpr std::size_t kTickerLineCapacity = 2000;  // the lines of the file the program can hold
inline constexpr std::size_t kTickerLineLength = 155;    // each line of the file is kept up to here
inline constexpr std::string_view kMessageFileName = "water.vga";

// The ticker line that a line of the file becomes: its first kTickerLineLength characters.
std::string_view tickerLineOf(std::string_view line);
// True when the ticker line belongs to the day of the date text.
bool tickerLineNamesDate(std::string_view tickerLine, std::string_view dateText);
// Makes room for one more ticker line: the fatal error when `lines` already
// holds kTickerLineCapacity.
void countTickerLine(std::size_t& lines);

// Reads every ticker line of the file, then keeps the last one that contains
// the ticker's date text as `tickerLine`; without one `tickerLine` stays as it
// was.
void loadTickerLine(TextFile& files, std::string_view tickerDateText, std::string& tickerLine);

}  // namespace horoskop
