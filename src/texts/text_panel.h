// The words of the main screen: the ten centred sentences, the summary line
// with weekday, date and success percentage, and the personal block.
#pragma once

namespace horoskop {

struct Program;

void showTextPanel(Program& program);
void showSummaryLine(Program& program);
void showPersonalBlock(Program& program);

// The whole percentage of an average value on the scale where 122 is 100 %.
double successPercentage(double average);

}  // namespace horoskop
