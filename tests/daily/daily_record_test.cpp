/*
 * Checks how the values of one day are cut from a fixed-column record, averaged and stored. The
 * first tests pass texts straight to the cutting, matching and averaging functions. The fixture
 * tests then write sign data files to a temporary directory, run the whole search on the program
 * state and look at the returned outcome, the texts left in the state and the bytes of durch.dat.
 * recordLine builds records for both groups, so its columns must agree with those the code under
 * test cuts at.
 */
#include "daily/daily_record.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "person/zodiac.h"
#include "platform/fatal_error.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

// Counted from 1, so column 18 is index 17. The steps between them vary from 6 to 8, and each
// leaves room for a field of three characters.
constexpr std::array<std::size_t, 10> kColumns = {18, 24, 32, 40, 47, 55, 62, 69, 76, 83};

// A record with each value text (padded to three blanks) at its columns and '#'
// in every other cell, so that a cut at a wrong column shows.
std::string recordLine(std::string_view date, const ValueTexts& values) {
  std::string line(90, '#');
  line.replace(0, date.size(), date);
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    std::string field = values[k];
    // Exactly three characters replace three, so the line keeps its 90 characters and later
    // columns do not shift. An empty text becomes blanks, and a longer one would be cut.
    field.resize(3, ' ');
    line.replace(kColumns[k] - 1, 3, field);
  }
  return line;
}

const ValueTexts kSampleValues = {" 57", " 45", "  3", "  2", "  1", "  0", " 61", " 62", "123", "120"};

TEST(CutValueTexts, TakesThreeCharactersAtEachColumn) {
  EXPECT_EQ(cutValueTexts(recordLine("05.12.1994", kSampleValues)), kSampleValues);
}

TEST(CutValueTexts, ShortLinesGiveShortOrEmptyTexts) {
  const std::string full = recordLine("05.12.1994", kSampleValues);
  struct Case {
    std::size_t length;
    ValueTexts expected;
  };
  // A field starts at its column minus 1 and ends early if the line does. With 48 characters the
  // field at column 47 has only indexes 46 and 47 left, two of its three; the last field, at
  // column 83, needs 85 characters to be whole.
  const Case cases[] = {
      {0, {}},
      {10, {}},
      {17, {}},
      {18, {" ", "", "", "", "", "", "", "", "", ""}},
      {48, {" 57", " 45", "  3", "  2", "  ", "", "", "", "", ""}},
      {84, {" 57", " 45", "  3", "  2", "  1", "  0", " 61", " 62", "123", "12"}},
      {85, kSampleValues},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line length " + std::to_string(c.length));
    EXPECT_EQ(cutValueTexts(full.substr(0, c.length)), c.expected);
  }
}

