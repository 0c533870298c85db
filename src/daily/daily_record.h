// Today's daily record in the sign data file of the user's sign: the ten value
// texts, their average, the average file, and the date error.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "horoscope/categories.h"
#include "person/zodiac.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/text_file.h"

namespace horoskop {

// The last day that the bundled sign data files cover.
inline constexpr std::string_view kLastCoveredDate = "31.12.2040";

// The record layout: the date in columns 1-10, then ten value texts of three
// characters, one per category, at these first columns (counted from 1).
inline constexpr std::size_t kDateLength = 10;
inline constexpr std::size_t kValueTextLength = 3;
inline constexpr PerCategory<std::size_t> kValueColumns = {18, 24, 32, 40, 47, 55, 62, 69, 76, 83};

// Written each time a record is found, deleted by the exit routine.
inline constexpr std::string_view kAverageFileName = "durch.dat";
// The text row where the main screen tells of a date error.
inline constexpr int kDateErrorRow = 28;

enum class DailyRecordOutcome {
  Found,      // value texts and average set, average file written
  NoSign,     // the personal data name no sign: nothing read, values kept
  DateError,  // no record for today: message shown, key read; exit routine next
};

using ValueTexts = CategoryTexts;

// Where the date error is shown, sounded and acknowledged.
struct DateErrorOutput {
  GraphicsScreen& screen;
  Sound& sound;
  Keyboard& keyboard;
};

// Looks up today's record in the data file of `sign` and sets the value texts
// and the average value text from it, or shows the date error.
DailyRecordOutcome findDailyRecord(TextFile& files, const DateErrorOutput& output,
                                   const std::optional<ZodiacSign>& sign, std::string_view todayDateText,
                                   ValueTexts& valueTexts, std::string& averageText);

// True when the first ten characters of the line are exactly the date text.
bool isRecordFor(std::string_view line, std::string_view dateText);
// The three characters at each value column; short lines give short or empty texts.
ValueTexts cutValueTexts(std::string_view record);
// The floor of the values' average, as numberToText writes it.
std::string averageValueText(const ValueTexts& valueTexts);

}  // namespace horoskop
