// The rules on skies set up by hand, where each term can be worked out on
// paper, the layout of the records they give, and how the values of a real
// year move.
#include "data/sign_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <string>

#include "texts/text_panel.h"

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
      // Venus in Libra, the 7th house itself: presence 1.0 at weight 0.6; the
      // planets set no tone.
      {"Venus in the 7th house", Body::Venus, kLibra, 1.0, 0.6 * 1.0},
      // Venus in Leo: sextile Libra.
      {"Venus in the 5th house", Body::Venus, kLeo, 1.0, 0.6 * 0.8},
      {"Venus running backwards", Body::Venus, kLeo, -0.5, 0.6 * 0.8 - 0.15},
      // The malefic spoils its sextile to half.
      {"Mars in the 5th house", Body::Mars, kLeo, 0.5, 0.3 * 0.8 * 0.5},
      {"Mars in the 7th house", Body::Mars, kLibra, 0.5, 0.3 * 0.3},
      // The Moon and the Sun set the tone by their sign's aspect to Widder
      // (tone weights 0.5 and 0.2), and count in the 7th house too.
      {"Moon in the 7th house", Body::Moon, kLibra, 13.0, 0.5 * -0.7 + 0.8 * 0.3},
      {"Moon square the sign and the 7th house", Body::Moon, kAries + 90.0, 13.0, 0.5 * -0.8 + 0.8 * -0.8},
      {"Moon in the sign itself", Body::Moon, kAries, 13.0, 0.5 * 0.6 + 0.8 * -0.7},
      {"Sun in the sign itself", Body::Sun, kAries, 1.0, 0.2 * 0.6 + 0.3 * -0.7},
      // Jupiter is no significator of love, and a planet sets no tone.
      {"Jupiter in the 5th house", Body::Jupiter, kLeo, 0.1, 0.0},
      {"Saturn in the sign itself", Body::Saturn, kAries, 0.1, 0.0},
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

// The Moon's light and its nearness to Widder's middle (15 degrees) with the
// Moon at `moon` and the Sun at Libra.
double lightAndNearness(double moon) {
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  return -0.15 * std::cos((moon - kLibra) * kDegree) + 0.7 * std::cos((moon - 15.0) * kDegree);
}

TEST(SignValues, ADaysScoreAveragesEachBodyOverItsWindow) {
  const std::size_t days = 2 * kWindowDays + 1, today = kWindowDays;
  auto sky = stillSky(days);
  const double still = categoryScore(sky, today, kWidder, kLiebe);
  // The Moon stands by the Sun (new moon) and opposite Widder; every body keeps its sign.
  double expected = lightAndNearness(kLibra);
  for (int b = 0; b < kBodies; ++b)
    expected += bodyTerm(static_cast<Body>(b), sky[today].longitude[b], 1.0, kWidder, kLiebe);
  EXPECT_NEAR(still, expected, 1e-9);
  EXPECT_NEAR(lightAndNearness(kLibra), -0.15 + 0.7 * std::cos(170.0 * 3.14159265358979323846 / 180.0), 1e-12);

  // Venus leaves Leo for Libra on the day: the five days before weigh 1 to 5
  // of 36, so 21 of 36 already count Libra.
  for (std::size_t i = today; i < days; ++i) sky[i].longitude[bodyIndex(Body::Venus)] = kLibra;
  const double inLeo = bodyTerm(Body::Venus, kLeo, 1.0, kWidder, kLiebe);
  const double inLibra = bodyTerm(Body::Venus, kLibra, 1.0, kWidder, kLiebe);
  EXPECT_NEAR(categoryScore(sky, today, kWidder, kLiebe), still + (inLibra - inLeo) * 21.0 / 36.0, 1e-9);

  // The Moon, 13 degrees a day, stands at 183 at noon: it entered Libra five
  // and a half hours before, so 13 of its 29 three-hourly samples (-42 ... -6
  // hours) still find it in Virgo. Its light and nearness count at noon.
  sky = stillSky(days);
  for (std::size_t i = 0; i < days; ++i) {
    sky[i].longitude[bodyIndex(Body::Moon)] =
        170.0 + 13.0 * (static_cast<double>(i) - static_cast<double>(today)) + 13.0;
    sky[i].dailyMotion[bodyIndex(Body::Moon)] = 13.0;
  }
  int inVirgo = 0;
  for (int j = -14; j <= 14; ++j) inVirgo += 183.0 + 13.0 * j / 8.0 < 180.0;
  const double moonInVirgo = bodyTerm(Body::Moon, 175.0, 13.0, kWidder, kLiebe);
  const double moonInLibra = bodyTerm(Body::Moon, kLibra, 13.0, kWidder, kLiebe);
  const double moonPart = (inVirgo * moonInVirgo + (29 - inVirgo) * moonInLibra) / 29.0;
  const double withoutMoon = still - moonInLibra - lightAndNearness(kLibra);
  EXPECT_EQ(inVirgo, 13);
  EXPECT_NEAR(categoryScore(sky, today, kWidder, kLiebe), withoutMoon + moonPart + lightAndNearness(183.0), 1e-6);
}

