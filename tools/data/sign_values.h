// The rules that turn one day's sky into the ten category values of each
// zodiac sign (data/RULES.md explains them), and the daily record that holds
// them in a sign data file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "astronomy.h"
#include "civil_date.h"
#include "daily/daily_record.h"
#include "person/zodiac.h"

namespace horoskop::data {

// The program's twelve signs; its categories are the record's columns.
constexpr int kSigns = static_cast<int>(std::tuple_size_v<decltype(kZodiacSigns)>);
constexpr int kNeutralValue = 61;
constexpr int kFullScaleValue = 122;

using CategoryValues = PerCategory<int>;

// Sign k of the program (1 Wassermann, 2 Fische, 3 Widder ... 12 Steinbock)
// as a zodiac sign (0 Aries ... 11 Pisces).
int zodiacOfSign(int sign);

// One term of a category's score, for explaining and testing the rules.
struct ScoreTerm {
  Body body = Body::Sun;
  std::string_view reason;  // "aspect", "aspect to the 4th house", "house", "retrograde"
  double amount = 0;
};

// The terms of category `category` (1..kCategoryCount) for sign `sign` (1..12).
std::vector<ScoreTerm> scoreTerms(const SkyDay& sky, int sign, int category);
double categoryScore(const SkyDay& sky, int sign, int category);
// The score mapped onto 0..122 around the neutral 61.
int categoryValue(double score, int category);
CategoryValues categoryValues(const SkyDay& sky, int sign);

// A record ends with its last value field.
constexpr std::size_t kRecordLength = kValueColumns.back() + kValueTextLength - 1;

// "05.12.1994" in columns 1-10, each value right-aligned in its field,
// blanks everywhere else (no line end).
std::string recordLine(DayNumber day, const CategoryValues& values);

}  // namespace horoskop::data
