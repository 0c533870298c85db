/*
 * Turns the calendar's current day into a zero-padded date text and a weekday name. The name is
 * cut from a blank-padded list picked by country code.
 */
#include "daily/today.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/fatal_error.h"

namespace horoskop {
namespace {

constexpr int kGermanCountryCode = 49;
constexpr std::size_t kWeekdayEntryLength = 11;

// Seven entries of 11 characters each, the name followed by blanks, Sunday first.
using WeekdayList = std::array<std::string_view, 7>;
constexpr WeekdayList kGermanWeekdays = {"Sonntag    ", "Montag     ", "Dienstag   ", "Mittwoch   ",
                                         "Donnerstag ", "Freitag    ", "Samstag    "};
constexpr WeekdayList kEnglishWeekdays = {"Sunday     ", "Monday     ", "Tuesday    ", "Wednesday  ",
                                          "Thursday   ", "Friday     ", "Saturday   "};

constexpr bool entriesHaveFixedLength(const WeekdayList& list) {
  for (std::string_view entry : list)
    if (entry.size() != kWeekdayEntryLength) return false;
  return true;
}
// An entry padded to the wrong length stops the build here.
static_assert(entriesHaveFixedLength(kGermanWeekdays) && entriesHaveFixedLength(kEnglishWeekdays));

}  // namespace

std::string dateText(const CalendarDate& date) {
  char text[48];
  // isRecordFor compares ten characters exactly, so day and month need their leading zeros.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
  return text;
}

void buildTodayDateText(Calendar& calendar, std::string& todayDateText, std::string& tickerDateText) {
  todayDateText = dateText(calendar.today());
  // Copied rather than read from the calendar again, so both texts name the same day even around
  // midnight.
  tickerDateText = todayDateText;
}

std::string weekdayName(Calendar& calendar) { return weekdayNameFor(calendar.today().weekday, calendar.countryCode()); }

std::string weekdayNameFor(int weekday, int countryCode) {
  const WeekdayList& list = countryCode == kGermanCountryCode ? kGermanWeekdays : kEnglishWeekdays;
  // Sunday is 0 and Saturday 6; -1 or 7 raises the fatal error ahead of the list access.
  if (weekday < 0 || weekday >= static_cast<int>(list.size())) raiseFatalError(ErrorNumber::IndexOutsideList);
  const std::string_view entry = list[static_cast<std::size_t>(weekday)];
  // Drops the padding: the first blank of "Montag     " is at index 6, so six characters remain.
  return std::string(entry.substr(0, entry.find(' ')));
}

}  // namespace horoskop
