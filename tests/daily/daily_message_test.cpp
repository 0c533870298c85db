/*
 * Checks how the ticker line for a date is picked from water.vga: the last line containing the
 * date replaces the old one, and without a match the old one stays. Each test writes the file into
 * a temporary folder, calls loadTickerLine on the program's state and looks at the line or at the
 * fatal error number.
 */
#include "daily/daily_message.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

// Put in place before a load, so a line left untouched can be told from one that was set or
// cleared.
constexpr std::string_view kOldLine = "the line of an earlier pass";

class LoadTickerLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.state.tickerDateText = "05.12.1994";
    program.state.tickerLine = std::string(kOldLine);
  }

  int fatalErrorNumber() {
    return test::fatalErrorNumber(
        [&] { loadTickerLine(program.files, program.state.tickerDateText, program.state.tickerLine); });
  }

  test::TempDir dir;
  VirtualHost host;
  // Declared after dir and host because members are built in that order and this one uses both.
  Program program{host, dir.path()};
};

TEST_F(LoadTickerLineTest, TheLastLineNamingTodayWins) {
  // The date fills columns 146 to 155 here and 147 to 156 in the next text. Lines count up to
  // column 155, so the second loses its last digit and no longer matches.
  const std::string at146 = std::string(145, '.') + "05.12.1994";
  const std::string at147 = std::string(146, '.') + "05.12.1994";
  const std::string longMatch = "05.12.1994 " + std::string(200, 'x');
  struct Case {
    std::string_view name;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"date at column 146", at146 + "\r\n", at146},
      {"date at column 147", at147 + "\r\n", std::string(kOldLine)},
      {"long line cut to 155", longMatch + "\r\n", longMatch.substr(0, 155)},
      {"last match wins", "05.12.1994 first\r\nother\r\nsecond 05.12.1994\r\n06.12.1994 next day\r\n",
       "second 05.12.1994"},
      {"last line without line end", "05.12.1994 first\r\nthe last 05.12.1994", "the last 05.12.1994"},
      {"empty file", "", std::string(kOldLine)},
      {"other forms of the date", "5.12.1994\r\n05-12-1994\r\n05.12.94\r\n 5.12.1994\r\n", std::string(kOldLine)},
      {"date split by a line end", "05.12.\r\n1994\r\n", std::string(kOldLine)},
      {"date after a Ctrl-Z", "x\r\n\x1a" "05.12.1994\r\n", std::string(kOldLine)},
      {"bytes of code page 437 kept", "\x81\x94\xe1 05.12.1994 \xdb\r\n", "\x81\x94\xe1 05.12.1994 \xdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Reset for each case, since the line found by the previous case would otherwise remain where
    // no match is expected.
    program.state.tickerLine = std::string(kOldLine);
    dir.write("water.vga", c.file);
    loadTickerLine(program.files, program.state.tickerDateText, program.state.tickerLine);
    EXPECT_EQ(program.state.tickerLine, c.expected);
  }
}

TEST_F(LoadTickerLineTest, HoldsUpTo2000Lines) {
  std::string file;
  for (int i = 1; i <= 1999; ++i) file += "line " + std::to_string(i) + "\r\n";
  dir.write("water.vga", file + "the 2000th 05.12.1994\r\n");
  loadTickerLine(program.files, program.state.tickerDateText, program.state.tickerLine);
  EXPECT_EQ(program.state.tickerLine, "the 2000th 05.12.1994");

  // The 2001st line holds the date, yet the load ends with error 9 and the old line stays: nothing
  // is stored from a file that is too long.
  dir.write("water.vga", file + "the 2000th\r\nthe 2001st 05.12.1994");
  program.state.tickerLine = std::string(kOldLine);
  EXPECT_EQ(fatalErrorNumber(), 9);
  EXPECT_EQ(program.state.tickerLine, kOldLine);
}

// SetUp writes no water.vga, so the load meets an empty folder.
TEST_F(LoadTickerLineTest, MissingFileIsError53) { EXPECT_EQ(fatalErrorNumber(), 53); }

}  // namespace
}  // namespace horoskop
