#include "daily/daily_record.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/number_text.h"
#include "platform/text_file.h"

namespace horoskop {
namespace {

struct ErrorTone {
  int frequencyHz = 0;
  double durationTicks = 0;
};
constexpr std::array<ErrorTone, 3> kDateErrorTones = {{{4000, 1}, {2000, 2}, {200, 3}}};
constexpr int kDateErrorColumn = 15;
constexpr int kDateErrorColour = 14;

// Reads the open sign data file up to the first record for the date.
std::optional<std::string> readRecordFor(TextFile& files, std::string_view dateText) {
  std::string line;  // its storage serves every line of the file
  while (!files.atEnd(kFileChannel)) {
    files.readLine(kFileChannel, line);
    if (isRecordFor(line, dateText)) return line;
  }
  return std::nullopt;
}

DailyRecordOutcome showDateError(TextFile& files, const DateErrorOutput& output) {
  files.close(kFileChannel);
  GraphicsScreen& screen = output.screen;
  screen.locate(kDateErrorRow, kDateErrorColumn);
  screen.setColours(kDateErrorColour);
  screen.printText("Fehler: System-Datum falsch oder nach dem " + std::string(kLastCoveredDate));
  screen.newLine();
  for (const ErrorTone& tone : kDateErrorTones) output.sound.playTone(tone.frequencyHz, tone.durationTicks);
  output.keyboard.waitKey();
  return DailyRecordOutcome::DateError;
}

void writeAverageFile(TextFile& files, const std::string& averageValueText) {
  files.openForWriting(kAverageFileChannel, kAverageFileName);
  files.writeText(kAverageFileChannel, averageValueText);
  files.endLine(kAverageFileChannel);
  files.close(kAverageFileChannel);
}

}  // namespace

bool isRecordFor(std::string_view line, std::string_view dateText) {
  // Compared byte by byte with an early exit: this runs for every line of the
  // file, and most lines differ from today's date in their first byte.
  line = line.substr(0, kDateLength);
  if (line.size() != dateText.size()) return false;
  // A loop of its own: std::equal becomes a call to memcmp, which costs more
  // than the byte or two that tell most lines apart.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] != dateText[i]) return false;
  return true;
}

ValueTexts cutValueTexts(std::string_view record) {
  ValueTexts texts;
  for (std::size_t k = 0; k < kValueColumns.size(); ++k) {
    const std::size_t start = kValueColumns[k] - 1;
    if (start < record.size()) texts[k] = std::string(record.substr(start, kValueTextLength));
  }
  return texts;
}

std::string averageValueText(const ValueTexts& valueTexts) {
  // The order of the additions is part of the rule: value 2 plus value 1, then the others in order.
  double sum = numberFromText(valueTexts[1]) + numberFromText(valueTexts[0]);
  for (std::size_t k = 2; k < valueTexts.size(); ++k) sum += numberFromText(valueTexts[k]);
  const double roundTripped = numberFromText(numberToText(sum));
  return numberToText(std::floor(roundTripped / kCategoryCount));
}

DailyRecordOutcome findDailyRecord(TextFile& files, const DateErrorOutput& output,
                                   const std::optional<ZodiacSign>& sign, std::string_view todayDateText,
                                   ValueTexts& valueTexts, std::string& averageText) {
  if (!sign) return DailyRecordOutcome::NoSign;

  files.openForReading(kFileChannel, sign->dataFileName());
  const std::optional<std::string> record = readRecordFor(files, todayDateText);
  if (!record) return showDateError(files, output);
  valueTexts = cutValueTexts(*record);
  averageText = averageValueText(valueTexts);
  files.close(kFileChannel);
  writeAverageFile(files, averageText);
  return DailyRecordOutcome::Found;
}

}  // namespace horoskop
