#include "sign_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace horoskop::data {
namespace {

// The aspect between two signs by how many signs lie between them (0 to 6):
// its quality, and whether it is soft or hard.
struct SignAspect {
  double quality = 0;  // the conjunction's (the same sign) depends on the body and the category
  bool soft = false;
};

constexpr std::array<SignAspect, 7> kSignAspects = {{
    {0.0, true},    // conjunction
    {0.2, true},    // semi-sextile
    {0.8, true},    // sextile
    {-0.8, false},  // square
    {1.0, true},    // trine
    {-0.2, false},  // quincunx
    {-0.7, false},  // opposition
}};

// What a body makes of an aspect: the benefics Venus and Jupiter soften the
// hard ones, the malefics Mars and Saturn spoil the soft ones.
struct Nature {
  double soft = 0;      // factor of the soft aspects
  double hard = 0;      // factor of the hard aspects
  double presence = 0;  // quality of its standing in the sign itself
  double tone = 0;      // weight of its aspect to the sign: the day's tone, the same in every category
};

// The Sun and the Moon set the day's tone; the planets act through the
// categories' houses alone, so they have no presence in the sign either.
constexpr std::array<Nature, kBodies> kNatures = {{
    {1.0, 1.0, 0.6, 0.2},  // Sun
    {1.0, 1.0, 0.6, 0.5},  // Moon
    {1.0, 1.0, 0.0, 0.0},  // Mercury
    {1.0, 0.4, 0.0, 0.0},  // Venus
    {0.5, 1.0, 0.0, 0.0},  // Mars
    {1.0, 0.4, 0.0, 0.0},  // Jupiter
    {0.5, 1.0, 0.0, 0.0},  // Saturn
}};

// The Moon's light, the same for every sign: +kLightWeight at the full moon,
// -kLightWeight at the new moon. It is kept small, so that the Moon's phase
// does not give every sign the same week.
constexpr double kLightWeight = 0.15;

// The Moon's nearness to the sign: +kNearnessWeight while the Moon passes the
// middle of the sign, -kNearnessWeight opposite it. Each sign has its high
// days when the Moon comes to it, at its own time of the month.
constexpr double kNearnessWeight = 0.7;

struct Significator {
  Body body = Body::Sun;
  double weight = 0;
  double presence = 0;  // quality of its standing in the category's own house
};

// How the scores of a category spread over all signs and days of 1994 to
// 2040, measured once and fixed so that the data do not shift when the range
// changes: the middle score, and the scores that 1.2 % of the days fall
// below and 0.8 % rise above.
struct Spread {
  double low = 0;
  double middle = 0;
  double high = 0;
};

struct CategoryRule {
  std::string_view label;
  int house = 1;  // the category's own solar house
  std::array<Significator, 4> significators{};
  std::size_t significatorCount = 0;
  Body retrogradeBody = Body::Sun;
  double retrogradePenalty = 0;  // 0: no penalty
  Spread spread{};
};

// The rules of data/RULES.md, one row a category in record order. The Moon is
// every category's first significator: it keeps each category moving from
// day to day while the slower bodies set the tone of weeks. Its weight and
// presence differ by category, so that each category moves about as much:
// where its aspect to the house goes with its aspect to the sign (the house
// opposite the sign) it weighs least, where the two cancel (the houses
// beside the sign) most.
constexpr std::array<CategoryRule, kCategoryCount> kRules = {{
    {"LIEBE", 7,
     {{{Body::Moon, 0.8, 0.3}, {Body::Venus, 0.6, 1.0}, {Body::Mars, 0.3, 0.3}, {Body::Sun, 0.3, 0.5}}},
     4, Body::Venus, 0.15, {-0.995, 0.419, 2.002}},
    {"BERUF", 10,
     {{{Body::Moon, 1.2, 0.9}, {Body::Sun, 0.45, 0.8}, {Body::Saturn, 0.3, -0.2}, {Body::Mercury, 0.3, 0.3}}},
     4, Body::Mercury, 0.1, {-1.630, 0.499, 2.037}},
    {"SPORT", 1,
     {{{Body::Moon, 1.3, 1.2}, {Body::Mars, 0.6, 0.9}, {Body::Sun, 0.3, 0.6}}},
     3, Body::Mars, 0.15, {-2.181, 0.475, 2.622}},
    {"HAUS", 4,
     {{{Body::Moon, 1.2, 0.9}, {Body::Venus, 0.4, 0.6}, {Body::Mercury, 0.3, 0.3}, {Body::Saturn, 0.3, -0.5}}},
     4, Body::Sun, 0.0, {-1.392, 0.560, 2.040}},
    {"FREIZ.", 5,
     {{{Body::Moon, 1.2, 0.6}, {Body::Venus, 0.45, 0.8}, {Body::Jupiter, 0.3, 0.8}, {Body::Sun, 0.3, 0.6}}},
     4, Body::Sun, 0.0, {-1.011, 0.587, 2.267}},
    {"LERNEN", 3,
     {{{Body::Moon, 1.4, 0.0}, {Body::Mercury, 0.6, 0.8}, {Body::Jupiter, 0.3, 0.5}}},
     3, Body::Mercury, 0.15, {-1.418, 0.467, 2.274}},
    {"GESUND", 6,
     {{{Body::Moon, 1.4, 0.3}, {Body::Sun, 0.45, 0.8}, {Body::Mars, 0.4, 0.2}, {Body::Saturn, 0.3, -0.6}}},
     4, Body::Sun, 0.0, {-0.913, 0.288, 1.970}},
    {"RECHT", 9,
     {{{Body::Moon, 1.2, 0.6}, {Body::Jupiter, 0.45, 0.9}, {Body::Saturn, 0.3, -0.3}, {Body::Sun, 0.3, 0.5}}},
     4, Body::Mercury, 0.1, {-1.166, 0.447, 2.156}},
    {"GELD", 2,
     {{{Body::Moon, 1.6, 1.2}, {Body::Venus, 0.45, 0.6}, {Body::Jupiter, 0.4, 1.0}, {Body::Saturn, 0.3, -0.5}}},
     4, Body::Venus, 0.1, {-1.785, 0.669, 2.863}},
    {"GLUECK", 11,
     {{{Body::Moon, 1.4, 0.0}, {Body::Jupiter, 0.45, 1.0}, {Body::Venus, 0.3, 0.6}, {Body::Sun, 0.3, 0.5}}},
     4, Body::Sun, 0.0, {-1.211, 0.602, 2.351}},
}};

// Each rule's label names its row for the reader; the rows follow the categories.
constexpr bool rulesFollowTheCategories() {
  for (std::size_t k = 0; k < kRules.size(); ++k)
    if (kRules[k].label != kCategoryLabels[k]) return false;
  return true;
}
static_assert(rulesFollowTheCategories());

const CategoryRule& ruleFor(int category) { return kRules[static_cast<std::size_t>(category - 1)]; }

// The quality of the aspect between the body's sign and the sign `apart`
// signs from it (0 to 11), as the body's nature makes it.
double aspectQuality(const Nature& nature, int apart, double presence) {
  const int distance = std::min(apart, 12 - apart);
  if (distance == 0) return presence;
  const SignAspect& aspect = kSignAspects[static_cast<std::size_t>(distance)];
  return aspect.quality * (aspect.soft ? nature.soft : nature.hard);
}

// The Moon passes a sign in two to three days: its terms are averaged, with
// equal weights, over the signs it stands in every three hours from 42 hours
// before the day's noon to 42 hours after. The others
// move slowly: their terms are averaged over the noons of kWindowDays days
// either side, the nearer the day the heavier (weights 1, 2, ... 6 ... 1).
constexpr int kMoonSamplesPerDay = 8;
constexpr int kMoonSamplesEachSide = 14;

// The Moon's longitude `days` (-1.75 ... 1.75) from noon of day `index`, from
// the three noons nearest by quadratic interpolation.
double moonLongitudeAt(const std::vector<SkyDay>& sky, std::size_t index, double days) {
  const int moon = bodyIndex(Body::Moon);
  const long nearest = std::lround(days);
  const auto centre = static_cast<std::size_t>(static_cast<long>(index) + nearest);
  const double x = days - static_cast<double>(nearest);
  const double middle = sky[centre].longitude[moon];
  const double before = signedDifference(middle, sky[centre - 1].longitude[moon]);
  const double after = signedDifference(middle, sky[centre + 1].longitude[moon]);
  const double longitude = middle + x * (after - before) / 2 + x * x * (after + before) / 2;
  return std::fmod(longitude + 360.0, 360.0);
}

double windowedTerm(const std::vector<SkyDay>& sky, std::size_t index, Body body, int sign, int category) {
  double sum = 0, weights = 0;
  if (body == Body::Moon) {
    for (int j = -kMoonSamplesEachSide; j <= kMoonSamplesEachSide; ++j) {
      const double days = static_cast<double>(j) / kMoonSamplesPerDay;
      sum += bodyTerm(body, moonLongitudeAt(sky, index, days), 13.0, sign, category);
      weights += 1;
    }
  } else {
    const int b = bodyIndex(body);
    for (long j = -kWindowDays; j <= kWindowDays; ++j) {
      const SkyDay& day = sky[static_cast<std::size_t>(static_cast<long>(index) + j)];
      const auto weight = static_cast<double>(kWindowDays + 1 - std::labs(j));
      sum += weight * bodyTerm(body, day.longitude[b], day.dailyMotion[b], sign, category);
      weights += weight;
    }
  }
  return sum / weights;
}

// The stretch onto the scale: half a straight line and half the normal
// curve, both through the spread's three points, which land on 10.5 (the
// top of band 1), 61 and 119.5 (the bottom of band 24).
constexpr double kLowValue = 10.5, kMiddleValue = 61.0, kHighValue = 119.5;
constexpr double kLowShare = 0.012, kHighShare = 0.008;
constexpr double kLowQuantile = -2.2571;  // of the standard normal distribution, at 1.2 %
constexpr double kHighQuantile = 2.4089;  // and at 99.2 %
constexpr double kCurveSpan = (kHighValue - kLowValue) / (1 - kLowShare - kHighShare);
constexpr double kCurveStart = kLowValue - kLowShare * kCurveSpan;

double normalDistribution(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

}  // namespace

int zodiacOfSign(int sign) { return (sign + 9) % 12; }

double bodyTerm(Body body, double longitude, double dailyMotion, int sign, int category) {
  const CategoryRule& rule = ruleFor(category);
  const Nature& nature = kNatures[static_cast<std::size_t>(bodyIndex(body))];
  const int apart = (zodiacSignOf(longitude) - zodiacOfSign(sign) + 12) % 12;  // the body's solar house, less one
  double term = nature.tone * aspectQuality(nature, apart, nature.presence);
  for (std::size_t i = 0; i < rule.significatorCount; ++i) {
    const Significator& significator = rule.significators[i];
    if (significator.body == body)
      term += significator.weight * aspectQuality(nature, (apart - (rule.house - 1) + 12) % 12, significator.presence);
  }
  if (rule.retrogradePenalty != 0.0 && body == rule.retrogradeBody && dailyMotion < 0.0) term -= rule.retrogradePenalty;
  return term;
}

double categoryScore(const std::vector<SkyDay>& sky, std::size_t index, int sign, int category) {
  double score = 0;
  for (int b = 0; b < kBodies; ++b) score += windowedTerm(sky, index, static_cast<Body>(b), sign, category);
  const SkyDay& today = sky[index];
  const double moon = today.longitude[bodyIndex(Body::Moon)];
  const double elongation = moon - today.longitude[bodyIndex(Body::Sun)];
  const double fromMiddle = moon - (30.0 * zodiacOfSign(sign) + 15.0);
  return score - kLightWeight * std::cos(elongation * std::numbers::pi / 180.0) +
         kNearnessWeight * std::cos(fromMiddle * std::numbers::pi / 180.0);
}

int categoryValue(double score, int category) {
  const Spread& spread = ruleFor(category).spread;
  double line = 0, curve = 0;
  if (score < spread.middle) {
    const double t = (spread.middle - score) / (spread.middle - spread.low);
    line = kMiddleValue - (kMiddleValue - kLowValue) * t;
    curve = kCurveStart + kCurveSpan * normalDistribution(kLowQuantile * t);
  } else {
    const double t = (score - spread.middle) / (spread.high - spread.middle);
    line = kMiddleValue + (kHighValue - kMiddleValue) * t;
    curve = kCurveStart + kCurveSpan * normalDistribution(kHighQuantile * t);
  }
  return static_cast<int>(std::lround(std::clamp((line + curve) / 2, 0.0, static_cast<double>(kFullScaleValue))));
}

CategoryValues categoryValues(const std::vector<SkyDay>& sky, std::size_t index, int sign) {
  CategoryValues values{};
  for (int k = 1; k <= kCategoryCount; ++k)
    values[static_cast<std::size_t>(k - 1)] = categoryValue(categoryScore(sky, index, sign, k), k);
  return values;
}

std::string recordLine(DayNumber day, const CategoryValues& values) {
  std::string line(kRecordLength, ' ');
  line.replace(0, 10, formatDate(day));
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string digits = std::to_string(values[k]);
    line.replace(static_cast<std::size_t>(kValueColumns[k]) + 2 - digits.size(), digits.size(), digits);
  }
  return line;
}

}  // namespace horoskop::data
