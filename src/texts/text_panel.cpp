#include "texts/text_panel.h"

#include "app/program.h"

namespace horoskop {

void showTextPanel(Program&) {}
void showSummaryLine(Program&) {}
void showPersonalBlock(Program&) {}

}  // namespace horoskop
