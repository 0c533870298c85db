#include "sign_values.h"

#include <cmath>
#include <numbers>

namespace horoskop::data {
namespace {

enum class AspectKind { Conjunction, Soft, Hard };

struct Aspect {
  double angle;
  double quality;  // the conjunction's quality depends on the planet and the category
  AspectKind kind;
  double orbFactor;  // the minor aspects have a smaller orb than the major ones
};

constexpr Aspect kAspects[] = {
    {0, 0.0, AspectKind::Conjunction, 1.0},
    {30, 0.2, AspectKind::Soft, 0.6},
    {45, -0.2, AspectKind::Hard, 0.6},
    {60, 0.8, AspectKind::Soft, 1.0},
    {90, -0.8, AspectKind::Hard, 1.0},
    {120, 1.0, AspectKind::Soft, 1.0},
    {135, -0.2, AspectKind::Hard, 0.6},
    {150, -0.2, AspectKind::Hard, 0.6},
    {180, -0.7, AspectKind::Hard, 1.0},
};

// An aspect that is past its exact moment counts for less than one that is
// still forming.
constexpr double kSeparatingFactor = 0.6;

// What a body makes of an aspect: the benefics Venus and Jupiter soften the
// hard ones, the malefics Mars and Saturn spoil the soft ones.
struct Nature {
  double orb;       // degrees: how far from exact an aspect still counts
  double soft;      // factor of sextile and trine
  double hard;      // factor of square and opposition
  double presence;     // quality of its standing in a house, and of its conjunction where a category says nothing else
  double houseWeight;  // how much its standing in a house counts: the fast bodies move on, the slow ones stay for months
};

constexpr std::array<Nature, kBodies> kNatures = {{
    {10, 1.0, 1.0, 0.3, 0.5},    // Sun
    {16, 1.0, 1.0, 0.2, 0.8},    // Moon
    {7, 1.0, 1.0, 0.1, 0.4},     // Mercury
    {7, 1.0, 0.4, 0.6, 0.4},     // Venus
    {7, 0.5, 1.0, -0.4, 0.3},    // Mars
    {9, 1.0, 0.4, 0.6, 0.15},    // Jupiter
    {9, 0.5, 1.0, -0.5, 0.15},   // Saturn
}};

struct Significator {
  Body body;
  double weight;
  double presence;  // quality of its conjunction in this category
  int house = 1;    // the aspect is taken to the middle of this solar house (1: the sign's own middle)
};

struct CategoryRule {
  std::string_view label;
  std::array<Significator, 4> significators;
  std::size_t significatorCount;
  std::array<int, 2> houses;  // solar houses, counted from the sign itself
  Body retrogradeBody;
  double retrogradePenalty;  // 0: no penalty
  double scale;              // a score of `scale` shows as 61 + 61 tanh(1), about 107; a quiet sky (0) as 61
};

// The rules of data/RULES.md, one row a category in record order. The Moon
// looks at the middle of the category's own house, so that it moves each
// category at another time of its course.
constexpr std::array<CategoryRule, kCategoryCount> kRules = {{
    {.label = "LIEBE",
     .significators = {{{Body::Moon, 1.0, 0.6, 7}, {Body::Venus, 0.7, 1.0}, {Body::Mars, 0.3, 0.3}, {Body::Sun, 0.3, 0.5}}},
     .significatorCount = 4,
     .houses = {5, 7},
     .retrogradeBody = Body::Venus,
     .retrogradePenalty = 0.3,
     .scale = 0.57},
    {.label = "BERUF",
     .significators = {{{Body::Moon, 1.0, 0.2, 10}, {Body::Sun, 0.6, 0.8}, {Body::Saturn, 0.35, -0.2}, {Body::Mercury, 0.3, 0.3}}},
     .significatorCount = 4,
     .houses = {10, 6},
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.2,
     .scale = 0.63},
    {.label = "SPORT",
     .significators = {{{Body::Moon, 1.0, 0.2, 1}, {Body::Mars, 0.7, 0.9}, {Body::Sun, 0.4, 0.6}}},
     .significatorCount = 3,
     .houses = {1, 5},
     .retrogradeBody = Body::Mars,
     .retrogradePenalty = 0.3,
     .scale = 0.62},
    {.label = "HAUS",
     .significators = {{{Body::Moon, 1.0, 1.0, 4}, {Body::Venus, 0.4, 0.6}, {Body::Mercury, 0.3, 0.3}, {Body::Saturn, 0.3, -0.5}}},
     .significatorCount = 4,
     .houses = {4, 11},
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .scale = 0.56},
    {.label = "FREIZ.",
     .significators = {{{Body::Moon, 1.0, 0.6, 5}, {Body::Venus, 0.5, 0.8}, {Body::Jupiter, 0.35, 0.8}, {Body::Sun, 0.3, 0.6}}},
     .significatorCount = 4,
     .houses = {5, 9},
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .scale = 0.60},
    {.label = "LERNEN",
     .significators = {{{Body::Moon, 1.0, 0.3, 3}, {Body::Mercury, 0.7, 0.8}, {Body::Jupiter, 0.3, 0.5}}},
     .significatorCount = 3,
     .houses = {3, 9},
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.3,
     .scale = 0.64},
    {.label = "GESUND",
     .significators = {{{Body::Moon, 1.0, 0.3, 6}, {Body::Sun, 0.6, 0.8}, {Body::Mars, 0.4, 0.2}, {Body::Saturn, 0.3, -0.6}}},
     .significatorCount = 4,
     .houses = {1, 6},
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .scale = 0.65},
    {.label = "RECHT",
     .significators = {{{Body::Moon, 1.0, 0.2, 9}, {Body::Jupiter, 0.4, 0.9}, {Body::Saturn, 0.35, -0.3}, {Body::Sun, 0.4, 0.5}}},
     .significatorCount = 4,
     .houses = {9, 7},
     .retrogradeBody = Body::Mercury,
     .retrogradePenalty = 0.15,
     .scale = 0.61},
    {.label = "GELD",
     .significators = {{{Body::Moon, 1.0, 0.3, 2}, {Body::Venus, 0.5, 0.6}, {Body::Jupiter, 0.4, 1.0}, {Body::Saturn, 0.3, -0.5}}},
     .significatorCount = 4,
     .houses = {2, 8},
     .retrogradeBody = Body::Venus,
     .retrogradePenalty = 0.2,
     .scale = 0.58},
    {.label = "GLUECK",
     .significators = {{{Body::Moon, 1.0, 0.6, 11}, {Body::Jupiter, 0.4, 1.0}, {Body::Venus, 0.3, 0.6}, {Body::Sun, 0.3, 0.5}}},
     .significatorCount = 4,
     .houses = {11, 9},
     .retrogradeBody = Body::Sun,
     .retrogradePenalty = 0.0,
     .scale = 0.58},
}};

// 1 at the exact aspect, falling smoothly to 0 at the edge of the orb.
double closeness(double offExact, double orb) {
  return offExact >= orb ? 0.0 : (1.0 + std::cos(std::numbers::pi * offExact / orb)) / 2.0;
}

// The aspects of a body at `longitude`, moving `motion` degrees a day, to a
// fixed point of the zodiac.
double aspectScore(double longitude, double motion, double point, const Nature& nature, double conjunctionQuality) {
  const double toward = signedDifference(point, longitude);  // > 0: the body stands ahead of the point
  const double separation = std::fabs(toward);
  // The separation grows while the body moves away from the point.
  const double separationRate = toward >= 0 ? motion : -motion;
  double score = 0;
  for (const Aspect& aspect : kAspects) {
    const double offExact = std::fabs(separation - aspect.angle);
    const double close = closeness(offExact, nature.orb * aspect.orbFactor);
    if (close == 0.0) continue;
    const double offRate = separation >= aspect.angle ? separationRate : -separationRate;
    const double timing = offRate > 0 ? kSeparatingFactor : 1.0;
    const double quality = aspect.kind == AspectKind::Conjunction ? conjunctionQuality
                           : aspect.kind == AspectKind::Soft      ? aspect.quality * nature.soft
                                                                  : aspect.quality * nature.hard;
    score += quality * close * timing;
  }
  return score;
}

double signMiddle(int sign) { return zodiacOfSign(sign) * 30.0 + 15.0; }

double houseMiddle(int sign, int house) { return signMiddle(sign) + 30.0 * (house - 1); }

int solarHouse(double longitude, int sign) { return (zodiacSignOf(longitude) - zodiacOfSign(sign) + 12) % 12 + 1; }

// Each rule's label names its row for the reader; the rows follow the categories.
constexpr bool rulesFollowTheCategories() {
  for (std::size_t k = 0; k < kRules.size(); ++k)
    if (kRules[k].label != kCategoryLabels[k]) return false;
  return true;
}
static_assert(rulesFollowTheCategories());

const CategoryRule& ruleFor(int category) { return kRules[static_cast<std::size_t>(category - 1)]; }

bool isSignificator(const CategoryRule& rule, Body body) {
  for (std::size_t i = 0; i < rule.significatorCount; ++i)
    if (rule.significators[i].body == body) return true;
  return false;
}

constexpr std::array<std::string_view, 13> kAspectReasons = {
    "",
    "aspect to the sign's middle",
    "aspect to the 2nd house",
    "aspect to the 3rd house",
    "aspect to the 4th house",
    "aspect to the 5th house",
    "aspect to the 6th house",
    "aspect to the 7th house",
    "aspect to the 8th house",
    "aspect to the 9th house",
    "aspect to the 10th house",
    "aspect to the 11th house",
    "aspect to the 12th house",
};

}  // namespace

int zodiacOfSign(int sign) { return (sign + 9) % 12; }

std::vector<ScoreTerm> scoreTerms(const SkyDay& sky, int sign, int category) {
  const CategoryRule& rule = ruleFor(category);
  std::vector<ScoreTerm> terms;
  for (std::size_t i = 0; i < rule.significatorCount; ++i) {
    const Significator& significator = rule.significators[i];
    const int b = bodyIndex(significator.body);
    const double amount =
        significator.weight * aspectScore(sky.longitude[b], sky.dailyMotion[b], houseMiddle(sign, significator.house),
                                          kNatures[b], significator.presence);
    if (amount != 0.0) terms.push_back({significator.body, kAspectReasons[static_cast<std::size_t>(significator.house)], amount});
  }
  // A body's standing in a house counts only where the body is no significator,
  // so that every body is counted once.
  for (int b = 0; b < kBodies; ++b) {
    const auto body = static_cast<Body>(b);
    const int house = solarHouse(sky.longitude[b], sign);
    if ((house == rule.houses[0] || house == rule.houses[1]) && !isSignificator(rule, body))
      terms.push_back({body, "house", kNatures[b].houseWeight * kNatures[b].presence});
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
  const double value = kNeutralValue + kNeutralValue * std::tanh(score / rule.scale);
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
