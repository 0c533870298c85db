// The daily message file: the form of its lines and what they say on days
// whose facts are known.
#include "data/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "data/data_files.h"
#include "platform/cp437.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

using test::linesOf;

bool isDateAt(const std::string& line, std::size_t at) {
  return parseDate(std::string_view(line).substr(at, 10)).has_value();
}

TEST(Messages, EveryLineNamesItsOwnDayAndNoOther) {
  test::TempDir directory;
  const DayNumber first = dayNumber({2026, 1, 1});
  // The longest file the generator accepts, so the checks below see as many different days as one
  // file can hold.
  writeMessageFile(directory / "water.vga", first, kMaxMessageDays);
  const auto lines = linesOf(directory.read("water.vga"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxMessageDays));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(cp437ToUtf8(line));
    ASSERT_LE(line.size(), kTickerLineLength);
    // Ten characters of date and one blank. Line i must be day first + i, which rules out gaps,
    // repeats and a wrong order.
    ASSERT_EQ(line.substr(0, 11), formatDate(first + static_cast<long>(i)) + " ");
    // Starts at 1 because the line's own date stands at 0. A date at any later place would make
    // the line name a second day.
    for (std::size_t at = 1; at + 10 <= line.size(); ++at) ASSERT_FALSE(isDateAt(line, at)) << at;
    // Read as unsigned, an umlaut such as 0x81 counts as 129; as a signed char it would be
    // negative and fail the comparison.
    for (unsigned char byte : line) ASSERT_GE(byte, 32);  // no control bytes, no Ctrl-Z
    // The round trip shows that each byte has a character of its own that leads back to the same
    // byte.
    ASSERT_EQ(utf8ToCp437(cp437ToUtf8(line)), line);
    // However full the day, sunrise and sunset stay.
    ASSERT_NE(line.find(" Sonnenaufgang. "), std::string::npos);
    // Unlike the sunrise text, this one has no blank after the full stop, so that sunset may end
    // the line.
    ASSERT_NE(line.find(" Sonnenuntergang."), std::string::npos);
  }
}

TEST(Messages, TellTheFactsOfKnownDays) {
  struct Case {
    CivilDate date;
    const char* expected;  // UTF-8
  };
  const Case kCases[] = {
      {{2026, 1, 1}, "01.01.2026 Feiertag: Neujahr. 08:2"},
      {{2026, 1, 1}, " Sonnenaufgang. 16:2"},
      {{2026, 1, 3}, " 11:03 Vollmond im Krebs. "},
      {{2026, 1, 5}, "Abnehmender Mond im Löwen, 94 % beleuchtet."},
      {{2026, 1, 20}, " Sonne tritt in den Wassermann."},
      {{2026, 2, 26}, "Merkur wird rückläufig."},
      {{2026, 2, 22}, "Venus zeigt sich als Abendstern."},  // 3 degrees high at civil dusk
      {{2026, 8, 14}, "Jupiter erscheint am Morgenhimmel."},
      {{2026, 8, 26}, "Venus verabschiedet sich vom Abendhimmel."},
      {{2026, 3, 20}, " 15:4"},
      {{2026, 3, 20}, " Frühlingsanfang, Sonne tritt in den Widder."},
      {{2026, 3, 29}, "29.03.2026 02:00 Beginn der Sommerzeit. 07:01"},  // the Moon's entry and light beside it
      {{2026, 4, 3}, "Feiertag: Karfreitag."},
      {{2026, 4, 6}, "Feiertag: Ostermontag."},
      {{2026, 5, 14}, "Feiertag: Christi Himmelfahrt."},
      {{2026, 5, 25}, "Feiertag: Pfingstmontag."},
      {{2026, 6, 21}, " 10:2"},
      {{2026, 6, 21}, " Sommeranfang, Sonne tritt in den Krebs."},
      {{2026, 9, 23}, " 02:0"},
      {{2026, 9, 23}, " Herbstanfang, Sonne tritt in die Waage."},
      {{2026, 10, 3}, "Feiertag: Tag der Deutschen Einheit."},
      {{2026, 10, 25}, "25.10.2026 03:00 Ende der Sommerzeit. 06:59"},
      {{2026, 12, 21}, " 21:5"},
      {{2026, 12, 21}, " 21:50 Winteranfang. 23:27 Mond tritt in die Zwillinge. "},
      {{2026, 12, 22}, "Zunehmender Mond "},
      {{2026, 12, 24}, "24.12.2026 Heiligabend. 02:2"},
      {{2026, 12, 24}, " Vollmond im Krebs. "},
      {{2026, 12, 25}, "Feiertag: 1. Weihnachtstag."},
      {{2026, 12, 26}, "Feiertag: 2. Weihnachtstag."},
      {{2026, 12, 31}, "31.12.2026 Silvester. "},
  };
  const DayNumber first = dayNumber({2026, 1, 1});
  const auto lines = tickerLines(first, 365);
  for (const Case& c : kCases) {
    const std::string line = cp437ToUtf8(lines[static_cast<std::size_t>(dayNumber(c.date) - first)]);
    SCOPED_TRACE(line);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.expected;
  }
}

