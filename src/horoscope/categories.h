// The ten categories of the horoscope and their one order: the value columns
// of the sign data, the bars, the icons, the labels under them and the
// sentence tables all follow it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace horoskop {

// As written under each bar; also the names of the sentence tables.
// The list's length is the number of categories.
inline constexpr auto kCategoryLabels = std::to_array<std::string_view>(
    {"LIEBE", "BERUF", "SPORT", "HAUS", "FREIZ.", "LERNEN", "GESUND", "RECHT", "GELD", "GLUECK"});
inline constexpr int kCategoryCount = static_cast<int>(kCategoryLabels.size());
// The value of a category that is 100 % (the scale of the summary's percentage).
inline constexpr int kHundredPercentValue = 122;

// One of a thing for each category, in their order.
template <typename T>
using PerCategory = std::array<T, kCategoryLabels.size()>;
// A text for each category: the value texts, the sentences chosen for them.
using CategoryTexts = PerCategory<std::string>;

}  // namespace horoskop
