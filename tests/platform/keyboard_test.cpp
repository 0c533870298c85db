#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"

namespace horoskop {
namespace {

using namespace std::string_literals;

constexpr std::string_view kPrompt = "Bitte geben Sie Ihren Vornamen ein >   ";  // 39: the field starts at column 45

// Empty when the rasters agree; otherwise names the first differing pixel.
std::string firstDifference(const Raster& actual, const Raster& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i])
      return "pixel (" + std::to_string(i % kScreenWidth) + ", " + std::to_string(i / kScreenWidth) + ") is " +
             std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
  return {};
}

// A second screen on which the expected picture is printed the plain way
// (kept on the heap: a host and a screen hold three rasters).
struct ReferenceScreen {
  ReferenceScreen() {
    screen.setMode(ScreenMode::Graphics);
    screen.setColours(7);
  }
  void print(int row, int column, std::string_view text) {
    screen.locate(row, column);
    screen.printTextUnfitted(text);
  }
  void invertCursorCell() { screen.invertCell(screen.cursorRow(), screen.cursorColumn()); }
  std::unique_ptr<VirtualHost> host = std::make_unique<VirtualHost>();
  std::unique_ptr<GraphicsScreen> ownedScreen = std::make_unique<GraphicsScreen>(*host);
  GraphicsScreen& screen = *ownedScreen;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }

  // A fresh host and screen: the virtual clock starts again at 0, so the times
  // of the next key script count from now.
  void restart() {
    keyboard_.reset();
    screen_.reset();
    host_ = std::make_unique<VirtualHost>();
    screen_ = std::make_unique<GraphicsScreen>(*host_);
    screen_->setMode(ScreenMode::Graphics);
    screen_->setColours(7);
    keyboard_ = std::make_unique<Keyboard>(*screen_);
  }

  VirtualHost& host() { return *host_; }
  GraphicsScreen& screen() { return *screen_; }
  Keyboard& keyboard() { return *keyboard_; }

  // Types the keys, then Enter a second later, so that the screen shown while
  // the editor waits for that Enter can be checked.
  std::string promptAt(int row, int column, const std::string& keys, std::string_view prompt = kPrompt) {
    host().typeScript(keys + "{WAIT 1}\\r");
    screen().locate(row, column);
    return keyboard().promptLine(prompt);
  }

 private:
  std::unique_ptr<VirtualHost> host_;
  std::unique_ptr<GraphicsScreen> screen_;
  std::unique_ptr<Keyboard> keyboard_;
};

struct PromptCase {
  const char* name;
  std::string keys;  // key script, without the final Enter
  std::string item;  // what promptLine returns
  std::string echo;  // what the field shows at the end
};

const PromptCase kPromptCases[] = {
    {"empty line", "", "", ""},
    {"blanks only", "   ", "", "   "},
    {"leading comma", ",Hans", "", ",Hans"},
    {"leading blanks skipped, trailing blank kept", "  Hans ", "Hans ", "  Hans "},
    {"comma cuts the item", "Hans, Peter", "Hans", "Hans, Peter"},
    {"quoted item keeps its comma", "\"Hans, Peter\"", "Hans, Peter", "\"Hans, Peter\""},
    {"text after the closing quote dropped", "\"Hans\" Peter", "Hans", "\"Hans\" Peter"},
    {"unclosed quote runs to the end", "\"Hans, Peter ", "Hans, Peter ", "\"Hans, Peter "},
    {"quote after the start is ordinary", "Ha\"ns", "Ha\"ns", "Ha\"ns"},
    {"tab and blank before a quote skipped", "\t \"Eva\"", "Eva", "\t \"Eva\""},
    {"umlauts typed as code page 437", "M\xC3\xBCller \xC3\x9F", "M\x81ller \xE1", "M\x81ller \xE1"},
    {"backspace erases the last character", "Hansi\\b", "Hans", "Hans"},
    {"left arrow erases like backspace", "Hansi{LEFT}", "Hans", "Hans"},
    {"backspace and escape on an empty field do nothing", "\\b\\e{LEFT}Eva", "Eva", "Eva"},
    {"escape erases the whole field", "Hans\\eEva", "Eva", "Eva"},
    {"escape, then nothing", "Hans Peter\\e", "", ""},
    {"ctrl+z is ignored", "Ha\x1Ans\x1A", "Hans", "Hans"},
    {"other extended keys kept as code 0", "Ha{RIGHT}ns{F1}", "Ha\0ns\0"s, "Ha\0ns\0"s},
    {"control characters taken as typed", "\x01\x02\\b", "\x01", "\x01"},
};

