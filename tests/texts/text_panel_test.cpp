/*
 * Checks, pixel by pixel, what the text panel, the summary line and the personal block put on a
 * graphics screen, and the percentage in the summary. Before each test the fixture paints the
 * raster in a colour of its own; a test then fills the program's state, calls a show function and
 * compares the raster with the expected cells. Cells outside the text must keep the starting
 * colour, so a stray blank fails as well.
 */
#include "texts/text_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "daily/today.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/screen_paint.h"
#include "support/test_support.h"
#include "support/text_cells.h"
#include "texts/category_texts.h"

namespace horoskop {
namespace {

// The raster starts in this colour, so that cells the program never printed
// stay apart from printed blanks (which are index 0).
constexpr std::uint8_t kUntouched = 1;

class TextPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.screen.setMode(ScreenMode::Graphics);
    test::paintWholeScreen(program.screen, kUntouched);
  }

  std::string firstDifferenceFromText(int row, int column, std::string_view text, int colour) const {
    return test::textCellMismatch(program.screen.raster(), row, column, text, colour);
  }

  // The first pixel of columns first..last of `row` that was printed over.
  std::string firstPrintedPixel(int row, int first, int last) const {
    // Rows and columns count from 1, and a cell is 8 pixels wide and 16 high: row 12 is y 176 to
    // 191, column 4 is x 24 to 31. If first is greater than last, the range is empty and counts as
    // untouched.
    for (int y = (row - 1) * 16; y < row * 16; ++y)
      for (int x = (first - 1) * 8; x < last * 8; ++x)
        if (program.screen.pixelAt(x, y) != kUntouched)
          return difference(x, y, kUntouched, program.screen.pixelAt(x, y));
    return {};
  }

  // Row `row` holds `text` in `colour` from `column` on and nothing else.
  void expectRowHolds(int row, int column, std::string_view text, int colour) const {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(firstPrintedPixel(row, 1, column - 1), "");
    EXPECT_EQ(firstDifferenceFromText(row, column, text, colour), "");
    // One byte is one cell, so size() is the width even with umlauts in the text. A text that ends
    // in column 80 leaves the empty range 81 to 80.
    EXPECT_EQ(firstPrintedPixel(row, column + static_cast<int>(text.size()), 80), "");
  }

  // Takes int because a stream would print a std::uint8_t such as kUntouched as a character, not
  // as a number.
  static std::string difference(int x, int y, int expected, int actual) {
    std::ostringstream out;
    out << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
    return out.str();
  }

  VirtualHost host;  // Monday 05.12.1994, country 49
  Program program{host, std::filesystem::temp_directory_path()};
};

