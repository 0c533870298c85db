// Today's date text (DD.MM.YYYY) and the weekday name in German or English.
#pragma once

#include <string>

#include "platform/host.h"

namespace horoskop {

struct Program;

std::string dateText(const CalendarDate& date);  // "05.12.1994"
void buildTodayDateText(Program& program);
// German names for country code 49, English otherwise.
std::string weekdayName(Program& program);
std::string weekdayNameFor(int weekday, int countryCode);

}  // namespace horoskop
