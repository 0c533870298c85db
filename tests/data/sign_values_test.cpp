// The rules on skies set up by hand, where each term can be worked out on
// paper, and the layout of the records they give.
#include "data/sign_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace horoskop::data {
namespace {

constexpr int kWidder = 3;  // its middle lies at 15 degrees
constexpr int kLiebe = 1;
constexpr int kHaus = 4;

// Every body at 45 degrees: 30 degrees from the middle of Widder (no aspect
// within any orb) and in its 2nd house, which neither LIEBE nor HAUS counts.
SkyDay quietSkyForWidder() {
  SkyDay sky;
  sky.longitude.fill(45.0);
  sky.dailyMotion.fill(1.0);
  return sky;
}

int expectedValue(double score, double baseline, double scale) {
  return static_cast<int>(std::lround(61 + 61 * std::tanh((score - baseline) / scale)));
}

TEST(SignValues, ProgramSignsMapOntoTheZodiac) {
  EXPECT_EQ(zodiacOfSign(1), 10);  // Wassermann: Aquarius
  EXPECT_EQ(zodiacOfSign(2), 11);  // Fische: Pisces
  EXPECT_EQ(zodiacOfSign(kWidder), 0);
  EXPECT_EQ(zodiacOfSign(7), 4);   // Löwe: Leo
  EXPECT_EQ(zodiacOfSign(12), 9);  // Steinbock: Capricorn
}

TEST(SignValues, LoveFollowsVenusByAspectHouseAndMotion) {
  struct Case {
    const char* what;
    double venus;       // longitude
    double venusMotion;  // degrees a day
    double score;       // worked out by hand
    int value;
  };
  // Venus at 135: an exact trine to 15 (+1.0 x 1.0) and in the 5th house
  // (+0.5 x 1.0). At 138.5 the trine is half an orb (7) off: closeness 0.5.
  // Retrograde costs 0.8. At 195 Venus opposes the middle (-0.9) from the
  // 7th house (+0.5).
  constexpr Case kCases[] = {
      {"no aspect", 45.0, 1.0, 0.0, 48},
      {"exact trine from the 5th house", 135.0, 1.0, 1.5, 120},
      {"trine half an orb off", 138.5, 1.0, 1.0, 113},
      {"exact trine, retrograde", 135.0, -0.5, 0.7, 102},
      {"opposition from the 7th house", 195.0, 1.0, -0.4, 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SkyDay sky = quietSkyForWidder();
    sky.longitude[bodyIndex(Body::Venus)] = c.venus;
    sky.dailyMotion[bodyIndex(Body::Venus)] = c.venusMotion;
    EXPECT_NEAR(categoryScore(sky, kWidder, kLiebe), c.score, 1e-9);
    EXPECT_EQ(categoryValue(c.score, kLiebe), c.value);
    EXPECT_EQ(c.value, expectedValue(c.score, 0.15, 0.68));
    EXPECT_EQ(categoryValues(sky, kWidder)[kLiebe - 1], c.value);
  }
}

TEST(SignValues, HomeFollowsTheMoonThroughTheFourthHouse) {
  // The Moon at 105, the middle of Widder's 4th house: conjunct that point
  // (+0.8 x 1.0), square to the sign's middle (0.4 x -0.8) and standing in
  // the 4th house (+0.5 x 0.6): 0.78. At 285 it is in the 10th house and
  // opposes the 4th house's middle (0.8 x -0.9), again square to the sign (-0.32).
  SkyDay sky = quietSkyForWidder();
  sky.longitude[bodyIndex(Body::Moon)] = 105.0;
  EXPECT_NEAR(categoryScore(sky, kWidder, kHaus), 0.78, 1e-9);
  EXPECT_EQ(categoryValues(sky, kWidder)[kHaus - 1], expectedValue(0.78, 0.20, 0.63));
  EXPECT_EQ(categoryValues(sky, kWidder)[kHaus - 1], 105);
  sky.longitude[bodyIndex(Body::Moon)] = 285.0;
  EXPECT_NEAR(categoryScore(sky, kWidder, kHaus), -1.04, 1e-9);
  EXPECT_EQ(categoryValues(sky, kWidder)[kHaus - 1], 2);
}

TEST(SignValues, TheSameSkyFavoursSignsDifferently) {
  // Venus exactly trine the middle of Widder (15) opposes the middle of
  // Wassermann (315) from its 7th house (-0.9 + 0.5), and the Moon and Mars
  // at 45 are square to it (0.6 x -0.8 and 0.3 x -0.8).
  SkyDay sky = quietSkyForWidder();
  sky.longitude[bodyIndex(Body::Venus)] = 135.0;
  constexpr int kWassermann = 1;
  EXPECT_NEAR(categoryScore(sky, kWassermann, kLiebe), -1.12, 1e-9);
  EXPECT_EQ(categoryValues(sky, kWassermann)[kLiebe - 1], 3);
  EXPECT_GT(categoryValues(sky, kWidder)[kLiebe - 1], 110);
}

TEST(SignValues, ValuesStayOnTheScaleWhateverTheScore) {
  for (double score : {-1e6, -5.0, 0.0, 5.0, 1e6})
    for (int category = 1; category <= kCategoryCount; ++category) {
      const int value = categoryValue(score, category);
      EXPECT_GE(value, 0);
      EXPECT_LE(value, kFullScaleValue);
    }
}

TEST(SignValues, RecordPutsEachValueRightAlignedInItsColumns) {
  const std::string line = recordLine(dayNumber({1994, 12, 5}), {57, 45, 3, 2, 1, 0, 61, 62, 122, 120});
  const std::string expected =
      "05.12.1994       " " 57" "   " " 45" "     " "  3" "     " "  2" "    " "  1" "     " "  0" "    " " 61"
      "    " " 62" "    " "122" "    " "120";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.size(), kRecordLength);
  EXPECT_EQ(line.substr(17, 3), " 57");   // columns 18-20
  EXPECT_EQ(line.substr(82, 3), "120");   // columns 83-85
}

TEST(SignValues, ValuesMoveFromDayToDayAndSpanTheBands) {
  const DayNumber first = dayNumber({2026, 1, 1});
  const auto sky = dailySky(first, 365);
  for (int category = 1; category <= kCategoryCount; ++category) {
    SCOPED_TRACE(category);
    int lowest = kFullScaleValue, highest = 0;
    long changes = 0, comparisons = 0;
    for (int sign = 1; sign <= kSigns; ++sign) {
      int previous = -1;
      for (const SkyDay& day : sky) {
        const int value = categoryValues(day, sign)[static_cast<std::size_t>(category - 1)];
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        if (previous >= 0) {
          ++comparisons;
          changes += value != previous;
        }
        previous = value;
      }
    }
    EXPECT_LE(lowest, 20);
    EXPECT_GE(highest, 110);
    EXPECT_GT(changes, comparisons * 3 / 4);  // most days differ from the day before
  }
}

}  // namespace
}  // namespace horoskop::data
