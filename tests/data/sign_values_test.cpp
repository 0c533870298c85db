// The rules on skies set up by hand, where each term can be worked out on
// paper, the layout of the records they give, and how the values of a real
// year move.
#include "data/sign_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace horoskop::data {
namespace {

constexpr int kWidder = 3;  // its middle lies at 15 degrees
constexpr int kLiebe = 1;
constexpr int kHaus = 4;
constexpr double kMoonSpeed = 13.0;

// For Widder: the planets at 33 degrees, 18 from the sign's middle (in no
// orb) and in its 2nd house, which neither LIEBE nor HAUS counts; the Moon
// 18 degrees short of the point it looks at (LIEBE: the 7th house's middle
// at 195, HAUS: the 4th house's middle at 105), also in no orb.
SkyDay quietSkyForWidder(double moonPoint) {
  SkyDay sky;
  sky.longitude.fill(33.0);
  sky.dailyMotion.fill(1.0);
  sky.longitude[bodyIndex(Body::Moon)] = moonPoint - 18.0;
  sky.dailyMotion[bodyIndex(Body::Moon)] = kMoonSpeed;
  return sky;
}

int expectedValue(double score, double scale) {
  return static_cast<int>(std::lround(61 + 61 * std::tanh(score / scale)));
}

// (1 + cos(pi off / orb)) / 2, the closeness of an aspect `off` degrees from exact.
double closeness(double off, double orb) { return (1 + std::cos(3.14159265358979323846 * off / orb)) / 2; }

TEST(SignValues, ProgramSignsMapOntoTheZodiac) {
  EXPECT_EQ(zodiacOfSign(1), 10);  // Wassermann: Aquarius
  EXPECT_EQ(zodiacOfSign(2), 11);  // Fische: Pisces
  EXPECT_EQ(zodiacOfSign(kWidder), 0);
  EXPECT_EQ(zodiacOfSign(7), 4);   // Löwe: Leo
  EXPECT_EQ(zodiacOfSign(12), 9);  // Steinbock: Capricorn
}

TEST(SignValues, ALoveAspectCountsByThePlanetsNatureAndTiming) {
  struct Case {
    const char* what;
    Body body;
    double longitude;
    double motion;  // degrees a day
    double score;   // worked out by hand
  };
  // 1.5 degrees off exact in an orb of 7 (Venus, Mars), 2 in the Moon's 16.
  const double near = closeness(1.5, 7);
  const Case kCases[] = {
      {"quiet sky", Body::Sun, 33.0, 1.0, 0.0},
      // Venus (weight 0.7) trine the middle from 133.5, moving on towards 135.
      {"Venus trine, forming", Body::Venus, 133.5, 1.0, 0.7 * 1.0 * near},
      {"Venus trine, past exact", Body::Venus, 136.5, 1.0, 0.7 * 1.0 * near * 0.6},
      // Moving backwards from 133.5 it leaves the trine, and retrograde costs 0.3.
      {"Venus trine, retrograde", Body::Venus, 133.5, -0.5, 0.7 * 1.0 * near * 0.6 - 0.3},
      // The benefic's opposition is softened to 0.4 of -0.7.
      {"Venus opposition, forming", Body::Venus, 193.5, 1.0, 0.7 * -0.7 * 0.4 * near},
      // The malefic's trine is spoilt to half, its opposition counts whole (weight 0.3).
      {"Mars trine, forming", Body::Mars, 133.5, 1.0, 0.3 * 1.0 * 0.5 * near},
      {"Mars opposition, forming", Body::Mars, 193.5, 1.0, 0.3 * -0.7 * near},
      // The Moon (weight 1.0, conjunction 0.6) coming up to the 7th house's middle.
      {"Moon at the partner's house", Body::Moon, 193.0, kMoonSpeed, 1.0 * 0.6 * closeness(2, 16)},
      // Jupiter is no significator of love: its standing in the 5th house counts 0.15 x 0.6.
      {"Jupiter in the 5th house", Body::Jupiter, 140.0, 1.0, 0.15 * 0.6},
      {"Saturn in the 7th house", Body::Saturn, 200.0, 1.0, 0.15 * -0.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SkyDay sky = quietSkyForWidder(195.0);
    sky.longitude[bodyIndex(c.body)] = c.longitude;
    sky.dailyMotion[bodyIndex(c.body)] = c.motion;
    EXPECT_NEAR(categoryScore(sky, kWidder, kLiebe), c.score, 1e-9);
    EXPECT_EQ(categoryValues(sky, kWidder)[kLiebe - 1], expectedValue(c.score, 0.57));
  }
  EXPECT_EQ(categoryValue(0.0, kLiebe), kNeutralValue);
}

TEST(SignValues, HomeCountsTheMoonOnceAtTheFourthHouse) {
  // The Moon at 103, coming up to the 4th house's middle (105): conjunct it
  // (1.0 x 1.0), in the 4th house and square to the sign's middle, which
  // count nothing more, as the Moon is already counted.
  SkyDay sky = quietSkyForWidder(105.0);
  EXPECT_EQ(categoryScore(sky, kWidder, kHaus), 0.0);
  sky.longitude[bodyIndex(Body::Moon)] = 103.0;
  const double score = closeness(2, 16);
  EXPECT_NEAR(categoryScore(sky, kWidder, kHaus), score, 1e-9);
  EXPECT_EQ(categoryValues(sky, kWidder)[kHaus - 1], 118);
  EXPECT_EQ(expectedValue(score, 0.56), 118);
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

int bandOf(int value) {
  if (value <= 10) return 1;
  if (value >= 120) return 24;
  if (value > 115) return 23;
  return (value - 1) / 5;  // 11..15 -> 2, ..., 111..115 -> 22
}

// A year of the real sky: every category of every sign moves from day to day,
// stays in no band for weeks, dwells in none, and reaches both ends.
TEST(SignValues, AYearsValuesMoveDailyAndSpreadOverAllBands) {
  const DayNumber first = dayNumber({2026, 1, 1});
  const auto sky = dailySky(first, 365);
  for (int category = 1; category <= kCategoryCount; ++category) {
    SCOPED_TRACE(category);
    std::array<long, 25> daysInBand{};
    long repeats = 0, comparisons = 0, longestRun = 0;
    for (int sign = 1; sign <= kSigns; ++sign) {
      int previous = 0;
      long run = 0;
      for (const SkyDay& day : sky) {
        const int band = bandOf(categoryValues(day, sign)[static_cast<std::size_t>(category - 1)]);
        ++daysInBand[static_cast<std::size_t>(band)];
        if (previous != 0) {
          ++comparisons;
          repeats += band == previous;
        }
        run = band == previous ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
        previous = band;
      }
    }
    const long samples = comparisons + kSigns;
    for (int band = 1; band <= 24; ++band) EXPECT_GT(daysInBand[static_cast<std::size_t>(band)], 0) << "band " << band;
    EXPECT_LT(daysInBand[1], samples * 5 / 100);
    EXPECT_LT(daysInBand[24], samples * 2 / 100);
    EXPECT_LE(*std::max_element(daysInBand.begin(), daysInBand.end()), samples * 8 / 100);
    EXPECT_LE(repeats, comparisons * 12 / 100);
    EXPECT_LE(longestRun, 21);
  }
}

}  // namespace
}  // namespace horoskop::data
