// Today's date text (DD.MM.YYYY) and the weekday name in German or English.
#pragma once

#include <string>

#include "platform/host.h"

namespace horoskop {

std::string dateText(const CalendarDate& date);  // "05.12.1994"
// Today's date text, and the copy of it taken at the same moment for the
// daily message file.
void buildTodayDateText(Calendar& calendar, std::string& todayDateText, std::string& tickerDateText);
// German names for country code 49, English otherwise.
std::string weekdayName(Calendar& calendar);
std::string weekdayNameFor(int weekday, int countryCode);

}  // namespace horoskop