// Letters without blanks, so that a shift by one cell or a lost end shows up in the comparison.
std::string sampleText(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct CentringCase {
  std::string sentence;
  // Half of what the sentence leaves free of 74 columns, rounded down: 31 characters leave 43, so
  // 21.
  int indent;
};

TEST_F(TextPanelTest, SentencesAreCentredInTheirRowsInYellow) {
  const CentringCase cases[kCategoryCount] = {
      {sampleText(74), 0},        {sampleText(73), 0},        {sampleText(30), 22},
      {categoryText(10, 4), 6},   {sampleText(72), 1},        {sampleText(31), 21},
      {categoryText(10, 12), 10}, {categoryText(1, 1), 16},   {sampleText(60), 7},
      {sampleText(45), 14},
  };
  program.screen.setColours(7, 144);
  for (int k = 0; k < kCategoryCount; ++k) program.state.chosenSentences[k] = cases[k].sentence;
  showTextPanel(program.screen, program.state.chosenSentences);
  for (int k = 0; k < kCategoryCount; ++k) {
    SCOPED_TRACE("sentence " + std::to_string(k + 1));
    // The indent must be printed as blanks from column 4 on, not skipped, while nothing may be
    // printed after the sentence.
    const std::string printed = std::string(cases[k].indent, ' ') + cases[k].sentence;
    expectRowHolds(k + 2, 4, printed, 14);
  }
  EXPECT_EQ(firstPrintedPixel(1, 1, 80), "");
  EXPECT_EQ(firstPrintedPixel(12, 1, 80), "");
  EXPECT_EQ(program.screen.palette()[0], 16);  // only the foreground changed
}

TEST_F(TextPanelTest, LineWiderThanThePanelIsError5) {
  program.state.chosenSentences[3] = sampleText(75);
  EXPECT_EQ(test::fatalErrorNumber([&] { showTextPanel(program.screen, program.state.chosenSentences); }), 5);
}

// An average of 57 gives floor(57 x 50 / 61) = 46. The line's 47 characters leave 27 of 74
// columns, so 13 blanks stand before it.
TEST_F(TextPanelTest, SummaryLineIsCentredInWhiteBelowThePanel) {
  program.state.todayDateText = "05.12.1994";
  program.state.averageValueText = " 57";
  showSummaryLine(program.screen, weekdayName(program.host), program.state.todayDateText,
                  program.state.averageValueText);
  const std::string line = "Ihr Erfolgs-Wert f\x81r Montag, 05.12.1994 >  46 %";
  ASSERT_EQ(line.size(), 47u);
  expectRowHolds(12, 4, std::string(13, ' ') + line, 15);
}

TEST_F(TextPanelTest, EmptyAverageGivesZeroPercent) {
  program.state.todayDateText = "05.12.1994";
  showSummaryLine(program.screen, weekdayName(program.host), program.state.todayDateText,
                  program.state.averageValueText);
  const std::string line = "Ihr Erfolgs-Wert f\x81r Montag, 05.12.1994 >  0 %";
  expectRowHolds(12, 4, std::string((74 - line.size()) / 2, ' ') + line, 15);
}

struct PercentageCase {
  double average;
  double percentage;
};

// 122 is no upper limit: 244 gives 200. 2 gives 1.64 and must become 1, so rounding to the nearest
// would fail.
constexpr PercentageCase kPercentageCases[] = {
    {61, 50}, {122, 100}, {57, 46}, {121, 99}, {0, 0}, {1, 0}, {2, 1}, {244, 200},
};

// For whole averages the percentage is floor(average x 50 / 61).
TEST(SuccessPercentageTest, HundredPercentIs122) {
  for (const PercentageCase& c : kPercentageCases) {
    SCOPED_TRACE(c.average);
    EXPECT_EQ(successPercentage(c.average), c.percentage);
  }
  // Below zero the floor matters: -1 gives -0.82 and so -1, where cutting off the fraction would
  // give 0.
  for (int average = -200; average <= 1000; ++average)
    EXPECT_EQ(successPercentage(average), std::floor(average * 50.0 / 61.0)) << average;
}

PersonalData anna() { return {"ANNA", "M\x9aLLER", "15.03.1970", "Fische"}; }

TEST_F(TextPanelTest, PersonalBlockStandsInTheSidePanel) {
  program.state.personal = anna();
  program.screen.setColours(15);
  showPersonalBlock(program.screen, program.state.personal);
  expectRowHolds(18, 55, "ANNA", 15);
  expectRowHolds(19, 55, "M\x9aLLER", 15);
  expectRowHolds(20, 55, "geboren am: 15.03.1970", 15);
  EXPECT_EQ(firstPrintedPixel(21, 1, 80), "");
  expectRowHolds(22, 55, "Fische", 15);
}

// 26 characters fill row 18 up to column 80; one more no longer fits there and
// the whole name goes to the start of row 19.
TEST_F(TextPanelTest, FirstNameTooLongForItsRowMovesToTheNextRow) {
  struct Case {
    std::size_t length;
    int row;
    int column;
  };
  for (const Case& c : {Case{26, 18, 55}, Case{27, 19, 1}}) {
    SCOPED_TRACE(c.length);
    // Without repainting, the first case's name would still stand in row 18 and fail the second
    // case's check of that row.
    test::paintWholeScreen(program.screen, kUntouched);
    PersonalData personal = anna();
    personal.firstName = std::string(c.length, 'X');
    personal.lastName = "";
    program.state.personal = personal;
    program.screen.setColours(15);
    showPersonalBlock(program.screen, program.state.personal);
    EXPECT_EQ(firstDifferenceFromText(c.row, c.column, personal.firstName, 15), "");
    if (c.row == 19) {
      EXPECT_EQ(firstPrintedPixel(18, 1, 80), "");
    }
  }
}

}  // namespace
}  // namespace horoskop
