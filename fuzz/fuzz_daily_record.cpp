// The search for today's record in an arbitrary sign data file. The outcome is
// compared with the first line of the same bytes, split in memory, whose first
// ten characters are today's date: its value texts, the average value text and
// the average file, which must hold that text and one line end and nothing
// else. Without such a line the date error must follow (a key is typed for its
// key wait) and no average file may be written.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "daily/daily_record.h"
#include "fuzz_support.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace {

using namespace horoskop;

constexpr std::string_view kToday = "05.12.1994";
constexpr std::string_view kAverageFile = "durch.dat";

// The first line of the bytes (up to byte 26) that starts with the date.
std::optional<std::string> firstRecordFor(std::string_view bytes, std::string_view date) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\r');
    const std::string_view line = bytes.substr(0, end);
    if (line.substr(0, date.size()) == date) return std::string(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchDirectory scratch;
  const std::string_view bytes = fuzz::bytesOf(data, size);
  scratch.write("2.vga", bytes);
  scratch.remove(kAverageFile);

  VirtualHost host;
  host.typeScript("x");
  Program program(host, scratch.path());
  program.screen.setMode(ScreenMode::Graphics);
  program.state.personal.sign = "Fische";
  program.state.todayDateText = kToday;

  const std::optional<std::string> expected = firstRecordFor(bytes, kToday);
  DailyRecordOutcome outcome = DailyRecordOutcome::NoSign;
  try {
    outcome =
        findDailyRecord(program.files, {program.screen, program.sound, program.keyboard},
                        program.state.personal.sign.zodiacSign(), program.state.todayDateText,
                        program.state.valueTexts, program.state.averageValueText);
  } catch (const FatalError&) {
    fuzz::ScratchDirectory::fail("the search failed with a fatal error");
  }
  if (!expected) {
    fuzz::require(outcome == DailyRecordOutcome::DateError, "no record, yet no date error");
    fuzz::require(!program.files.fileExists(kAverageFile), "an average file without a record");
    return 0;
  }
  fuzz::require(outcome == DailyRecordOutcome::Found, "a record, yet not found");
  fuzz::require(program.state.valueTexts == cutValueTexts(*expected), "value texts of another line");
  double sum = 0;
  for (const std::string& text : program.state.valueTexts) sum += numberFromText(text);
  const std::string average = program.state.averageValueText;
  if (std::isfinite(sum))
    fuzz::require(average == numberToText(std::floor(sum / kCategoryCount)),
                  "the average value text is not the sum shared among the categories");
  fuzz::require(scratch.read(kAverageFile) == average + "\r\n", "the average file is not its one line");
  return 0;
}
