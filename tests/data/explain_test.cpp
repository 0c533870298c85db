/*
 * Checks how a user's sign is understood and how one day's record is laid out as text, from the
 * raw line through values and bands to the average and percentage, using copies of the basic
 * fixture.
 */
#include "data/explain.h"

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

TEST(Explain, ReadsSignsByNumberOrName) {
  struct Case {
    const char* text;
    std::optional<int> sign;
  };
  // Case doesn't matter, even for umlauts, and ä, ö, ü may be written ae, oe, ue. A name must be
  // complete: Wasser isn't taken for Wassermann, and numbers outside 1 to 12 give nothing.
  const Case kCases[] = {
      {"2", 2},          {"12", 12},        {"0", std::nullopt}, {"13", std::nullopt}, {"Fische", 2},
      {"fische", 2},     {"Löwe", 7},       {"LÖWE", 7},         {"Loewe", 7},          {"Schütze", 11},
      {"schuetze", 11},  {"Wassermann", 1}, {"Wasser", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSign(c.text), c.sign);
  }
}

TEST(Explain, ShowsTheRecordValuesBandsAverageAndPercentage) {
  test::TempDir directory;
  directory.copyFixture("basic");
  const std::string text = explainDay(directory.path(), {1994, 12, 5}, 2);
  // 57 45 3 2 1 0 61 62 123 120: sum 474, average 47, 47 / 1.22 = 38.5 -> 38 %.
  EXPECT_NE(text.find("Fische, 05.12.1994: 2.vga line 5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"05.12.1994        57    45       3"), std::string::npos) << text;
  // The quotes hold the field as it stands in the record, blanks included, with the number read
  // from it behind.
  EXPECT_NE(text.find(" 1 LIEBE   \" 57\"    57  band 11  "), std::string::npos) << text;
  EXPECT_NE(text.find(" 3 SPORT   \"  3\"     3  band  1  "), std::string::npos) << text;
  EXPECT_NE(text.find(" 9 GELD    \"123\"   123  band 24  Sehr Positiv für Geldangelegenheiten.\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("10 GLUECK  \"120\"   120  band 24  Top-Glücks-Säule. Machen Sie was 'draus.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Average 47 (sum 474), success 38 %\n"), std::string::npos) << text;
}

TEST(Explain, RefusesADayWithoutRecord) {
  test::TempDir directory;
  directory.copyFixture("basic");
  // Here 2.vga exists but has no line for the day; below, the sign's whole file is absent.
  EXPECT_THROW(explainDay(directory.path(), {1994, 12, 11}, 2), ToolError);
  EXPECT_THROW(explainDay(directory.path(), {1994, 12, 5}, 3), ToolError);  // 3.vga is missing
}

}  // namespace
}  // namespace horoskop::data