TEST(Messages, TellTheRarerFactsOfTheirYears) {
  struct Case {
    CivilDate date;
    const char* expected;  // UTF-8
  };
  const Case kCases[] = {
      {{1994, 11, 16}, "16.11.1994 Feiertag: Buß- und Bettag. "},
      {{2017, 10, 31}, "31.10.2017 Feiertag: Reformationstag. "},
      {{2031, 11, 14}, " Hybride Sonnenfinsternis, in Deutschland nicht zu sehen."},
      {{2015, 4, 4}, " Totale Mondfinsternis, in Deutschland nicht zu sehen."},  // umbral magnitude 1.001
      {{2027, 8, 2}, " Partielle Sonnenfinsternis, 40 % der Sonnenscheibe bedeckt."},
      {{2026, 8, 12}, " Partielle Sonnenfinsternis, 86 % der Sonnenscheibe bedeckt."},
      {{2008, 5, 1}, "01.05.2008 Feiertag: Tag der Arbeit und Christi Himmelfahrt. "},
      // Within one minute the events follow each other as they happen: the new moon, then the Moon's entry.
      {{2015, 2, 19}, "00:47 Neumond im Wassermann. 00:47 Mond tritt in die Fische. 00:50 Sonne tritt in die Fische."},
      {{2006, 5, 5}, " Jupiter steht der Sonne gegenüber, die ganze Nacht zu sehen."},
      {{2003, 8, 29}, " Mars steht der Sonne gegenüber."},  // 17:56 UT the day before, between the noons
      {{2027, 3, 28}, "28.03.2027 02:00 Beginn der Sommerzeit, Uhren eine Stunde vor. "},
      {{2028, 10, 29}, "29.10.2028 03:00 Ende der Sommerzeit, Uhren eine Stunde zurück. "},
  };
  for (const Case& c : kCases) {
    const auto lines = tickerLines(dayNumber(c.date), 1);
    ASSERT_EQ(lines.size(), 1u);
    const std::string line = cp437ToUtf8(lines[0]);
    SCOPED_TRACE(line);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.expected;
  }
}

