#include "daily/daily_message.h"

#include <string>

#include "platform/fatal_error.h"

namespace horoskop {

std::string_view tickerLineOf(std::string_view line) { return line.substr(0, kTickerLineLength); }

bool tickerLineNamesDate(std::string_view tickerLine, std::string_view dateText) {
  return tickerLine.find(dateText) != std::string_view::npos;
}

void countTickerLine(std::size_t& lines) {
  if (lines == kTickerLineCapacity) raiseFileError(ErrorNumber::IndexOutsideList, kMessageFileName);
  ++lines;
}

void loadTickerLine(TextFile& files, std::string_view tickerDateText, std::string& tickerLine) {
  files.openForReading(kFileChannel, kMessageFileName);
  // Each ticker line is looked at as it is read: the last one holding the
  // date is kept once the whole file has been read.
  const std::string_view date = tickerDateText;
  std::string line;
  std::string lastMatch;
  bool matched = false;
  std::size_t lines = 0;
  while (!files.atEnd(kFileChannel)) {
    files.readLine(kFileChannel, line);
    countTickerLine(lines);
    const std::string_view candidate = tickerLineOf(line);
    if (tickerLineNamesDate(candidate, date)) {
      lastMatch.assign(candidate);
      matched = true;
    }
  }
  if (matched) tickerLine = lastMatch;
  files.close(kFileChannel);
}

}  // namespace horoskop
