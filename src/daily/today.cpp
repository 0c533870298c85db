#include "daily/today.h"

#include <cstdio>

#include "app/program.h"

namespace horoskop {

std::string dateText(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
  return text;
}

void buildTodayDateText(Program&) {}

std::string weekdayName(Program& program) { return weekdayNameFor(program.host.today().weekday, program.host.countryCode()); }

std::string weekdayNameFor(int, int) { return {}; }

}  // namespace horoskop