TEST(IsRecordFor, OnlyTheExactTenCharactersAtTheStartMatch) {
  struct Case {
    std::string_view line;
    bool matches;
  };
  const Case cases[] = {
      {"05.12.1994", true},
      {"05.12.1994XYZ whatever follows", true},
      {" 5.12.1994", false},
      {"05-12-1994", false},
      {"5.12.1994", false},
      {" 05.12.1994", false},
      {"05.12.199", false},
      {"", false},
      {"15.12.1994", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(isRecordFor(c.line, "05.12.1994"), c.matches);
  }
}

TEST(AverageValueText, IsTheFloorOfATenthOfTheSum) {
  struct Case {
    ValueTexts values;
    std::string_view average;
  };
  // The sum is divided by ten even where fewer texts hold numbers: 7 + 8 + 9 = 24 gives 2.4, so 2.
  // A result of zero or more has a blank where a negative one has its minus. Rounding goes down,
  // not towards zero, so -0.5 becomes -1.
  const Case cases[] = {
      {{"  7", "  8", "  9", "  0", "  0", "  0", "  0", "  0", "  0", "  0"}, " 2"},
      {{"  7", "  8", "  9", "", "", "", "", "", "", ""}, " 2"},
      {{"120", "120", "120", "120", " 99", "  0", "  0", "  0", "  0", "  0"}, " 57"},  // sum 579
      {{"120", "120", "120", "120", " 90", "  0", "  0", "  0", "  0", "  0"}, " 57"},  // sum 570
      {{"  9", "", "", "", "", "", "", "", "", ""}, " 0"},
      {{}, " 0"},
      {{"   ", "abc", "-", ".", "x12", "", "", "", "", ""}, " 0"},  // no number: 0
      {{" 45", "045", "45 ", "", "", "", "", "", "", ""}, " 13"},    // 135
      {{" -5", "", "", "", "", "", "", "", "", ""}, "-1"},          // floor of -0.5
      {{"-20", "  5", "", "", "", "", "", "", "", ""}, "-2"},       // floor of -1.5
      {{"1.5", "1.5", "", "", "", "", "", "", "", ""}, " 0"},
      {{"999", "999", "999", "999", "999", "999", "999", "999", "999", "999"}, " 999"},
      {{"&HF", "&O7", "", "", "", "", "", "", "", ""}, " 2"},  // 15 + 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values[0] + "|" + c.values[1] + "|" + c.values[2] + "|" + c.values[4]);
    EXPECT_EQ(averageValueText(c.values), c.average);
  }
}

// Ten times 9E9 is 9E10, and a tenth of that is 9E9 again. It exceeds a 32-bit integer, and the
// text must still show plain digits without an exponent.
TEST(AverageValueText, HugeValuesStayFinite) {
  ValueTexts values;
  values.fill("9E9");
  EXPECT_EQ(averageValueText(values), " 9000000000");
}

class FindDailyRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.screen.setMode(ScreenMode::Graphics);
    program.state.personal.sign = "Fische";
    program.state.todayDateText = "05.12.1994";
  }

  void writeLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    dir.write(name, bytes);
  }

  // Today's record for the sign and date the program state holds.
  DailyRecordOutcome findToday() {
    // The value texts and the average are the state's own members and are filled in place, so
    // tests read the results there. The sign is taken from the state at each call, so a test can
    // change it in between.
    ProgramState& state = program.state;
    return findDailyRecord(program.files, {program.screen, program.sound, program.keyboard},
                           state.personal.sign.zodiacSign(), state.todayDateText, state.valueTexts,
                           state.averageValueText);
  }

  // Members are initialised in the order of declaration, and the program is built from the other
  // two, so it must stay last.
  test::TempDir dir;
  VirtualHost host;
  Program program{host, dir.path()};
};

TEST_F(FindDailyRecordTest, FirstMatchingLineWinsAndTheAverageIsWritten) {
  ValueTexts later = kSampleValues;
  // Makes a wrong choice visible: the other lines would give the sum 417 and the average 41.
  later[0] = "  0";
  writeLines("2.vga", {recordLine("04.12.1994", later), recordLine(" 5.12.1994", later),
                       recordLine("05-12-1994", later), recordLine("05.12.1994", kSampleValues),
                       recordLine("05.12.1994", later)});
  // Longer than the new content, so a write that did not truncate the file would leave a
  // remainder.
  dir.write("durch.dat", "a much longer earlier content\r\nand a second line\r\n");
  EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
  EXPECT_EQ(program.state.valueTexts, kSampleValues);
  EXPECT_EQ(program.state.averageValueText, " 47");  // 474 / 10
  EXPECT_EQ(dir.read("durch.dat"), " 47\r\n");
}

TEST_F(FindDailyRecordTest, TheAverageFileHoldsOneLineAfterTwoRuns) {
  writeLines("2.vga", {recordLine("05.12.1994", kSampleValues)});
  findToday();
  program.state.valueTexts = {};
  EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
  EXPECT_EQ(dir.read("durch.dat"), " 47\r\n");
}

TEST_F(FindDailyRecordTest, ShortRecordGivesShortTexts) {
  // The 6 is at index 24, the last before the line end. The second field begins at index 23, so it
  // gets a blank and the 6, without the carriage return. The sum 126 gives 12.
  dir.write("2.vga", "05.12.1994       120    6\r\n");  // ends inside field 2
  EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
  const ValueTexts expected = {"120", " 6", "", "", "", "", "", "", "", ""};
  EXPECT_EQ(program.state.valueTexts, expected);
  EXPECT_EQ(program.state.averageValueText, " 12");
  EXPECT_EQ(dir.read("durch.dat"), " 12\r\n");
}

TEST_F(FindDailyRecordTest, LastLineWithoutLineEndIsARecordToo) {
  dir.write("2.vga", recordLine("04.12.1994", {}) + "\r\n" + recordLine("05.12.1994", kSampleValues));
  EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
  EXPECT_EQ(program.state.valueTexts, kSampleValues);
}

