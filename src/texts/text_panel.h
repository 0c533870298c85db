// The words of the main screen: the ten centred sentences, the summary line
// with weekday, date and success percentage, and the personal block.
#pragma once

#include <array>
#include <string>

#include "horoscope/categories.h"
#include "person/personal_data.h"
#include "platform/graphics_screen.h"

namespace horoskop {

// Where the main screen's words stand: the sentences one a row from the first
// row on, in category order; the summary line; the personal block's rows
// (first name, last name, birth date, sign; row 21 stays empty).
inline constexpr int kFirstSentenceRow = 2;
inline constexpr int kSummaryRow = 12;
inline constexpr std::array<int, 4> kPersonalRows = {18, 19, 20, 22};

void showTextPanel(GraphicsScreen& screen, const CategoryTexts& chosenSentences);
// `weekday` is today's weekday name, as the calendar gives it.
void showSummaryLine(GraphicsScreen& screen, const std::string& weekday, const std::string& todayDateText,
                     const std::string& averageValueText);
void showPersonalBlock(GraphicsScreen& screen, const PersonalData& personal);

// The whole percentage of an average value on the scale where 122 is 100 %.
double successPercentage(double average);

}  // namespace horoskop