TEST_F(KeyboardTest, PromptLineCases) {
  for (const PromptCase& test : kPromptCases) {
    SCOPED_TRACE(test.name);
    restart();
    EXPECT_EQ(promptAt(10, 6, test.keys), test.item);
    EXPECT_EQ(screen().cursorRow(), 11);
    EXPECT_EQ(screen().cursorColumn(), 1);

    ReferenceScreen reference;
    reference.print(10, 6, std::string(kPrompt) + test.echo);
    EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "") << "after Enter";
    reference.invertCursorCell();
    EXPECT_EQ(firstDifference(host().lastFrame(), reference.screen.raster()), "") << "while waiting for Enter";
  }
}

TEST_F(KeyboardTest, BufferTakesAtMost255Characters) {
  struct Case {
    const char* name;
    std::string keys;
    std::string item;
  };
  const Case cases[] = {
      {"exactly 255", std::string(255, 'x'), std::string(255, 'x')},
      {"256th and later not taken", std::string(300, 'x'), std::string(255, 'x')},
      {"backspace works again from the 255th", std::string(256, 'a') + "\\bbc", std::string(254, 'a') + "b"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    restart();
    EXPECT_EQ(promptAt(10, 6, test.keys), test.item);
    // The field starts at row 10, column 45: 36 + 80 + 80 + 59 cells, so the last
    // character lands on row 13, column 59.
    EXPECT_EQ(screen().cursorRow(), 14);
    ReferenceScreen reference;
    reference.print(10, 6, std::string(kPrompt) + test.item);
    EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "");
    reference.invertCursorCell();
    EXPECT_EQ(reference.screen.cursorRow(), 13);
    EXPECT_EQ(reference.screen.cursorColumn(), 60);
    EXPECT_EQ(firstDifference(host().lastFrame(), reference.screen.raster()), "") << "while waiting for Enter";
  }
}

TEST_F(KeyboardTest, PromptIsPrintedWithoutTheFitRule) {
  // 39 characters from column 60 do not fit; printText would move them to the next row.
  EXPECT_EQ(promptAt(10, 60, "ab"), "ab");
  ReferenceScreen reference;
  reference.print(10, 60, std::string(kPrompt) + "ab");
  EXPECT_EQ(reference.screen.cursorRow(), 11);
  EXPECT_EQ(reference.screen.cursorColumn(), 21);  // 21 prompt cells on row 10, 18 + 2 on row 11
  EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "");
  EXPECT_EQ(screen().cursorRow(), 12);
}

TEST_F(KeyboardTest, BackspaceFollowsTheLineBackAcrossTheRowBoundary) {
  // 36 characters fill row 10 from column 45 to 80; "bc" go to row 11.
  EXPECT_EQ(promptAt(10, 6, std::string(36, 'a') + "bc\\b\\b\\b"), std::string(35, 'a'));
  ReferenceScreen reference;
  reference.print(10, 6, std::string(kPrompt) + std::string(35, 'a'));
  EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "");
  // While waiting the block stands on row 10, column 80, where the blank was printed.
  reference.screen.invertCell(10, 80);
  EXPECT_EQ(firstDifference(host().lastFrame(), reference.screen.raster()), "");
  EXPECT_EQ(screen().cursorRow(), 11);
  EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(KeyboardTest, EscapeErasesAWrappedLineBackToTheFieldStart) {
  // Everything the field covered is blanked again, also under an earlier drawing.
  screen().drawLine(0, 170, 639, 170, 12);  // row 11, drawn before the prompt
  EXPECT_EQ(promptAt(10, 6, std::string(40, 'a') + "\\e"), "");
  ReferenceScreen reference;
  reference.screen.drawLine(0, 170, 639, 170, 12);
  reference.print(10, 6, std::string(kPrompt) + std::string(40, ' '));
  EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "");
  reference.screen.invertCell(10, 45);
  EXPECT_EQ(firstDifference(host().lastFrame(), reference.screen.raster()), "");
}

TEST_F(KeyboardTest, CursorBlockInvertsWhatTheCellShows) {
  screen().locate(16, 51);
  screen().printText("19");
  EXPECT_EQ(promptAt(16, 6, "15.03."), "15.03.");
  // While waiting, the "1" at column 51 shows inverted: glyph pixels 15 - 7, the rest 15.
  const Raster& waiting = host().lastFrame();
  const int left = 50 * 8, top = 15 * 16;
  int glyphPixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const int shown = screen().pixelAt(left + x, top + y);
      ASSERT_EQ(waiting[(top + y) * kScreenWidth + left + x], 15 - shown) << "pixel " << left + x << ", " << top + y;
      glyphPixels += shown == 7;
    }
  EXPECT_GT(glyphPixels, 0);  // after Enter the "1" is back as it was
}