TEST(Messages, FullDaysTakeShorterWordingsAndLeaveOutSingleFactsOfLeastNeed) {
  struct Case {
    CivilDate date;
    const char* line;  // UTF-8
  };
  const Case kCases[] = {
      // The Moon's light, then its sign, give way to the eclipse; the season is told in its short form.
      {{2015, 3, 20}, "20.03.2015 06:22 Sonnenaufgang. 10:36 Neumond in den Fischen. 10:42 Partielle Sonnenfinsternis, "
                      "75 % bedeckt. 18:31 Sonnenuntergang. 23:45 Frühlingsanfang."},
      {{2005, 10, 3}, "03.10.2005 Feiertag: Tag der Deutschen Einheit. 07:22 Sonnenaufgang. 11:10 Partielle "
                      "Sonnenfinsternis, 45 % bedeckt. 12:28 Neumond. 18:52 Sonnenuntergang."},
      // The Moon entering the Krebs has no room even in its short form; the eclipse then takes its long one.
      {{2039, 6, 21}, "21.06.2039 05:03 Sonnenaufgang. 13:57 Sommeranfang. 19:21 Neumond. 20:32 Partielle "
                      "Sonnenfinsternis, 73 % der Sonnenscheibe bedeckt. 21:37 Sonnenuntergang."},
      // The full moon gives way to the eclipse beside it and to Saturn's opposition in its shortest form.
      {{1996, 9, 27}, "27.09.1996 04:55 Totale Mondfinsternis, in Deutschland zu sehen. 07:12 Sonnenaufgang. 19:05 "
                      "Sonnenuntergang. Merkur wird rechtläufig. Saturn in Opposition."},
      // Five facts beside sunrise and sunset, each in a short form, where a longer one would be one too many.
      {{2022, 1, 2}, "02.01.2022 00:02 Mond im Steinbock. 08:22 Sonnenaufgang. 16:23 Sonnenuntergang. 19:34 Neumond. "
                     "Merkur im Wassermann. Venus zuletzt am Abendhimmel."},
      // The clock change's short form leaves room for the Moon's entry and its light.
      {{2026, 3, 29}, "29.03.2026 02:00 Beginn der Sommerzeit. 07:01 Sonnenaufgang. 19:46 Sonnenuntergang. 21:33 Mond "
                      "tritt in die Jungfrau. Zunehmender Mond, 86 % beleuchtet."},
  };
  for (const Case& c : kCases) {
    const auto lines = tickerLines(dayNumber(c.date), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(cp437ToUtf8(lines[0]), c.line);
  }
}

// The clock times of a line, in the order in which the line gives them.
std::vector<int> clockTimesOf(const std::string& line) {
  std::vector<int> minutes;
  for (std::size_t at = 0; at + 5 <= line.size(); ++at) {
    const std::string_view part = std::string_view(line).substr(at, 5);
    const bool time = std::isdigit(static_cast<unsigned char>(part[0])) &&
                      std::isdigit(static_cast<unsigned char>(part[1])) && part[2] == ':' &&
                      std::isdigit(static_cast<unsigned char>(part[3])) &&
                      std::isdigit(static_cast<unsigned char>(part[4]));
    if (time) minutes.push_back(((part[0] - '0') * 10 + part[1] - '0') * 60 + (part[3] - '0') * 10 + part[4] - '0');
  }
  return minutes;
}

// A line that left out a fact for want of room is at least this long: every
// fact that may give way is shorter than the rest of kTickerLineLength.
constexpr std::size_t kFullLine = 120;

TEST(Messages, EventsComeInTimeOrderAndTheMoonIsNeverShownFullOrDarkBetweenPhases) {
  const auto lines = tickerLines(dayNumber({2026, 1, 1}), kMaxMessageDays);
  long onlyTheMoon = 0;
  for (const std::string& bytes : lines) {
    const std::string line = cp437ToUtf8(bytes);
    SCOPED_TRACE(line);
    const auto minutes = clockTimesOf(line);
    ASSERT_TRUE(std::is_sorted(minutes.begin(), minutes.end()));
    ASSERT_EQ(line.find(" 0 % beleuchtet"), std::string::npos);
    ASSERT_EQ(line.find("100 % beleuchtet"), std::string::npos);
    ASSERT_EQ(line.find(" Uhr."), std::string::npos);  // one short form: the time in front
    ASSERT_EQ(line.find(" Uhr "), std::string::npos);
    // The Moon's phase or light is in every line that has room for it.
    const bool moon = line.find("beleuchtet.") != std::string::npos || line.find("mond") != std::string::npos ||
                      line.find("Viertel") != std::string::npos;
    if (!moon) {
      EXPECT_GE(bytes.size(), kFullLine);
    }
    onlyTheMoon += line.find("Sonne") == std::string::npos && line.find("Feiertag") == std::string::npos &&
                   line.find("läufig") == std::string::npos && line.find("finsternis") == std::string::npos;
  }
  EXPECT_LE(onlyTheMoon, kMaxMessageDays / 2);
}

TEST(Messages, UmlautsAreCodePage437Bytes) {
  const auto lines = tickerLines(dayNumber({2026, 3, 20}), 1);
  ASSERT_EQ(lines.size(), 1u);
  // Searches the raw bytes, without the conversion the other tests use. In code page 437 the ü is
  // the single byte 0x81, where UTF-8 would have two. The escape ends at the h, which is no
  // hexadecimal digit.
  EXPECT_NE(lines[0].find("Fr\x81hlingsanfang"), std::string::npos);
}

TEST(Messages, GeneratorsRefuseWhatTheyCannotDo) {
  test::TempDir directory;
  // One day more than the limit, then no day at all: the count must lie between 1 and
  // kMaxMessageDays.
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), kMaxMessageDays + 1), ToolError);
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), 0), ToolError);
  // Sixty days from 1 December 2099 run to 29 January 2100, so a first day in 2099 does not save a
  // range that ends beyond it.
  EXPECT_THROW(writeMessageFile(directory / "water.vga", dayNumber({2099, 12, 1}), 60), ToolError);
  // This range starts one day before 1900; the next one ends before it begins.
  EXPECT_THROW(writeSignFiles(directory.path(), dayNumber({1899, 12, 31}), dayNumber({1900, 1, 5})), ToolError);
  EXPECT_THROW(writeSignFiles(directory.path(), dayNumber({2026, 1, 5}), dayNumber({2026, 1, 1})), ToolError);
  // A refusal must come before anything is written, so neither generator may leave even its first
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(directory / "water.vga"));
  EXPECT_FALSE(std::filesystem::exists(directory / "1.vga"));
}

TEST(Messages, RefreshIsNeededOnlyWhenNoLineNamesTheDay) {
  test::TempDir directory;
  // A file that does not exist covers no day and is no error, so the caller can ask before the
  // first file is made.
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 1})));
  // Ten days from 1 January end on 10 January. The checks below take both end days and the nearest
  // day outside on either side.
  writeMessageFile(directory / "water.vga", dayNumber({2026, 1, 1}), 10);
  EXPECT_TRUE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 1})));
  EXPECT_TRUE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 10})));
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2026, 1, 11})));
  EXPECT_FALSE(messageFileCovers(directory / "water.vga", dayNumber({2025, 12, 31})));
}

}  // namespace
}  // namespace horoskop::data
