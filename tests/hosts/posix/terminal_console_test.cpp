/*
 * Compares the exact bytes a TerminalConsole sends, using string streams in place of a terminal.
 * Code page 437 text goes in and UTF-8 comes out. In Terminal mode the first write opens the
 * alternate screen, and ending the console closes it and puts the final message on the second
 * stream. PlainLines mode drops positions, colours and screen control.
 */
#include "hosts/posix/terminal_console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace horoskop {
namespace {

constexpr std::string_view kNoDisplayMessage = "Nur f\x81r VGA-Grafik-Karte";

// Declared before the console in each test, because the console still writes here while it is
// destroyed.
struct Streams {
  std::ostringstream out;
  std::ostringstream finalOut;
};

TEST(TerminalConsole, PlainLinesCarryOnlyTextAndLineEnds) {
  Streams streams;
  {
    TerminalConsole console(streams.out, streams.finalOut, ConsoleOutput::PlainLines);
    console.clear();
    console.write(1, 1, kNoDisplayMessage, 7, 0);
    console.newLine();
    console.write(5, 10, "\xdb\xe1 ", 14, 1);
    console.clear();
    console.finalMessage(kNoDisplayMessage);
  }
  EXPECT_EQ(streams.out.str(), "Nur für VGA-Grafik-Karte\n█ß ");
  EXPECT_EQ(streams.finalOut.str(), "");
}

TEST(TerminalConsole, TerminalUsesTheAlternateScreenAndRepeatsTheFinalMessage) {
  Streams streams;
  {
    TerminalConsole console(streams.out, streams.finalOut, ConsoleOutput::Terminal);
    EXPECT_EQ(streams.out.str(), "");  // the user's screen stays until the console is used
    console.write(1, 1, kNoDisplayMessage, 7, 0);
    console.newLine();
    console.finalMessage(kNoDisplayMessage);
    console.clear();
    EXPECT_EQ(streams.finalOut.str(), "");
  }
  EXPECT_EQ(streams.out.str(),
            "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H"
            "\x1b[1;1H\x1b[0mNur für VGA-Grafik-Karte"
            "\x1b[2;1H"
            "\x1b[0m\x1b[2J\x1b[H"
            "\x1b[0m\x1b[?1049l");
  EXPECT_EQ(streams.finalOut.str(), "Nur für VGA-Grafik-Karte\n");
}

TEST(TerminalConsole, ColoursBecomeAnsiColours) {
  struct Case {
    int foreground;
    int background;
    const char* sequence;
  };
  // In the console's numbers blue is 1 and red is 4, in ANSI the reverse, so 1 gives 34 and 4
  // gives 31. Adding 8 selects the bright 90s and adding 16 blinks: 31 is 16 + 8 + 7, hence 5;97.
  constexpr Case kCases[] = {
      {7, 0, "\x1b[0m"},           {15, 0, "\x1b[0;97;40m"}, {1, 0, "\x1b[0;34;40m"},  {4, 1, "\x1b[0;31;44m"},
      {6, 3, "\x1b[0;33;46m"},     {14, 4, "\x1b[0;93;41m"}, {23, 0, "\x1b[0;5;37;40m"}, {0, 7, "\x1b[0;30;47m"},
      {31, 6, "\x1b[0;5;97;43m"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    Streams streams;
    TerminalConsole console(streams.out, streams.finalOut, ConsoleOutput::Terminal);
    console.write(3, 4, "x", c.foreground, c.background);
    const std::string expected = std::string("\x1b[3;4H") + c.sequence + "x";
    const std::string out = streams.out.str();
    // The first write also opens the screen, so just the tail is compared. With shorter output the
    // unsigned subtraction below would wrap and substr would throw.
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
  }
}

TEST(TerminalConsole, NewLineOnTheLastScrollingRowScrollsRowsOneToTwentyFour) {
  Streams streams;
  TerminalConsole console(streams.out, streams.finalOut, ConsoleOutput::Terminal);
  console.write(24, 1, "a", 7, 0);
  const std::size_t before = streams.out.str().size();
  console.newLine();
  // The line feed scrolls because row 24 ends the temporary region. Resetting the region moves the
  // cursor home, so it must be placed again.
  EXPECT_EQ(streams.out.str().substr(before), "\x1b[1;24r\x1b[24;1H\n\x1b[r\x1b[24;1H");
}

TEST(TerminalConsole, RestoreWithoutConsoleOutputStillShowsTheMessage) {
  Streams streams;
  TerminalConsole console(streams.out, streams.finalOut, ConsoleOutput::Terminal);
  console.finalMessage("Error 53 at pgm-ctr: 1234");
  console.restore();
  console.restore();  // once only
  EXPECT_EQ(streams.out.str(), "");
  EXPECT_EQ(streams.finalOut.str(), "Error 53 at pgm-ctr: 1234\n");
}

}  // namespace
}  // namespace horoskop
