/*
 * Checks that today's date text and weekday name come out right, first from fixed dates and
 * weekday numbers, then through a program whose virtual host supplies the date and the country
 * code.
 */
#include "daily/today.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

TEST(DateText, IsDayMonthYearWithLeadingZeros) {
  struct DateCase {
    CalendarDate date;
    std::string_view text;
  };
  // The fourth number is the weekday, counted from Sunday as 0; the text does not show it.
  constexpr DateCase kCases[] = {
      {{2000, 1, 1, 6}, "01.01.2000"},
      {{1999, 12, 31, 5}, "31.12.1999"},
      {{1994, 12, 5, 1}, "05.12.1994"},
  };
  for (const DateCase& entry : kCases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(dateText(entry.date), entry.text);
  }
}

TEST(WeekdayName, IsGermanOnlyForCountryCode49) {
  struct WeekdayCase {
    int weekday;
    int countryCode;
    std::string_view name;
  };
  // Codes 41 and 43 give English just as 1 does, so 49 has to match exactly to select the German
  // names.
  constexpr WeekdayCase kCases[] = {
      {4, 49, "Donnerstag"}, {4, 1, "Thursday"},  {4, 41, "Thursday"}, {4, 43, "Thursday"},
      {0, 49, "Sonntag"},    {1, 49, "Montag"},   {2, 49, "Dienstag"}, {3, 49, "Mittwoch"},
      {5, 49, "Freitag"},    {6, 49, "Samstag"},  {0, 1, "Sunday"},    {1, 1, "Monday"},
      {2, 1, "Tuesday"},     {3, 1, "Wednesday"}, {5, 1, "Friday"},    {6, 1, "Saturday"},
  };
  for (const WeekdayCase& entry : kCases) {
    SCOPED_TRACE(testing::Message() << "weekday " << entry.weekday << ", country " << entry.countryCode);
    EXPECT_EQ(weekdayNameFor(entry.weekday, entry.countryCode), entry.name);
  }
}

TEST(Today, DateTextAndWeekdayComeFromTheHost) {
  VirtualHostOptions options;
  // Set before the host is built from the options. Weekday 6 with code 49 gives Samstag below;
  // with code 1 it would be Saturday.
  options.date = {2000, 1, 1, 6};
  options.countryCode = 49;
  VirtualHost host(options);
  test::TempDir directory;
  Program program(host, directory.path());
  buildTodayDateText(program.host, program.state.todayDateText, program.state.tickerDateText);
  EXPECT_EQ(program.state.todayDateText, "01.01.2000");
  EXPECT_EQ(program.state.tickerDateText, "01.01.2000");
  EXPECT_EQ(weekdayName(program.host), "Samstag");
}

}  // namespace
}  // namespace horoskop
