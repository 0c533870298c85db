// Calendar days of the Gregorian calendar as serial numbers (the days of
// <chrono>'s system clock), so that ranges of days can be walked and compared,
// and their DD.MM.YYYY text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace horoskop::data {

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Days since 01.01.1970 (negative before it).
using DayNumber = long;

DayNumber dayNumber(const CivilDate& date);
CivilDate civilDate(DayNumber day);
bool isValidDate(const CivilDate& date);
int daysInMonth(int year, int month);
// 0 = Sunday ... 6 = Saturday.
int weekday(DayNumber day);

// "05.12.1994": exactly two digits, point, two digits, point, four digits, and
// a day that exists; anything else gives nothing.
std::optional<CivilDate> parseDate(std::string_view text);
std::string formatDate(const CivilDate& date);
inline std::string formatDate(DayNumber day) { return formatDate(civilDate(day)); }

}  // namespace horoskop::data
