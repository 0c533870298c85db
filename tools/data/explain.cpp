/*
 * Shows how one day's record of a sign is turned into the values, texts and percentage of a
 * horoscope. parseSign turns the user's text into a sign number, which explainDay uses to choose
 * the data file. findRecord then fetches the day's line, and the program's own functions cut,
 * convert and rate its values, so the report follows their results. A missing record or a read
 * failure ends in a ToolError.
 */
#include "explain.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "daily/daily_record.h"
#include "data_files.h"
#include "horoscope/categories.h"
#include "person/zodiac.h"
#include "platform/cp437.h"
#include "platform/fatal_error.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "sign_values.h"
#include "texts/category_texts.h"
#include "texts/text_panel.h"

namespace horoskop::data {
namespace {

// Folds a UTF-8 sign name for comparison: lower case, umlauts as ae/oe/ue.
std::string foldedName(std::string_view utf8) {
  std::string folded;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    // "LÖWE" and "Loewe" both become "loewe", so either spelling matches.
    if (c == U'ä' || c == U'Ä') folded += "ae";
    else if (c == U'ö' || c == U'Ö') folded += "oe";
    else if (c == U'ü' || c == U'Ü') folded += "ue";
    else folded += encodeUtf8(c);
  }
  return folded;
}

struct FoundRecord {
  std::string line;
  long lineNumber = 0;
};

// The first line whose first ten characters are the date, as the program looks for it.
std::optional<FoundRecord> findRecord(const std::filesystem::path& directory, const std::string& name,
                                      const std::string& date) {
  TextFile files(directory);
  try {
    files.openForReading(kFileChannel, name);
    for (long number = 1; !files.atEnd(kFileChannel); ++number) {
      std::string line = files.readLine(kFileChannel);
      if (isRecordFor(line, date)) return FoundRecord{std::move(line), number};
    }
    // The whole file was read without a match; this is kept apart from a read failure, which
    // throws below.
    return std::nullopt;
  } catch (const FatalError& error) {
    // FatalError is translated here, so callers get a ToolError that names the file and the
    // program's error number.
    throw ToolError((directory / name).string() + ": the program would stop with error " +
                    std::to_string(numberOf(error.number)));
  }
}

}  // namespace

std::optional<int> parseSign(std::string_view text) {
  // One or two digits are taken as a number, short enough that stoi cannot overflow: "07" gives 7,
  // while "0" and "13" give nothing and are not tried as names.
  if (text.size() >= 1 && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string_view::npos) {
    const int number = std::stoi(std::string(text));
    if (number >= 1 && number <= kZodiacSignCount) return number;
    return std::nullopt;
  }
  // Both sides are folded alike; the stored names are CP437 and must become UTF-8 first, since
  // foldedName decodes UTF-8.
  const std::string wanted = foldedName(text);
  for (const ZodiacSign sign : ZodiacSign::all())
    if (foldedName(cp437ToUtf8(sign.name())) == wanted) return sign.number();
  return std::nullopt;
}

std::string explainDay(const std::filesystem::path& directory, const CivilDate& date, int sign) {
  const std::string name = ZodiacSign(sign).dataFileName();
  const std::string dateText = formatDate(date);
  const std::string signName = cp437ToUtf8(ZodiacSign(sign).name());
  const auto record = findRecord(directory, name, dateText);
  if (!record)
    throw ToolError((directory / name).string() + " holds no record for " + dateText +
                    ": the program shows the date error");

  std::string text = signName + ", " + dateText + ": " + name + " line " + std::to_string(record->lineNumber) + "\n";
  text += "  \"" + cp437ToUtf8(record->line) + "\"\n";
  const ValueTexts valueTexts = cutValueTexts(record->line);
  // Kept for the report alone; the average below is worked out from the value texts, not from this
  // sum.
  double sum = 0;
  for (std::size_t k = 0; k < valueTexts.size(); ++k) {
    const double value = numberFromText(valueTexts[k]);
    sum = k == 1 ? value + sum : sum + value;  // value 2 plus value 1, then the others
    const int band = valueBand(value);
    char head[96];
    // snprintf cuts the head off at the buffer's size, so the category text, whose length is not
    // bounded here, is appended outside it. Categories count from 1, hence k + 1. The label is
    // copied into a std::string because %s needs a terminated text.
    std::snprintf(head, sizeof head, "%2d %-7s \"%s\" %5s  band %2d  ", static_cast<int>(k + 1),
                  std::string(kCategoryLabels[k]).c_str(), cp437ToUtf8(valueTexts[k]).c_str(),
                  numberToText(value).c_str(), band);
    text += head + cp437ToUtf8(categoryText(static_cast<int>(k + 1), band)) + "\n";
  }
  const std::string average = averageValueText(valueTexts);
  // The percentage is computed from the average's text read back as a number, so any rounding in
  // that text carries through to it.
  const double percentage = successPercentage(numberFromText(average));
  text += "Average" + average + " (sum" + numberToText(sum) + "), success" + numberToText(percentage) + " %\n";
  return text;
}

}  // namespace horoskop::data
