// Today's daily record in the sign data file of the user's sign: the ten value
// texts, their average, the average file, and the date error.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace horoskop {

struct Program;

// The last day that the bundled sign data files cover.
inline constexpr std::string_view kLastCoveredDate = "31.12.2040";

enum class DailyRecordOutcome {
  Found,      // value texts and average set, average file written
  NoSign,     // the sign matched no name: nothing read, values kept
  DateError,  // no record for today: message shown, key read; exit routine next
};

DailyRecordOutcome findDailyRecord(Program& program);

using ValueTexts = std::array<std::string, 10>;

// True when the first ten characters of the line are exactly the date text.
bool isRecordFor(std::string_view line, std::string_view dateText);
// The three characters at each value column; short lines give short or empty texts.
ValueTexts cutValueTexts(std::string_view record);
// The floor of a tenth of the values' sum, as numberToText writes it.
std::string averageValueText(const ValueTexts& valueTexts);

}  // namespace horoskop
