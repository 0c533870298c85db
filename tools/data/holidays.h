// The public holidays that hold throughout Germany: the fixed ones, those
// that move with Easter, and those of some years only.
#pragma once

#include <optional>
#include <string_view>

#include "civil_date.h"

namespace horoskop::data {

// Easter Sunday of a Gregorian year.
CivilDate easterSunday(int year);

// The holiday's name (UTF-8) on that day, if the day is one.
std::optional<std::string_view> publicHoliday(DayNumber day);

// Heiligabend and Silvester: days that everyone keeps although they are no
// public holidays.
std::optional<std::string_view> observedDay(DayNumber day);

}  // namespace horoskop::data
