// The day's horoscope as the main screen shows it, read back from the screen
// the way the web page's text mirror reads it (ScreenText): the sentences, the
// summary line and the personal block from the text grid, the ticker line as
// the ticker began with it. For the terminal, scripts and screen readers.
#pragma once

#include <string>

#include "horoscope/categories.h"
#include "hosts/common/screen_text.h"
#include "platform/host.h"

namespace horoskop {

// Each category by its full German name, in the categories' order (UTF-8).
inline constexpr PerCategory<std::string_view> kCategoryFullNames = {
    "Liebe", "Beruf", "Sport", "Haus", "Freizeit", "Lernen", "Gesundheit", "Recht", "Geld", "Glück"};

struct CategoryReading {
  std::string_view name;
  int value = 0;
  std::string sentence;
};

// UTF-8 throughout; the texts without the blanks that place them on the screen.
struct HoroscopeReading {
  std::string date;  // as the program names today, TT.MM.JJJJ
  std::string firstName;
  std::string lastName;
  std::string birthDateLine;  // "geboren am: " and the birth date, as shown
  std::string sign;
  PerCategory<CategoryReading> categories;
  std::string summary;
  int successPercent = 0;
  std::string ticker;
};

// The screen's words from `raster`; the values as the program read them
// (value texts of the daily record), the ticker line in code page 437.
HoroscopeReading readHoroscope(const ScreenText& text, const Raster& raster, const CategoryTexts& valueTexts,
                               std::string_view todayDateText, std::string_view tickerLine);

// A row of the screen's text without its leading and trailing blanks.
std::string trimmedRow(const ScreenText& text, const Raster& raster, int row);

// The reading as lines for a terminal, and as one JSON object; both end in a
// line feed.
std::string horoscopeText(const HoroscopeReading& reading);
std::string horoscopeJson(const HoroscopeReading& reading);

}  // namespace horoskop
