#include "daily/daily_message.h"

#include "app/program.h"

namespace horoskop {

void loadTickerLine(Program&) {}

}  // namespace horoskop
