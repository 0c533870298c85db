/*
 * Checks the conversions between date text, calendar date and running day number, and the weekday
 * taken from that number.
 */
#include "data/civil_date.h"

#include <gtest/gtest.h>

namespace horoskop::data {
namespace {

TEST(CivilDate, ReadsOnlyExistingDaysInTheTenCharacterForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  // 2100 can be divided by 100 but not by 400, so it has no 29 February; 2000 has one.
  constexpr Case kCases[] = {
      {"05.12.1994", true},  {"29.02.2024", true},  {"29.02.2100", false}, {"29.02.2000", true},
      {"31.04.2026", false}, {"00.01.2026", false}, {"01.13.2026", false}, {"1.1.1994", false},
      {"01-01-1994", false}, {"01.01.94", false},   {" 1.01.1994", false}, {"01.01.1994 ", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDate(c.text).has_value(), c.valid);
  }
}

TEST(CivilDate, NumbersDaysWithoutGapsAcrossMonthsYearsAndLeapDays) {
  const DayNumber first = dayNumber({1899, 12, 25});
  CivilDate expected{1899, 12, 25};
  // 365 * 202 = 73730 days reach into late 2101, past 1900 and 2100 without a leap day and 2000
  // with one. The expected date is stepped forward by hand, so both conversions are compared with
  // something other than each other.
  for (DayNumber day = first; day < first + 365L * 202; ++day) {
    ASSERT_EQ(civilDate(day), expected) << day;
    ASSERT_EQ(dayNumber(expected), day);
    expected.day += 1;
    if (expected.day > daysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(CivilDate, KnowsTheWeekdayAndWritesLeadingZeros) {
  EXPECT_EQ(weekday(dayNumber({1994, 12, 5})), 1);  // a Monday
  EXPECT_EQ(weekday(dayNumber({2026, 12, 22})), 2);  // a Tuesday
  EXPECT_EQ(weekday(dayNumber({1970, 1, 1})), 4);
  EXPECT_EQ(formatDate({1994, 12, 5}), "05.12.1994");
  EXPECT_EQ(formatDate(dayNumber({2031, 1, 9})), "09.01.2031");
}

}  // namespace
}  // namespace horoskop::data
