// The rules that turn one day's sky into the ten category values of each
// zodiac sign (data/RULES.md explains them), and the daily record that holds
// them in a sign data file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy.h"
#include "civil_date.h"

namespace horoskop::data {

constexpr int kSigns = 12;
constexpr int kCategoryCount = 10;
constexpr int kNeutralValue = 61;
constexpr int kFullScaleValue = 122;

using CategoryValues = std::array<int, kCategoryCount>;

// Sign k of the program (1 Wassermann, 2 Fische, 3 Widder ... 12 Steinbock)
// as a zodiac sign (0 Aries ... 11 Pisces).
int zodiacOfSign(int sign);

// One term of a category's score, for explaining and testing the rules.
struct ScoreTerm {
  Body body = Body::Sun;
  std::string_view reason;  // "aspect", "aspect to the 4th house", "house", "retrograde"
  double amount = 0;
};

// The terms of category `category` (1..10) for sign `sign` (1..12).
std::vector<ScoreTerm> scoreTerms(const SkyDay& sky, int sign, int category);
double categoryScore(const SkyDay& sky, int sign, int category);
// The score mapped onto 0..122 around the neutral 61.
int categoryValue(double score, int category);
CategoryValues categoryValues(const SkyDay& sky, int sign);

// The 1-based columns of the ten three-character value fields of a record.
constexpr std::array<int, kCategoryCount> kValueColumns = {18, 24, 32, 40, 47, 55, 62, 69, 76, 83};
constexpr std::size_t kRecordLength = 85;

// "05.12.1994" in columns 1-10, each value right-aligned in its field,
// blanks everywhere else (no line end).
std::string recordLine(DayNumber day, const CategoryValues& values);

}  // namespace horoskop::data
