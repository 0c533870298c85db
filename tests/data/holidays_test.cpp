/*
 * Checks the German public holidays from the bottom up: first Easter Sunday, on which the movable
 * days depend, then the names given to single dates, and last the number of holidays in whole
 * years.
 */
#include "data/holidays.h"

#include <gtest/gtest.h>

#include <string>

namespace horoskop::data {
namespace {

TEST(Holidays, FindsEasterSunday) {
  struct Case {
    int year;
    CivilDate easter;
  };
  // 2008 and 2038 come close to the limits of the Easter range, 22 March and 25 April.
  constexpr Case kCases[] = {
      {2026, {2026, 4, 5}},  {2027, {2027, 3, 28}}, {2030, {2030, 4, 21}}, {2024, {2024, 3, 31}},
      {2025, {2025, 4, 20}}, {2008, {2008, 3, 23}}, {2038, {2038, 4, 25}}, {1994, {1994, 4, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(easterSunday(c.year), c.easter);
  }
}

TEST(Holidays, NamesTheNationwideHolidaysOfTheirYearsAndNoOtherDay) {
  struct Case {
    CivilDate date;
    const char* names;  // several joined by " und "; empty: no holiday
  };
  // The movable days keep a fixed distance from Easter: 2 days before, then 1, 39 and 50 after.
  // For 5 April 2026 that gives 3 April, 6 April, 14 May and 25 May.
  constexpr Case kCases[] = {
      {{2026, 1, 1}, "Neujahr"},
      {{2026, 4, 3}, "Karfreitag"},
      {{2026, 4, 5}, ""},  // Easter Sunday is not a statutory holiday
      {{2026, 4, 6}, "Ostermontag"},
      {{2026, 5, 1}, "Tag der Arbeit"},
      {{2026, 5, 14}, "Christi Himmelfahrt"},
      {{2026, 5, 25}, "Pfingstmontag"},
      {{2026, 10, 3}, "Tag der Deutschen Einheit"},
      {{2026, 12, 24}, ""},
      {{2026, 12, 25}, "1. Weihnachtstag"},
      {{2026, 12, 26}, "2. Weihnachtstag"},
      {{2027, 3, 26}, "Karfreitag"},
      {{2027, 5, 6}, "Christi Himmelfahrt"},
      {{2008, 5, 1}, "Tag der Arbeit und Christi Himmelfahrt"},  // Easter on 23 March
      {{2026, 1, 6}, ""},
      {{1994, 11, 16}, "Buß- und Bettag"},  // the last year it was kept throughout Germany
      {{1994, 11, 23}, ""},
      {{1995, 11, 22}, ""},
      {{2017, 10, 31}, "Reformationstag"},  // the Reformation's 500th anniversary
      {{2016, 10, 31}, ""},
      {{2018, 10, 31}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(formatDate(c.date));
    std::string names;
    for (std::string_view name : publicHolidays(dayNumber(c.date)))
      names += (names.empty() ? "" : " und ") + std::string(name);
    EXPECT_EQ(names, c.names);
  }
}

TEST(Holidays, ThereAreNineEachYear) {
  for (int year = 2026; year <= 2031; ++year) {
    int count = 0;
    // Counts days and not names: five fixed dates and four movable ones. A year like 2008, with
    // two holidays on 1 May, would give only eight, but none of these years has such a meeting.
    for (DayNumber day = dayNumber({year, 1, 1}); day <= dayNumber({year, 12, 31}); ++day)
      count += !publicHolidays(day).empty();
    EXPECT_EQ(count, 9) << year;
  }
}

}  // namespace
}  // namespace horoskop::data
