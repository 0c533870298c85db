// The ten category text tables of 24 sentences, from the poorest outlook to
// the best, and the choice of one sentence per category by value band.
#pragma once

#include <array>
#include <string>

#include "texts/category_sentences.h"

namespace horoskop {

// Band 1..24 of a category value.
int valueBand(double value);
// Sentence `band` (1..24) of table `category` (1..kCategoryCount), in code page 437.
const std::string& categoryText(int category, int band);
// The sentence of each category for its value text.
void selectCategoryTexts(const CategoryTexts& valueTexts, CategoryTexts& chosenSentences);

}  // namespace horoskop
