// The daily message file "water.vga": the last line that names today becomes
// the ticker line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace horoskop {

inline constexpr std::size_t kMessageListCapacity = 2000;
inline constexpr std::size_t kTickerLineLength = 155;  // each line of the file is kept up to here
inline constexpr std::string_view kMessageFileName = "water.vga";

// The entry of the message list that a line of the file becomes.
std::string_view messageEntry(std::string_view line);
// True when the entry belongs to the day of the date text.
bool entryNamesDate(std::string_view entry, std::string_view dateText);
// Makes room for one more entry of the message list: the fatal error when
// the list already holds kMessageListCapacity entries.
void countMessageEntry(std::size_t& entries);

// Reads the whole file into the message list, then keeps the last entry that
// contains the ticker's date text as the ticker line; without one the ticker
// line stays as it was.
void loadTickerLine(TextFile& files, std::string_view tickerDateText, std::string& tickerLine);

}  // namespace horoskop