TEST_F(FindDailyRecordTest, SignNamesAreComparedByteForByte) {
  writeLines("7.vga", {recordLine("05.12.1994", kSampleValues)});
  program.state.personal.sign = "L\x94we";
  EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
  EXPECT_EQ(program.state.valueTexts, kSampleValues);

  // Names that match no sign open nothing (no sign data file exists for them)
  // and keep the values of the earlier pass.
  dir.write("durch.dat", "kept\r\n");
  for (std::string_view sign : {"L\x99WE", "l\x94we", "Loewe", "Fische ", "", "7"}) {
    SCOPED_TRACE(std::string(sign));
    program.state.personal.sign = std::string(sign);
    EXPECT_EQ(findToday(), DailyRecordOutcome::NoSign);
    EXPECT_EQ(program.state.valueTexts, kSampleValues);
    EXPECT_EQ(program.state.averageValueText, " 47");
    EXPECT_EQ(dir.read("durch.dat"), "kept\r\n");
  }
}

TEST_F(FindDailyRecordTest, EverySignUsesItsOwnFile) {
  for (const ZodiacSign sign : ZodiacSign::all()) {
    const auto k = static_cast<std::size_t>(sign.number() - 1);
    SCOPED_TRACE(std::string(sign.name()));
    ValueTexts values;
    values.fill("  0");
    // The second value counts up from 10 and tells the signs apart, as the first repeats after
    // ten: number 11 has k = 10 and gets 0 and 20 in 11.vga. Files of earlier signs stay, so
    // opening one of them would give other values.
    values[0] = "  " + std::to_string(k % 10);
    values[1] = " " + std::to_string(10 + k);
    writeLines(std::to_string(k + 1) + ".vga", {recordLine("05.12.1994", values)});
    program.state.personal.sign = sign;
    EXPECT_EQ(findToday(), DailyRecordOutcome::Found);
    EXPECT_EQ(program.state.valueTexts, values);
  }
}

TEST_F(FindDailyRecordTest, MissingSignDataFileIsError53) {
  EXPECT_EQ(test::fatalErrorNumber([&] { findToday(); }), 53);
}

TEST_F(FindDailyRecordTest, NoRecordForTodayShowsTheDateError) {
  struct Case {
    std::string_view name;
    std::string bytes;
  };
  // The last literal is split after \x1a because a hex escape takes in every hex digit that
  // follows, so the 05 of the date would become part of it.
  const Case cases[] = {
      {"empty file", ""},
      {"only other days", recordLine("04.12.1994", kSampleValues) + "\r\n" + recordLine("06.12.1994", {}) + "\r\n"},
      {"date after a Ctrl-Z", "01.12.1994\r\n\x1a" "05.12.1994\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Each case has its own host and program, so tones, typed keys and cursor start afresh. The
    // directory is the fixture's and is shared, which is why 2.vga is rewritten and durch.dat
    // removed below.
    VirtualHost caseHost;
    Program p{caseHost, dir.path()};
    p.screen.setMode(ScreenMode::Graphics);
    p.screen.setColours(7, 144);
    p.state.personal.sign = "Fische";
    p.state.todayDateText = "05.12.1994";
    p.state.valueTexts = kSampleValues;
    p.state.averageValueText = " 47";
    dir.write("2.vga", c.bytes);
    std::filesystem::remove(dir / "durch.dat");
    caseHost.typeScript("{WAIT 1}xy");

    EXPECT_EQ(findDailyRecord(p.files, {p.screen, p.sound, p.keyboard}, p.state.personal.sign.zodiacSign(),
                              p.state.todayDateText, p.state.valueTexts, p.state.averageValueText),
              DailyRecordOutcome::DateError);

    const std::string message = "Fehler: System-Datum falsch oder nach dem 31.12.2040";
    EXPECT_EQ(test::textCellMismatch(p.screen.raster(), 28, 15, message, 14), "");
    EXPECT_EQ(p.screen.palette()[0], 16) << "the background stays";
    EXPECT_EQ(p.screen.cursorRow(), 29);
    EXPECT_EQ(p.screen.cursorColumn(), 1);
    // Ends the test on any other count, as the loop below indexes three tones.
    ASSERT_EQ(caseHost.tones().size(), 3u);
    const std::uint16_t divisors[] = {298, 596, 5965};
    const std::uint32_t units[] = {32, 64, 96};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(caseHost.tones()[i].divisor, divisors[i]);
      EXPECT_EQ(caseHost.tones()[i].lengthUnits, units[i]);
    }
    EXPECT_EQ(caseHost.tones()[0].startSeconds, 0) << "queued before the key wait";
    EXPECT_EQ(p.keyboard.pollKey(), "y") << "exactly one key is read";
    EXPECT_EQ(p.state.valueTexts, kSampleValues);
    EXPECT_FALSE(std::filesystem::exists(dir / "durch.dat"));
  }
}

}  // namespace
}  // namespace horoskop
