// The ten category text tables of 24 sentences, from the poorest outlook to
// the best, and the choice of one sentence per category by value band.
#pragma once

#include <string>

#include "texts/category_sentences.h"

namespace horoskop {

struct Program;

// Band 1..24 of a category value.
int valueBand(double value);
// Sentence `band` (1..24) of table `category` (1..10), in code page 437.
const std::string& categoryText(int category, int band);
void selectCategoryTexts(Program& program);

}  // namespace horoskop
