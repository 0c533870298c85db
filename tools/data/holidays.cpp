/*
 * Decides from constant tables which nationwide holiday names belong to a day number. Both lookups
 * turn the day into a civil date first. Fixed dates are then matched by month and day, movable
 * ones by their distance from that year's Easter Sunday, and year-bound ones by a year range and a
 * test function. The names are views of string literals, so results stay valid after the call.
 */
#include "holidays.h"


namespace horoskop::data {
namespace {

struct FixedHoliday {
  int month = 1;
  int day = 1;
  std::string_view name;
};

constexpr FixedHoliday kFixedHolidays[] = {
    {1, 1, "Neujahr"},
    {5, 1, "Tag der Arbeit"},
    {10, 3, "Tag der Deutschen Einheit"},
    {12, 25, "1. Weihnachtstag"},
    {12, 26, "2. Weihnachtstag"},
};

constexpr FixedHoliday kObservedDays[] = {
    {12, 24, "Heiligabend"},
    {12, 31, "Silvester"},
};

struct MovableHoliday {
  // Negative before Easter Sunday: -2 is the Friday before it.
  int daysAfterEaster = 0;
  std::string_view name;
};

constexpr MovableHoliday kMovableHolidays[] = {
    {-2, "Karfreitag"},
    {1, "Ostermontag"},
    {39, "Christi Himmelfahrt"},
    {50, "Pfingstmontag"},
};

// Holidays that held throughout Germany only in some years.
struct YearBoundHoliday {
  int firstYear = 0;
  int lastYear = 0;
  std::string_view name;
  // Called without a null check, so every table entry must set it; it runs only for years within
  // the range, both ends included.
  bool (*falls)(const CivilDate& date) = nullptr;
};

// The Wednesday before 23 November, eleven days before the first Sunday of
// Advent; a holiday throughout Germany until 1994.
bool isRepentanceDay(const CivilDate& date) {
  // These seven dates hold exactly one Wednesday: if the 23rd is itself a Wednesday, the 16th is
  // meant.
  if (date.month != 11 || date.day < 16 || date.day > 22) return false;
  constexpr int kWednesday = 3;
  return weekday(dayNumber(date)) == kWednesday;
}

// The 500th anniversary of the Reformation made 31 October 2017 a holiday
// throughout Germany.
bool isReformationDay(const CivilDate& date) { return date.month == 10 && date.day == 31; }

constexpr YearBoundHoliday kYearBoundHolidays[] = {
    {1900, 1994, "Buß- und Bettag", isRepentanceDay},
    {2017, 2017, "Reformationstag", isReformationDay},
};

}  // namespace

// The anonymous Gregorian algorithm (Meeus, Astronomical Algorithms, ch. 8).
CivilDate easterSunday(int year) {
  const int a = year % 19;
  const int b = year / 100;
  const int c = year % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  // Usually 0; when 1 it pulls Easter back a week. For 1981, h = 29 and l = 6 give m = 1 and so 19
  // April instead of 26 April.
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return {year, month, day};
}

std::vector<std::string_view> publicHolidays(DayNumber day) {
  const CivilDate date = civilDate(day);
  std::vector<std::string_view> names;
  for (const FixedHoliday& holiday : kFixedHolidays)
    if (holiday.month == date.month && holiday.day == date.day) names.push_back(holiday.name);
  // One Easter is enough, since offsets from -2 to 50 stay within its year. In 2008 Easter was 23
  // March, and 39 days later is 1 May, so that day gets two names, the fixed one first.
  const DayNumber easter = dayNumber(easterSunday(date.year));
  for (const MovableHoliday& holiday : kMovableHolidays)
    if (day - easter == holiday.daysAfterEaster) names.push_back(holiday.name);
  for (const YearBoundHoliday& holiday : kYearBoundHolidays)
    if (date.year >= holiday.firstYear && date.year <= holiday.lastYear && holiday.falls(date))
      names.push_back(holiday.name);
  return names;
}

std::optional<std::string_view> observedDay(DayNumber day) {
  const CivilDate date = civilDate(day);
  for (const FixedHoliday& observed : kObservedDays)
    if (observed.month == date.month && observed.day == date.day) return observed.name;
  return std::nullopt;
}

}  // namespace horoskop::data
