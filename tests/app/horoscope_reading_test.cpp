// The reading as JSON: every text a valid JSON string whatever the entry holds,
// the date in ISO form, the percentage as a number.
#include "app/horoscope_reading.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

TEST(HoroscopeJson, QuotesEveryTextAsJsonDoes) {
  struct Case {
    std::string firstName;
    std::string quoted;
  };
  for (const Case& c : {Case{"ANNA", "\"ANNA\""}, Case{"\"X\"", "\"\\\"X\\\"\""}, Case{"A\\B", "\"A\\\\B\""},
                        Case{"A\tB\x7f", "\"A\\u0009B\\u007f\""}, Case{"JÜRGEN", "\"JÜRGEN\""}}) {
    SCOPED_TRACE(c.firstName);
    HoroscopeReading reading;
    reading.firstName = c.firstName;
    EXPECT_NE(horoscopeJson(reading).find("\"firstName\": " + c.quoted + ",\n"), std::string::npos);
  }
}

TEST(HoroscopeJson, GivesTheDateInIsoFormAndTheBirthDateWithoutItsWords) {
  HoroscopeReading reading;
  reading.date = "05.12.1994";
  reading.birthDateLine = "geboren am: 15.03.1970";
  reading.successPercent = 46;
  const std::string json = horoscopeJson(reading);
  EXPECT_NE(json.find("\"date\": \"1994-12-05\",\n"), std::string::npos) << json;
  EXPECT_NE(json.find("\"birthDate\": \"15.03.1970\",\n"), std::string::npos) << json;
  EXPECT_NE(json.find("\"successPercent\": 46,\n"), std::string::npos) << json;
}

}  // namespace
}  // namespace horoskop
