// The public holidays that hold throughout Germany: the fixed ones, those
// that move with Easter, and those of some years only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "civil_date.h"

namespace horoskop::data {

// Easter Sunday of a Gregorian year.
CivilDate easterSunday(int year);

// The names (UTF-8) of the holidays on that day, none when it is no holiday;
// two when Christi Himmelfahrt falls on the first of May.
std::vector<std::string_view> publicHolidays(DayNumber day);

// Heiligabend and Silvester: days that everyone keeps although they are no
// public holidays.
std::optional<std::string_view> observedDay(DayNumber day);

}  // namespace horoskop::data
