/*
 * Turns a finished main screen back into words. readHoroscope gathers trimmed screen rows, the
 * value texts and the ticker line into one HoroscopeReading, and horoscopeText and horoscopeJson
 * format that reading without looking at the screen again. The raster must therefore still hold
 * the complete main screen when readHoroscope runs.
 */
#include "app/horoscope_reading.h"

#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/number_text.h"
#include "texts/text_panel.h"

namespace horoskop {
namespace {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Both positions exist here, because a text of blanks only has already returned. For "  Anna "
  // first is 2 and the last is 5, so 5 - 2 + 1 = 4 characters remain.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Rounds down, not toward zero: 7.9 gives 7 and -2.5 gives -3, where the cast alone would give -2.
int wholeNumber(std::string_view text) { return static_cast<int>(std::floor(numberFromText(text))); }

// The percentage is the number after the summary line's ">".
int summaryPercent(std::string_view summary) {
  // The last ">" counts, so an earlier one in the line does no harm; a line without any gives 0.
  const std::size_t mark = summary.rfind('>');
  return mark == std::string_view::npos ? 0 : wholeNumber(summary.substr(mark + 1));
}

// "05.12.1994" as 1994-12-05; another text as it is.
std::string isoDate(std::string_view date) {
  // The length is tested first, which keeps the two index reads and the substr calls below inside
  // the text.
  if (date.size() != 10 || date[2] != '.' || date[5] != '.') return std::string(date);
  return std::string(date.substr(6, 4)) + "-" + std::string(date.substr(3, 2)) + "-" + std::string(date.substr(0, 2));
}

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Six characters and the terminating zero need 7 bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string trimmedRow(const ScreenText& text, const Raster& raster, int row) {
  return trimmed(text.rowText(raster, row));
}

HoroscopeReading readHoroscope(const ScreenText& text, const Raster& raster, const CategoryTexts& valueTexts,
                               std::string_view todayDateText, std::string_view tickerLine) {
  const auto row = [&](int number) { return trimmedRow(text, raster, number); };
  HoroscopeReading reading;
  reading.date = std::string(todayDateText);
  reading.firstName = row(kPersonalRows[0]);
  reading.lastName = row(kPersonalRows[1]);
  reading.birthDateLine = row(kPersonalRows[2]);
  reading.sign = row(kPersonalRows[3]);
  for (int k = 0; k < kCategoryCount; ++k) {
    const auto index = static_cast<std::size_t>(k);
    // The name is a view into the constant kCategoryFullNames, so it stays valid however long the
    // reading is kept. Category k has its sentence k rows below kFirstSentenceRow.
    reading.categories[index] = {kCategoryFullNames[index], wholeNumber(valueTexts[index]),
                                 row(kFirstSentenceRow + k)};
  }
  reading.summary = row(kSummaryRow);
  reading.successPercent = summaryPercent(reading.summary);
  reading.ticker = trimmed(cp437ToUtf8(tickerLine));
  return reading;
}

std::string horoscopeText(const HoroscopeReading& reading) {
  std::string text;
  // An empty personal line is left out entirely, while the blank line after the block is always
  // written.
  for (const std::string* line : {&reading.firstName, &reading.lastName, &reading.birthDateLine, &reading.sign})
    if (!line->empty()) text += *line + "\n";
  text += "\n";
  for (const CategoryReading& category : reading.categories)
    text += std::string(category.name) + " (" + std::to_string(category.value) + "): " + category.sentence + "\n";
  text += "\n" + reading.summary + "\n";
  if (!reading.ticker.empty()) text += "\n" + reading.ticker + "\n";
  return text;
}

std::string horoscopeJson(const HoroscopeReading& reading) {
  static constexpr std::string_view kBirthPrefix = "geboren am: ";
  std::string_view birthDate = reading.birthDateLine;
  // substr shortens itself to a text smaller than the prefix, so an empty line simply fails the
  // comparison. The rest, such as "05.12.1994", keeps its order; only the date field goes through
  // isoDate.
  if (birthDate.substr(0, kBirthPrefix.size()) == kBirthPrefix) birthDate.remove_prefix(kBirthPrefix.size());
  std::string json = "{\n";
  json += "  \"date\": " + jsonString(isoDate(reading.date)) + ",\n";
  json += "  \"firstName\": " + jsonString(reading.firstName) + ",\n";
  json += "  \"lastName\": " + jsonString(reading.lastName) + ",\n";
  json += "  \"birthDate\": " + jsonString(birthDate) + ",\n";
  json += "  \"sign\": " + jsonString(reading.sign) + ",\n";
  json += "  \"categories\": [\n";
  for (std::size_t k = 0; k < reading.categories.size(); ++k) {
    const CategoryReading& category = reading.categories[k];
    json += "    {\"name\": " + jsonString(category.name) + ", \"value\": " + std::to_string(category.value) +
            ", \"sentence\": " + jsonString(category.sentence) + "}" +
            (k + 1 < reading.categories.size() ? ",\n" : "\n");
  }
  json += "  ],\n";
  json += "  \"summary\": " + jsonString(reading.summary) + ",\n";
  json += "  \"successPercent\": " + std::to_string(reading.successPercent) + ",\n";
  json += "  \"ticker\": " + jsonString(reading.ticker) + "\n";
  return json + "}\n";
}

}  // namespace horoskop
