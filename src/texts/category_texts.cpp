#include "texts/category_texts.h"

#include <array>

#include "platform/cp437.h"
#include "platform/fatal_error.h"
#include "platform/number_text.h"

namespace horoskop {
namespace {

using Cp437Tables = PerCategory<std::array<std::string, kBands>>;

const Cp437Tables& cp437Tables() {
  static const Cp437Tables tables = [] {
    Cp437Tables converted;
    for (int k = 0; k < kCategoryCount; ++k)
      for (int b = 0; b < kBands; ++b) converted[k][b] = utf8ToCp437(kCategorySentences[k].utf8[b]);
    return converted;
  }();
  return tables;
}

constexpr double kTopBandStart = 120;  // band 24 includes its lower limit

}  // namespace

// Bands 2 to 23 start just above 5 x band (10, 15, ..., 115). The tests run in
// rising order and the last hit wins, so a value that compares with nothing
// (not a number) stays in band 1.
int valueBand(double value) {
  int band = 1;
  for (int b = 2; b < kBands; ++b)
    if (value > 5.0 * b) band = b;
  if (value >= kTopBandStart) band = kBands;
  return band;
}

const std::string& categoryText(int category, int band) {
  if (category < 1 || category > kCategoryCount || band < 1 || band > kBands)
    raiseFatalError(ErrorNumber::InvalidArgument);
  return cp437Tables()[category - 1][band - 1];
}

void selectCategoryTexts(const CategoryTexts& valueTexts, CategoryTexts& chosenSentences) {
  for (int k = 0; k < kCategoryCount; ++k)
    chosenSentences[k] = categoryText(k + 1, valueBand(numberFromText(valueTexts[k])));
}

}  // namespace horoskop
