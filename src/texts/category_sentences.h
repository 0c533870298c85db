// The sentence tables as written in the source, in UTF-8. The program uses
// them through categoryText, which holds them converted to code page 437.
#pragma once

#include <array>
#include <string_view>

#include "horoscope/categories.h"

namespace horoskop {

constexpr int kBands = 24;

// The table of each category, named by its label.
struct CategorySentences {
  std::array<std::string_view, kBands> utf8;  // sentence 1 at index 0
};

inline constexpr PerCategory<CategorySentences> kCategorySentences = {{
#include "texts/category_sentences.inc"
}};

// A table with fewer than 24 lines leaves empty entries behind: refuse it here.
constexpr bool everySentencePresent() {
  for (const CategorySentences& table : kCategorySentences)
    for (std::string_view sentence : table.utf8)
      if (sentence.empty()) return false;
  return true;
}
static_assert(everySentencePresent(), "every category table needs 24 sentences");

}  // namespace horoskop