TEST_F(KeyboardTest, LineEndingOnTheLastColumnOfRow29WaitsForItsScroll) {
  // 36 characters end the line on row 29, column 80: the scroll is held back,
  // and Backspace erases that last cell rather than one on the row above.
  EXPECT_EQ(promptAt(29, 6, std::string(36, 'a') + "\\b"), std::string(35, 'a'));
  ReferenceScreen reference;
  reference.print(29, 6, std::string(kPrompt) + std::string(35, 'a'));
  reference.screen.newLine();  // the editor's Enter
  EXPECT_EQ(firstDifference(screen().raster(), reference.screen.raster()), "");
  EXPECT_EQ(screen().cursorRow(), 29);

  // One character more scrolls; Backspace then follows the line up onto row 28.
  restart();
  EXPECT_EQ(promptAt(29, 6, std::string(37, 'a') + "\\b\\b"), std::string(35, 'a'));
  ReferenceScreen scrolled;
  scrolled.print(29, 6, std::string(kPrompt) + std::string(35, 'a') + "  ");
  EXPECT_EQ(firstDifference(screen().raster(), scrolled.screen.raster()), "");
  EXPECT_EQ(screen().cursorRow(), 29);  // Enter from row 28, column 80: no further scroll
  EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(KeyboardTest, KeysTypedAheadAndLaterAreEditedIntoTheField) {
  host().typeScript("Ha{WAIT 2}ns{WAIT 3}\\r");
  screen().locate(5, 1);
  screen().printText("drawn before the prompt");  // the keys are already queued
  screen().newLine();
  screen().locate(10, 6);
  EXPECT_EQ(keyboard().promptLine(kPrompt), "Hans");
  EXPECT_DOUBLE_EQ(host().elapsedSeconds(), 5.0);
}

TEST_F(KeyboardTest, WaitKeyAndPollKeyOnCharacterAndExtendedKeys) {
  struct Case {
    const char* name;
    std::string script;
    char waitKeyGives;
    std::string pollKeyGives;
  };
  const Case cases[] = {
      {"character key", "a", 'a', "a"},
      {"umlaut", "\xC3\xA4", '\x84', "\x84"},
      {"Enter", "\\r", '\r', "\r"},
      {"left arrow", "{LEFT}", '\0', "\0\x4B"s},
      {"F12", "{F12}", '\0', "\0\x86"s},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    host().typeScript(test.script + test.script);
    EXPECT_EQ(keyboard().waitKey(), test.waitKeyGives);
    EXPECT_EQ(keyboard().pollKey(), test.pollKeyGives);
    EXPECT_EQ(keyboard().pollKey(), "");
  }
}

TEST_F(KeyboardTest, WaitKeyShowsTheScreenWaitsAndEchoesNothing) {
  screen().locate(3, 3);
  screen().printText("x");
  const auto before = std::make_unique<Raster>(screen().raster());
  host().typeScript("{WAIT 2}q");
  EXPECT_EQ(keyboard().waitKey(), 'q');
  EXPECT_DOUBLE_EQ(host().elapsedSeconds(), 2.0);
  EXPECT_EQ(firstDifference(host().lastFrame(), *before), "");  // shown while waiting, no cursor block
  EXPECT_EQ(firstDifference(screen().raster(), *before), "");
}

TEST_F(KeyboardTest, CtrlBreakEndsAtKeyReadsButNotAtAnEmptyPoll) {
  struct Case {
    const char* name;
    std::string script;
    void (*read)(Keyboard&);
  };
  const Case cases[] = {
      {"waitKey, key waiting too", "{BREAK}a", [](Keyboard& k) { k.waitKey(); }},
      {"waitKey, break while waiting", "{WAIT 1}{BREAK}", [](Keyboard& k) { k.waitKey(); }},
      {"pollKey finding a key", "{BREAK}a", [](Keyboard& k) { k.pollKey(); }},
      {"promptLine before the prompt", "{BREAK}Hans\\r", [](Keyboard& k) { k.promptLine("> "); }},
      {"promptLine while typing", "Ha{WAIT 1}{BREAK}ns\\r", [](Keyboard& k) { k.promptLine("> "); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    restart();
    host().typeScript(test.script);
    EXPECT_THROW(test.read(keyboard()), BreakRequest);
  }

  restart();
  host().typeScript("{BREAK}");
  EXPECT_EQ(keyboard().pollKey(), "");  // an empty poll goes on
  EXPECT_TRUE(host().breakRequested());
}

TEST(InputItemTest, FormsTheItemFromAnEditedLine) {
  struct Case {
    std::string line;
    std::string item;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"\n\tHans", "Hans"},
      {"\"", ""},
      {"\"\"Hans", ""},
      {"Hans,", "Hans"},
      {",", ""},
      {"Hans \"Peter\"", "Hans \"Peter\""},
      {"\r Hans", "\r Hans"},  // only blanks, tabs and line feeds are skipped
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(inputItem(test.line), test.item);
  }
}

}  // namespace
}  // namespace horoskop
