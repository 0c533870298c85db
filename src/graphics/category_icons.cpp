#include "graphics/category_icons.h"

#include "app/program.h"

namespace horoskop {

void drawCategoryIcons(Program&) {}

}  // namespace horoskop
