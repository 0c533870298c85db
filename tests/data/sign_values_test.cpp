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

constexpr int kWidder = 3;  // Aries, zodiac sign 0
constexpr int kLiebe = 1;   // its own house is the 7th: for Widder, Libra (zodiac sign 6)
constexpr double kLeo = 125.0, kLibra = 185.0, kAries = 5.0;

TEST(SignValues, ProgramSignsMapOntoTheZodiac) {
  EXPECT_EQ(zodiacOfSign(1), 10);  // Wassermann: Aquarius
  EXPECT_EQ(zodiacOfSign(2), 11);  // Fische: Pisces
  EXPECT_EQ(zodiacOfSign(kWidder), 0);
  EXPECT_EQ(zodiacOfSign(7), 4);   // Löwe: Leo
  EXPECT_EQ(zodiacOfSign(12), 9);  // Steinbock: Capricorn
}

TEST(SignValues, ABodyCountsByItsSignsAspectsToTheSignAndToTheCategorysHouse) {
  struct Case {
    const char* what;
    Body body;
    double longitude;
    double motion;  // degrees a day
    double term;    // worked out by hand
  };
  const Case kCases[] = {
      // Venus in Libra: opposite Widder, softened to 0.4 (tone 0.15); in the
      // 7th house itself, presence 1.0 at weight 0.4.
      {"Venus in the 7th house", Body::Venus, kLibra, 1.0, 0.15 * -0.7 * 0.4 + 0.4 * 1.0},
      // Venus in Leo: trine Widder, sextile Libra.
      {"Venus in the 5th house", Body::Venus, kLeo, 1.0, 0.15 * 1.0 + 0.4 * 0.8},
      {"Venus running backwards", Body::Venus, kLeo, -0.5, 0.15 * 1.0 + 0.4 * 0.8 - 0.3},
      // The malefic spoils its trine and sextile to half, counts its opposition whole.
      {"Mars in the 5th house", Body::Mars, kLeo, 0.5, 0.15 * 1.0 * 0.5 + 0.2 * 0.8 * 0.5},
      {"Mars in the 7th house", Body::Mars, kLibra, 0.5, 0.15 * -0.7 + 0.2 * 0.3},
      // The Moon sets no tone by its sign, only in the category's house.
      {"Moon in the 7th house", Body::Moon, kLibra, 13.0, 0.9 * 0.6},
      {"Moon square the 7th house", Body::Moon, kAries + 90.0, 13.0, 0.9 * -0.8},
      // Jupiter is no significator of love: only its tone counts.
      {"Jupiter in the 5th house", Body::Jupiter, kLeo, 0.1, 0.10 * 1.0},
      {"Saturn in the sign itself", Body::Saturn, kAries, 0.1, 0.10 * -0.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(bodyTerm(c.body, c.longitude, c.motion, kWidder, kLiebe), c.term, 1e-12);
  }
}

// Eleven days and more of a sky in which nothing moves but what a case moves.
std::vector<SkyDay> stillSky(std::size_t days) {
  SkyDay day;
  day.longitude = {kLeo, kLibra, kAries, kLeo, kLeo, kLeo, kAries};
  day.longitude[bodyIndex(Body::Sun)] = kLibra;  // beside the Moon: a new moon
  day.dailyMotion.fill(1.0);
  day.dailyMotion[bodyIndex(Body::Moon)] = 0.0;
  return std::vector<SkyDay>(days, day);
}

TEST(SignValues, ADaysScoreAveragesEachBodyOverItsWindow) {
  const std::size_t days = 2 * kWindowDays + 1, today = kWindowDays;
  auto sky = stillSky(days);
  const double still = categoryScore(sky, today, kWidder, kLiebe);
  // The Moon stands by the Sun (new moon, light -0.7); every body keeps its sign.
  double expected = -0.7;
  for (int b = 0; b < kBodies; ++b)
    expected += bodyTerm(static_cast<Body>(b), sky[today].longitude[b], 1.0, kWidder, kLiebe);
  EXPECT_NEAR(still, expected, 1e-9);

  // Venus leaves Leo for Libra on the day: the five days before weigh 1 to 5
  // of 36, so 21 of 36 already count Libra.
  for (std::size_t i = today; i < days; ++i) sky[i].longitude[bodyIndex(Body::Venus)] = kLibra;
  const double inLeo = bodyTerm(Body::Venus, kLeo, 1.0, kWidder, kLiebe);
  const double inLibra = bodyTerm(Body::Venus, kLibra, 1.0, kWidder, kLiebe);
  EXPECT_NEAR(categoryScore(sky, today, kWidder, kLiebe), still + (inLibra - inLeo) * 21.0 / 36.0, 1e-9);

  // The Moon, 13 degrees a day, stands at 183 at noon: it entered Libra five
  // and a half hours before, so 11 of its 25 three-hourly samples (-36 ... -6
  // hours) still find it in Virgo.
  sky = stillSky(days);
  for (std::size_t i = 0; i < days; ++i) {
    sky[i].longitude[bodyIndex(Body::Moon)] = 170.0 + 13.0 * (static_cast<double>(i) - static_cast<double>(today)) + 13.0;
    sky[i].dailyMotion[bodyIndex(Body::Moon)] = 13.0;
  }
  int inVirgo = 0;
  for (int j = -12; j <= 12; ++j) inVirgo += 183.0 + 13.0 * j / 8.0 < 180.0;
  const double moonInVirgo = bodyTerm(Body::Moon, 175.0, 13.0, kWidder, kLiebe);
  const double moonInLibra = bodyTerm(Body::Moon, kLibra, 13.0, kWidder, kLiebe);
  const double moonPart = (inVirgo * moonInVirgo + (25 - inVirgo) * moonInLibra) / 25.0;
  const double withoutMoon = still - moonInLibra;
  const double light = -0.7 * std::cos((183.0 - kLibra) * 3.14159265358979323846 / 180.0) + 0.7;
  EXPECT_EQ(inVirgo, 11);
  EXPECT_NEAR(categoryScore(sky, today, kWidder, kLiebe), withoutMoon + moonPart + light, 1e-6);
}

TEST(SignValues, TheStretchIsMonotoneAndLandsItsPointsOnTheBands) {
  // LIEBE's spread: 1.2 % of the scores below -1.193, the middle 0.380, 0.8 % above 1.935.
  EXPECT_EQ(categoryValue(-1.19, kLiebe), 11);  // just above 10.5, the top of band 1
  EXPECT_EQ(categoryValue(-1.2, kLiebe), 10);
  EXPECT_EQ(categoryValue(1.94, kLiebe), 120);  // just above 119.5, the bottom of band 24
  EXPECT_EQ(categoryValue(1.92, kLiebe), 119);
  for (int category = 1; category <= kCategoryCount; ++category) {
    int previous = -1;
    for (double score = -4.0; score <= 4.0; score += 0.01) {
      const int value = categoryValue(score, category);
      ASSERT_GE(value, previous) << score;
      previous = value;
    }
    EXPECT_EQ(categoryValue(-1e6, category), 0);
    EXPECT_EQ(categoryValue(1e6, category), kFullScaleValue);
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

// A year of the real sky: every category of every sign keeps its tone from
// day to day without standing still, stays in no band for weeks, dwells in
// none, and reaches both ends.
TEST(SignValues, AYearsValuesHoldTheirToneYetMoveAndSpreadOverAllBands) {
  const DayNumber first = dayNumber({2026, 1, 1});
  constexpr long kDays = 365;
  const auto sky = dailySky(first - kWindowDays, kDays + 2 * kWindowDays);
  for (int category = 1; category <= kCategoryCount; ++category) {
    SCOPED_TRACE(category);
    std::array<long, 25> daysInBand{};
    long repeats = 0, comparisons = 0, longestRun = 0, over20 = 0, over40 = 0;
    for (int sign = 1; sign <= kSigns; ++sign) {
      int previous = -1, previousBand = 0;
      long run = 0;
      for (long i = 0; i < kDays; ++i) {
        const int value = categoryValues(sky, static_cast<std::size_t>(i + kWindowDays), sign)[static_cast<std::size_t>(category - 1)];
        const int band = bandOf(value);
        ++daysInBand[static_cast<std::size_t>(band)];
        if (previous >= 0) {
          ++comparisons;
          repeats += band == previousBand;
          over20 += std::abs(value - previous) > 20;
          over40 += std::abs(value - previous) > 40;
        }
        run = band == previousBand ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
        previous = value;
        previousBand = band;
      }
    }
    const long samples = comparisons + kSigns;
    for (int band = 1; band <= 24; ++band) EXPECT_GT(daysInBand[static_cast<std::size_t>(band)], 0) << "band " << band;
    EXPECT_LT(daysInBand[1], samples * 5 / 100);
    EXPECT_LT(daysInBand[24], samples * 2 / 100);
    EXPECT_LE(*std::max_element(daysInBand.begin(), daysInBand.end()), samples * 8 / 100);
    EXPECT_LE(repeats, comparisons * 20 / 100);
    EXPECT_LE(longestRun, 10);
    EXPECT_LE(over20, comparisons * 20 / 100);
    EXPECT_LE(over40, comparisons * 5 / 100);
  }
}

}  // namespace
}  // namespace horoskop::data
