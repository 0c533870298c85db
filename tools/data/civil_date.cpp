/*
 * Converts between calendar dates, serial day numbers and DD.MM.YYYY text, leaving the calendar
 * arithmetic to <chrono>. Conversions in both directions pass through sys_days, so a date that
 * exists survives the round trip unchanged. dayNumber does not check its argument; parseDate does,
 * through isValidDate, before it hands a date out.
 */
#include "civil_date.h"

#include <chrono>
#include <cstdio>

namespace horoskop::data {
namespace {

std::chrono::year_month_day calendarDay(const CivilDate& date) {
  return {std::chrono::year{date.year}, std::chrono::month{static_cast<unsigned>(date.month)},
          std::chrono::day{static_cast<unsigned>(date.day)}};
}

std::chrono::sys_days systemDay(DayNumber day) { return std::chrono::sys_days{std::chrono::days{day}}; }

}  // namespace

// 02.01.1970 gives 1 and 31.12.1969 gives -1.
DayNumber dayNumber(const CivilDate& date) {
  return std::chrono::sys_days{calendarDay(date)}.time_since_epoch().count();
}

CivilDate civilDate(DayNumber day) {
  const std::chrono::year_month_day date{systemDay(day)};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

int daysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const std::chrono::year_month_day_last last{
      std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool isValidDate(const CivilDate& date) {
  // The range tests come first because a <chrono> month or day need not keep a value above 255;
  // ok() then rejects days such as 31.04.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 && calendarDay(date).ok();
}

int weekday(DayNumber day) { return static_cast<int>(std::chrono::weekday{systemDay(day)}.c_encoding()); }

std::optional<CivilDate> parseDate(std::string_view text) {
  // The length is tested first, so the fixed positions read here and in digits exist.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
  if (!day || !month || !year) return std::nullopt;
  const CivilDate date{*year, *month, *day};
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

std::string formatDate(const CivilDate& date) {
  char text[16];
  // The remainders bound each field so that the text fits the buffer; a year 12024 would print as
  // 2024.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
  return text;
}

}  // namespace horoskop::data
