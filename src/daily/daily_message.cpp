#include "daily/daily_message.h"

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/fatal_error.h"

namespace horoskop {
namespace {

constexpr int kMessageChannel = 1;
constexpr std::string_view kMessageFileName = "water.vga";
constexpr int kSubscriptOutOfRange = 9;

std::vector<std::string> readMessageList(TextFile& files) {
  std::vector<std::string> entries;
  std::string line;  // one buffer for reading; each entry gets its own copy, cut to length
  while (!files.atEnd(kMessageChannel)) {
    files.readLine(kMessageChannel, line);
    if (entries.size() == kMessageListCapacity) raiseFatalError(kSubscriptOutOfRange);
    entries.emplace_back(line, 0, kMessageLineLength);
  }
  return entries;
}

}  // namespace

void loadTickerLine(Program& program) {
  TextFile& files = program.files;
  ProgramState& state = program.state;
  files.openForReading(kMessageChannel, kMessageFileName);
  const std::vector<std::string> entries = readMessageList(files);
  for (const std::string& entry : entries)
    if (entry.find(state.tickerDateText) != std::string::npos) state.tickerLine = entry;
  files.close(kMessageChannel);
}

}  // namespace horoskop
