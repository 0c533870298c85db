#include "daily/daily_message.h"

#include <string>

#include "platform/fatal_error.h"

namespace horoskop {
namespace {

constexpr int kMessageChannel = 1;

}  // namespace

std::string_view messageEntry(std::string_view line) { return line.substr(0, kTickerLineLength); }

bool entryNamesDate(std::string_view entry, std::string_view dateText) {
  return entry.find(dateText) != std::string_view::npos;
}

void countMessageEntry(std::size_t& entries) {
  if (entries == kMessageListCapacity) raiseFileError(ErrorNumber::IndexOutsideList, kMessageFileName);
  ++entries;
}

void loadTickerLine(TextFile& files, std::string_view tickerDateText, std::string& tickerLine) {
  files.openForReading(kMessageChannel, kMessageFileName);
  // Each entry of the list is looked at as it is read: the last one holding
  // the date becomes the ticker line once the whole list has been read.
  const std::string_view date = tickerDateText;
  std::string line;
  std::string lastMatch;
  bool matched = false;
  std::size_t entries = 0;
  while (!files.atEnd(kMessageChannel)) {
    files.readLine(kMessageChannel, line);
    countMessageEntry(entries);
    const std::string_view entry = messageEntry(line);
    if (entryNamesDate(entry, date)) {
      lastMatch.assign(entry);
      matched = true;
    }
  }
  if (matched) tickerLine = lastMatch;
  files.close(kMessageChannel);
}

}  // namespace horoskop
