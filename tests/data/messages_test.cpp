// The daily message file: the form of its lines and what they say on days
// whose facts are known.
#include "data/messages.h"

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "platform/cp437.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

using test::linesOf;

bool isDateAt(const std::string& line, std::size_t at) { return parseDate(std::string_view(line).substr(at, 10)).has_value(); }

TEST(Messages, EveryLineNamesItsOwnDayAndNoOther) {
  test::TempDir directory;
  const DayNumber first = dayNumber({2026, 1, 1});
  writeMessageFile(directory / "water.vga", first, kMaxMessageDays);
  const auto lines = linesOf(directory.read("water.vga"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxMessageDays));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(cp437ToUtf8(line));
    ASSERT_LE(line.size(), kMaxMessageLength);
    ASSERT_EQ(line.substr(0, 11), formatDate(first + static_cast<long>(i)) + " ");
    for (std::size_t at = 1; at + 10 <= line.size(); ++at) ASSERT_FALSE(isDateAt(line, at)) << at;
    for (unsigned char byte : line) ASSERT_GE(byte, 32);  // no control bytes, no Ctrl-Z
    ASSERT_EQ(utf8ToCp437(cp437ToUtf8(line)), line);
  }
}

TEST(Messages, TellTheFactsOfKnownDays) {
  struct Case {
    CivilDate date;
    const char* expected;  // UTF-8
  };
  const Case kCases[] = {
      {{2026, 1, 1}, "Feiertag: Neujahr."},
      {{2026, 1, 3}, "Vollmond um 11:0"},
      {{2026, 1, 3}, "Der Mond steht im Krebs."},
      {{2026, 1, 20}, "Die Sonne tritt um "},
      {{2026, 1, 20}, " Uhr in den Wassermann."},
      {{2026, 3, 20}, "Frühlingsanfang: Die Sonne tritt um 15:4"},
      {{2026, 4, 3}, "Feiertag: Karfreitag."},
      {{2026, 4, 6}, "Feiertag: Ostermontag."},
      {{2026, 5, 14}, "Feiertag: Christi Himmelfahrt."},
      {{2026, 5, 25}, "Feiertag: Pfingstmontag."},
      {{2026, 6, 21}, "Sommeranfang: Die Sonne tritt um 10:2"},
      {{2026, 9, 23}, "Herbstanfang: Die Sonne tritt um 02:0"},
      {{2026, 10, 3}, "Feiertag: Tag der Deutschen Einheit."},
      {{2026, 12, 21}, "Winteranfang: Die Sonne tritt um 21:5"},
      {{2026, 12, 22}, "Zunehmender Mond, "},
      {{2026, 12, 24}, "Vollmond um 02:2"},
      {{2026, 12, 25}, "Feiertag: 1. Weihnachtstag."},
      {{2026, 12, 26}, "Feiertag: 2. Weihnachtstag."},
  };
  const DayNumber first = dayNumber({2026, 1, 1});
  const auto lines = messageLines(first, 365);
  for (const Case& c : kCases) {
    const std::string line = cp437ToUtf8(lines[static_cast<std::size_t>(dayNumber(c.date) - first)]);
    SCOPED_TRACE(line);
    EXPECT_NE(line.find(c.expected), std::string::npos);
  }
}

TEST(Messages, UmlautsAreCodePage437Bytes) {
  const auto lines = messageLines(dayNumber({2026, 3, 20}), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Fr\x81hlingsanfang"), std::string::npos);
}

TEST(Messages, GeneratorsRefuseWhatTheyCannotDo) {
  test::TempDir directory;
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), kMaxMessageDays + 1), ToolError);
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), 0), ToolError);
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2099, 12, 1}), 60), ToolError);
  EXPECT_THROW(writeSignFiles(directory.path(), dayNumber({1899, 12, 31}), dayNumber({1900, 1, 5})), ToolError);
  EXPECT_THROW(writeSignFiles(directory.path(), dayNumber({2026, 1, 5}), dayNumber({2026, 1, 1})), ToolError);
  EXPECT_FALSE(std::filesystem::exists(directory / "water.vga"));
  EXPECT_FALSE(std::filesystem::exists(directory / "1.vga"));
}

TEST(Messages, RefreshIsNeededOnlyWhenNoLineNamesTheDay) {
  test::TempDir directory;
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 1})));
  writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), 10);
  EXPECT_TRUE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 1})));
  EXPECT_TRUE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 10})));
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 11})));
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2025, 12, 31})));
}

}  // namespace
}  // namespace horoskop::data
