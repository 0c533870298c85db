#include "sign_values.h"

#include <cmath>
#include <numbers>

namespace horoskop::data {
namespace {

struct Aspect {
  double angle;
  double quality;  // the conjunction's quality depends on the planet and the category
};

constexpr Aspect kSextile{60, 0.6};
constexpr Aspect kSquare{90, -0.8};
constexpr Aspect kTrine{120, 1.0};
constexpr Aspect kOpposition{180, -0.9};

// Orb in degrees: how far from exact an aspect still counts.
constexpr std::array<double, kBodies> kOrbs = {10, 12, 7, 7, 7, 9, 9};
// How a body colours a house it stands in, where a category says nothing else.
constexpr std::array<double, kBodies> kNature = {0.3, 0.2, 0.1, 0.6, -0.4, 0.6, -0.5};

struct Significator {
  Body body;
  double weight;
  double presence;           // quality of the conjunction and of standing in one of the houses
  double pointOffset = 0.0;  // the aspect is taken to the sign's middle plus this
};

struct CategoryRule {
  std::string_view label;
  std::array<Significator, 4> significators;
  std::size_t significatorCount;
  std::array<int, 2> houses;  // solar houses, counted from the sign itself
  double houseWeight;
  Body retrogradeBody;
  double retrogradePenalty;  // 0: no penalty
  double baseline;           // the score of an ordinary day (the median), shown as the neutral 61
  double scale;              // a score of baseline + scale shows as 61 + 61 tanh(1), about 107
};

constexpr double kFourthHouse = 90.0;

// The rules of data/RULES.md, one row a category in record order.
constexpr std::array<CategoryRule, kCategoryCount> kRules = {{
    {.label = "LIEBE",
     .significators = {{{Body::Venus, 1.0, 1.0}, {Body::Moon, 0.6, 0.6}, {Body::Mars, 0.3, 0.3}}},
     .significatorCount = 3,
     .houses = {5, 7},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Venus,
     .retrogradePenalty = 0.8,
     .baseline = 0.15,
     .scale = 0.68},
    {.label = "BERUF",
     .significators = {{{Body::Saturn, 0.9, -0.2}, {Body::Sun, 0.8, 0.8}, {Body::Mercury, 0.3, 0.3}, {Body::Moon, 0.3, 0.2}}},
     .significatorCount = 4,
     .houses = {10, 6},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.4,
     .baseline = 0.10,
     .scale = 0.63},
    {.label = "SPORT",
     .significators = {{{Body::Mars, 1.0, 0.9}, {Body::Sun, 0.5, 0.6}, {Body::Moon, 0.3, 0.2}}},
     .significatorCount = 3,
     .houses = {1, 5},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Mars,
     .retrogradePenalty = 0.7,
     .baseline = 0.15,
     .scale = 0.74},
    {.label = "HAUS",
     .significators = {{{Body::Moon, 0.8, 1.0, kFourthHouse}, {Body::Moon, 0.4, 0.6}, {Body::Venus, 0.4, 0.6}, {Body::Saturn, 0.3, -0.5}}},
     .significatorCount = 4,
     .houses = {4, 11},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .baseline = 0.20,
     .scale = 0.63},
    {.label = "FREIZ.",
     .significators = {{{Body::Venus, 0.5, 0.8}, {Body::Jupiter, 0.6, 0.8}, {Body::Moon, 0.6, 0.6}}},
     .significatorCount = 3,
     .houses = {5, 9},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .baseline = 0.15,
     .scale = 0.70},
    {.label = "LERNEN",
     .significators = {{{Body::Mercury, 1.0, 0.8}, {Body::Moon, 0.4, 0.3}, {Body::Jupiter, 0.3, 0.5}}},
     .significatorCount = 3,
     .houses = {3, 9},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.9,
     .baseline = 0.00,
     .scale = 0.76},
    {.label = "GESUND",
     .significators = {{{Body::Sun, 0.8, 0.8}, {Body::Mars, 0.7, 0.2}, {Body::Moon, 0.4, 0.3}, {Body::Saturn, 0.3, -0.6}}},
     .significatorCount = 4,
     .houses = {1, 6},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .baseline = 0.20,
     .scale = 0.61},
    {.label = "RECHT",
     .significators = {{{Body::Jupiter, 0.9, 0.9}, {Body::Saturn, 0.8, -0.3}, {Body::Mercury, 0.4, 0.3}, {Body::Moon, 0.3, 0.2}}},
     .significatorCount = 4,
     .houses = {9, 7},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.6,
     .baseline = 0.05,
     .scale = 0.70},
    {.label = "GELD",
     .significators = {{{Body::Jupiter, 1.0, 1.0}, {Body::Venus, 0.5, 0.6}, {Body::Moon, 0.4, 0.3}, {Body::Saturn, 0.3, -0.5}}},
     .significatorCount = 4,
     .houses = {2, 8},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Venus,
     .retrogradePenalty = 0.4,
     .baseline = 0.15,
     .scale = 0.63},
    {.label = "GLUECK",
     .significators = {{{Body::Jupiter, 1.0, 1.0}, {Body::Moon, 0.6, 0.6}, {Body::Venus, 0.3, 0.6}, {Body::Sun, 0.3, 0.5}}},
     .significatorCount = 4,
     .houses = {11, 9},
     .houseWeight = 0.5,
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .baseline = 0.20,
     .scale = 0.83},
}};

// 1 at the exact aspect, falling smoothly to 0 at the edge of the orb.
double closeness(double offExact, double orb) {
  return offExact >= orb ? 0.0 : (1.0 + std::cos(std::numbers::pi * offExact / orb)) / 2.0;
}

double aspectScore(double longitude, double point, double orb, double conjunctionQuality) {
  const double separation = std::fabs(signedDifference(point, longitude));
  double score = conjunctionQuality * closeness(separation, orb);
  for (const Aspect& aspect : {kSextile, kSquare, kTrine, kOpposition})
    score += aspect.quality * closeness(std::fabs(separation - aspect.angle), orb);
  return score;
}

double signMiddle(int sign) { return zodiacOfSign(sign) * 30.0 + 15.0; }

int solarHouse(double longitude, int sign) { return (zodiacSignOf(longitude) - zodiacOfSign(sign) + 12) % 12 + 1; }

const CategoryRule& ruleFor(int category) { return kRules[static_cast<std::size_t>(category - 1)]; }

double presenceIn(const CategoryRule& rule, Body body) {
  for (std::size_t i = 0; i < rule.significatorCount; ++i)
    if (rule.significators[i].body == body && rule.significators[i].pointOffset == 0.0)
      return rule.significators[i].presence;
  return kNature[bodyIndex(body)];
}

}  // namespace

int zodiacOfSign(int sign) { return (sign + 9) % 12; }

std::vector<ScoreTerm> scoreTerms(const SkyDay& sky, int sign, int category) {
  const CategoryRule& rule = ruleFor(category);
  std::vector<ScoreTerm> terms;
  for (std::size_t i = 0; i < rule.significatorCount; ++i) {
    const Significator& significator = rule.significators[i];
    const int b = bodyIndex(significator.body);
    const double amount = significator.weight * aspectScore(sky.longitude[b], signMiddle(sign) + significator.pointOffset,
                                                            kOrbs[b], significator.presence);
    if (amount != 0.0)
      terms.push_back({significator.body, significator.pointOffset == 0.0 ? "aspect" : "aspect to the 4th house", amount});
  }
  for (int b = 0; b < kBodies; ++b) {
    const int house = solarHouse(sky.longitude[b], sign);
    const auto body = static_cast<Body>(b);
    if (house == rule.houses[0] || house == rule.houses[1])
      terms.push_back({body, "house", rule.houseWeight * presenceIn(rule, body)});
  }
  if (rule.retrogradePenalty != 0.0 && sky.dailyMotion[bodyIndex(rule.retrogradeBody)] < 0.0)
    terms.push_back({rule.retrogradeBody, "retrograde", -rule.retrogradePenalty});
  return terms;
}

double categoryScore(const SkyDay& sky, int sign, int category) {
  double score = 0;
  for (const ScoreTerm& term : scoreTerms(sky, sign, category)) score += term.amount;
  return score;
}

int categoryValue(double score, int category) {
  const CategoryRule& rule = ruleFor(category);
  const double value = kNeutralValue + kNeutralValue * std::tanh((score - rule.baseline) / rule.scale);
  return static_cast<int>(std::lround(value));
}

CategoryValues categoryValues(const SkyDay& sky, int sign) {
  CategoryValues values{};
  for (int k = 1; k <= kCategoryCount; ++k) values[static_cast<std::size_t>(k - 1)] = categoryValue(categoryScore(sky, sign, k), k);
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