// The Moon's light is the same for every sign; its nearness is each sign's
// own: the sign it stands in gains, the sign opposite loses, and the signs
// between follow the angle.
TEST(SignValues, TheMoonsNearnessGoesWithTheSignsAndItsLightWithNone) {
  auto sky = stillSky(2 * kWindowDays + 1);
  const std::size_t today = kWindowDays;
  // The Moon's and the Sun's terms aside, the sky stands still; only the
  // noon terms change from one Moon position to the next.
  auto noonPart = [&](double moon, double sun, int sign) {
    for (SkyDay& day : sky) {
      day.longitude[bodyIndex(Body::Moon)] = moon;
      day.longitude[bodyIndex(Body::Sun)] = sun;
    }
    double bodies = 0;
    for (int b = 0; b < kBodies; ++b)
      bodies += bodyTerm(static_cast<Body>(b), sky[today].longitude[b], 1.0, sign, kLiebe);
    return categoryScore(sky, today, sign, kLiebe) - bodies;
  };
  struct Case {
    const char* what;
    double moon, sun;
    int sign;
    double noon;  // light + nearness, by hand
  };
  const Case kCases[] = {
      {"full moon in the middle of Widder", 15.0, 195.0, kWidder, 0.15 + 0.7},
      {"new moon in the middle of Widder", 15.0, 15.0, kWidder, -0.15 + 0.7},
      {"full moon, Waage opposite", 15.0, 195.0, 9, 0.15 - 0.7},
      {"full moon, Krebs square", 15.0, 195.0, 6, 0.15},
      {"full moon, Löwe trine", 15.0, 195.0, 7, 0.15 - 0.35},
      {"first quarter at Widder's start", 0.0, 270.0, kWidder, 0.7 * 0.9659258262890683},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(noonPart(c.moon, c.sun, c.sign), c.noon, 1e-9);
  }
}

TEST(SignValues, TheStretchIsMonotoneAndLandsItsPointsOnTheBands) {
  // LIEBE's spread: 1.2 % of the scores below -0.995, the middle 0.419, 0.8 % above 2.002.
  EXPECT_EQ(categoryValue(-0.99, kLiebe), 11);  // just above 10.5, the top of band 1
  EXPECT_EQ(categoryValue(-1.0, kLiebe), 10);
  EXPECT_EQ(categoryValue(2.01, kLiebe), 120);  // just above 119.5, the bottom of band 24
  EXPECT_EQ(categoryValue(1.99, kLiebe), 119);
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
        const int value = categoryValues(sky, static_cast<std::size_t>(i + kWindowDays),
                                         sign)[static_cast<std::size_t>(category - 1)];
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

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
  const double my = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(y.size());
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

// A year of the real sky: each sign has days of its own. Two signs' success
// percentages hardly go together, a date explains little of them, and around
// the new and the full moon a good part of the signs stand on the other side
// of 50 % (tools/variety.py gives the same figures over all bundled years).
TEST(SignValues, AYearsSignsEachHaveDaysOfTheirOwn) {
  const DayNumber first = dayNumber({2026, 1, 1});
  constexpr long kDays = 365;
  const auto sky = dailySky(first - kWindowDays, kDays + 2 * kWindowDays);
  std::array<std::vector<double>, kSigns> percentages;
  for (int sign = 1; sign <= kSigns; ++sign)
    for (long i = 0; i < kDays; ++i) {
      const CategoryValues values = categoryValues(sky, static_cast<std::size_t>(i + kWindowDays), sign);
      const int average = std::accumulate(values.begin(), values.end(), 0) / kCategoryCount;
      percentages[static_cast<std::size_t>(sign - 1)].push_back(successPercentage(average));
    }

  std::vector<double> pairs;
  for (std::size_t a = 0; a < percentages.size(); ++a)
    for (std::size_t b = a + 1; b < percentages.size(); ++b)
      pairs.push_back(correlation(percentages[a], percentages[b]));
  std::nth_element(pairs.begin(), pairs.begin() + static_cast<long>(pairs.size() / 2), pairs.end());
  EXPECT_LE(pairs[pairs.size() / 2], 0.4);

  double grand = 0;
  for (const auto& sign : percentages) grand += std::accumulate(sign.begin(), sign.end(), 0.0);
  grand /= static_cast<double>(kSigns * kDays);
  double whole = 0, common = 0;
  std::array<double, 2> otherSide{}, phaseDays{};  // new moon, full moon
  for (long i = 0; i < kDays; ++i) {
    double mean = 0;
    int above = 0;
    for (const auto& sign : percentages) {
      const double p = sign[static_cast<std::size_t>(i)];
      whole += (p - grand) * (p - grand);
      mean += p / kSigns;
      above += p >= 50;
    }
    common += kSigns * (mean - grand) * (mean - grand);
    // Within about three and a half days of the new (full) moon.
    const SkyDay& day = sky[static_cast<std::size_t>(i + kWindowDays)];
    const double elongation =
        signedDifference(day.longitude[bodyIndex(Body::Sun)], day.longitude[bodyIndex(Body::Moon)]);
    for (std::size_t phase = 0; phase < 2; ++phase)
      if (std::abs(phase == 0 ? elongation : 180.0 - std::abs(elongation)) < 42.0) {
        ++phaseDays[phase];
        otherSide[phase] += static_cast<double>(std::min(above, kSigns - above)) / kSigns;
      }
  }
  EXPECT_LE(common / whole, 0.35);
  for (std::size_t phase = 0; phase < 2; ++phase) {
    SCOPED_TRACE(phase == 0 ? "new moon" : "full moon");
    ASSERT_GT(phaseDays[phase], 60);
    EXPECT_GE(otherSide[phase] / phaseDays[phase], 0.25);
  }
}

}  // namespace
}  // namespace horoskop::data
