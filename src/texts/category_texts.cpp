#include "texts/category_texts.h"

#include "app/program.h"

namespace horoskop {

int valueBand(double) { return 1; }

const std::string& categoryText(int, int) {
  static const std::string kEmpty;
  return kEmpty;
}

void selectCategoryTexts(Program&) {}

}  // namespace horoskop
