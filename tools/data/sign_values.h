// The rules that turn the sky into the ten category values of each zodiac
// sign (data/RULES.md explains them), and the daily record that holds them in
// a sign data file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy.h"
#include "civil_date.h"
#include "daily/daily_record.h"
#include "person/zodiac.h"

namespace horoskop::data {

// The program's twelve signs; its categories are the record's columns.
constexpr int kSigns = kZodiacSignCount;
constexpr int kFullScaleValue = 122;

using CategoryValues = PerCategory<int>;

// Sign k of the program (1 Wassermann, 2 Fische, 3 Widder ... 12 Steinbock)
// as a zodiac sign (0 Aries ... 11 Pisces).
int zodiacOfSign(int sign);

// A day's values look this many days before and after it: the sky of those
// days must be at hand.
constexpr long kWindowDays = 5;

// What one body at one moment adds to the score of category `category`
// (1..kCategoryCount) for sign `sign` (1..12): its sign's aspect to the sign
// itself (the day's tone), to the category's own house where the body is one
// of the category's significators, and the category's penalty when the body
// runs backwards.
double bodyTerm(Body body, double longitude, double dailyMotion, int sign, int category);

// The score of a category for a sign on day `index` of `sky`, which holds
// kWindowDays more days on either side: each body's term averaged over its
// window around the day, the Moon's light and its nearness to the sign.
double categoryScore(const std::vector<SkyDay>& sky, std::size_t index, int sign, int category);
// The score stretched onto the scale 0..122.
int categoryValue(double score, int category);
CategoryValues categoryValues(const std::vector<SkyDay>& sky, std::size_t index, int sign);

// A record ends with its last value field.
constexpr std::size_t kRecordLength = kValueColumns.back() + kValueTextLength - 1;

// "05.12.1994" in columns 1-10, each value right-aligned in its field,
// blanks everywhere else (no line end).
std::string recordLine(DayNumber day, const CategoryValues& values);

}  // namespace horoskop::data
