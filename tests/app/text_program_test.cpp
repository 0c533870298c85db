// horoskop --text and --json: the real command in real folders, and the text
// held against the screen it reads, the one the web page's mirror reads too.
#include "app/text_program.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/horoscope_reading.h"
#include "app/program.h"
#include "graphics/ticker.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/screen_text.h"
#include "hosts/common/steady_clock.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/cp437.h"
#include "support/test_support.h"
#include "texts/text_panel.h"

namespace horoskop {
namespace {

namespace fs = std::filesystem;

// Single quotes keep blanks and dollar signs in a path from the shell; the path itself must hold
// no single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The result of one shell command. A status of -1 means that no exit status was obtained, so it
// cannot be mistaken for a program's own 0 or 1.
struct Command {
  int status = -1;
  std::string out;
  std::string err;
};

// `command` in `folder`, with no display named, its output kept in `logs`.
Command runInFolder(const fs::path& folder, const std::string& command, const test::TempDir& logs,
                    const std::string& settings = "") {
  // The settings are NAME=value words that env takes after its -u options, so they reach this
  // command and leave the test process alone. Input comes from /dev/null, so a command that asks
  // for something meets end of file instead of waiting at the terminal.
  const std::string line = "cd " + quoted(folder) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                           settings + " " + command + " </dev/null >" + quoted(logs / "out") + " 2>" +
                           quoted(logs / "err");
  const int status = std::system(line.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only when
  // WIFEXITED holds.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, logs.read("out"), logs.read("err")};
}

Command runWindowProgram(const fs::path& folder, const std::string& option, const test::TempDir& logs) {
  return runInFolder(folder, quoted(HOROSKOP_WINDOW_PROGRAM) + " " + option, logs);
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order the directory iterator
  // gives. Files are read in binary to keep line ends as they are.
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    contents[entry.path().filename().string()] = bytes.str();
  }
  return contents;
}

// Without an overwrite option copy_file throws when the target exists, so the folder must not yet
// hold files of these names.
void copyBundledData(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(HOROSKOP_BUNDLED_DATA))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
}

// The states of a data folder that the command has to tell apart; prepare() builds each of them.
enum class Folder { StoredEntry, NoEntry, DateError, MissingPicture };

// Fills an empty folder. All states but DateError start from the bundled data; the stored entry is
// then added from the fixture, and one picture is taken away for MissingPicture.
void prepare(const test::TempDir& dir, Folder folder) {
  if (folder == Folder::DateError) {
    dir.copyFixture("basic");  // its sign data end in the last century
    return;
  }
  copyBundledData(dir.path());
  if (folder != Folder::NoEntry) fs::copy_file(test::fixturePath("basic") / "daten.vga", dir / "daten.vga");
  if (folder == Folder::MissingPicture) fs::remove(dir / "herz.vga");
}

// Each case gets a new folder and a separate one for the logs, so the redirected output does not
// appear in the before and after snapshots. An empty inOutput stands for a run that must print
// nothing to standard output, its message going to the error stream.
TEST(TextCommand, PrintsTheHoroscopeOrSaysWhyNotAndLeavesTheFolderAsItWas) {
  struct Case {
    const char* what = "";
    Folder folder = Folder::StoredEntry;
    const char* option = "--text";
    int status = 0;
    std::vector<std::string> inOutput;
    std::string inErrors;
  };
  const Case cases[] = {
      {"stored entry, text", Folder::StoredEntry, "--text", 0,
       {"ANNA\nMÜLLER\ngeboren am: 15.03.1970\nFische\n\nLiebe (", "\nGesundheit (", "\nGlück (",
        "\n\nIhr Erfolgs-Wert für "},
       ""},
      {"stored entry, JSON", Folder::StoredEntry, "--json", 0,
       {"\"lastName\": \"MÜLLER\"", "\"sign\": \"Fische\"", "{\"name\": \"Freizeit\", \"value\": ",
        "\"successPercent\": "},
       ""},
      {"fresh folder", Folder::NoEntry, "--text", 1, {}, "noch keine persönlichen Angaben gespeichert"},
      {"fresh folder, JSON", Folder::NoEntry, "--json", 1, {}, "Das Fenster fragt dann einmal nach Vorname"},
      {"date outside the data", Folder::DateError, "--text", 1, {},
       "Fehler: System-Datum falsch oder nach dem 31.12.2040\nFür das heutige Datum stehen keine Werte"},
      {"a picture file missing", Folder::MissingPicture, "--json", 1, {},
       "Error 53 at pgm-ctr: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir, logs;
    prepare(dir, c.folder);
    // Taken after prepare() and before the command, so that a difference can only come from the
    // run itself.
    const auto before = contentsOf(dir.path());
    const Command run = runWindowProgram(dir.path(), c.option, logs);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& part : c.inOutput)
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    if (c.inOutput.empty()) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_NE(run.err.find(c.inErrors), std::string::npos) << run.err;
    EXPECT_EQ(contentsOf(dir.path()), before) << "no durch.dat left behind, no entry made or changed";
  }
}

// Python does the judging: json.load raises on malformed text or on anything after the object, and
// a failed assert raises as well. Either one ends the interpreter with a nonzero status, which
// std::system passes on.
TEST(TextCommand, TheJsonIsOneObjectThatAJsonReaderTakes) {
  test::TempDir dir, logs;
  prepare(dir, Folder::StoredEntry);
  // This run also writes logs/out, the file the check opens below, so it has to come first.
  ASSERT_EQ(runWindowProgram(dir.path(), "--json", logs).status, 0);
  const std::string check =
      "python3 -c 'import json, sys; reading = json.load(open(sys.argv[1], encoding=\"utf-8\")); "
      "assert [c[\"name\"] for c in reading[\"categories\"]] == [\"Liebe\", \"Beruf\", \"Sport\", \"Haus\", "
      "\"Freizeit\", \"Lernen\", \"Gesundheit\", \"Recht\", \"Geld\", \"Glück\"]; "
      "assert all(isinstance(c[\"value\"], int) and c[\"sentence\"] for c in reading[\"categories\"])' " +
      quoted(logs / "out");
  EXPECT_EQ(std::system(check.c_str()), 0) << logs.read("out");
}

// The installed command's way: its folder from HOROSKOP_DATA_DIR, a profile
// below it, set up as for the window; the entry made there is the one read.
TEST(TextCommand, TheStartCommandTakesTheFolderAndProfileOfTheWindow) {
  test::TempDir home, logs;
  const fs::path profile = home / "horoskop" / "profiles" / "anna";
  // Both HOME and the data folder point into the temporary folder, which keeps the run away from
  // the real user's data.
  const std::string settings = "HOME=" + quoted(home.path()) + " HOROSKOP_DATA_DIR=" + quoted(home / "horoskop");
  const std::string command = quoted(HOROSKOP_BUILD_LAUNCHER) + " --profile anna --text";
  // The first run must come before the copy: it creates the profile folder, though it ends with 1
  // because no entry is stored there yet.
  const Command fresh = runInFolder(home.path(), command, logs, settings);
  EXPECT_EQ(fresh.status, 1) << fresh.err;
  EXPECT_NE(fresh.err.find("noch keine persönlichen Angaben"), std::string::npos) << fresh.err;
  ASSERT_TRUE(fs::is_directory(profile));
  fs::copy_file(test::fixturePath("basic") / "daten.vga", profile / "daten.vga");
  const Command stored = runInFolder(home.path(), command, logs, settings);
  EXPECT_EQ(stored.status, 0) << stored.err;
  EXPECT_EQ(stored.out.rfind("ANNA\nMÜLLER\n", 0), 0u) << stored.out;
  // The entry exists in the profile only, so the second run cannot have read it from the folder
  // above.
  EXPECT_FALSE(fs::exists(home / "horoskop" / "daten.vga"));
}

// The main screen as the window shows it while the ticker runs, each text row
// read by ScreenText, as the web host reads them for the page's mirror.
struct ShownScreen {
  std::vector<std::string> rows;  // rows[1] .. rows[30]
  std::string ticker;
};

// Copies the text of a single frame, the first one shown after the ticker has started; by then the
// main screen is drawn. Before that tickerRunning_ is false, and afterwards the filled rows stop
// further copies.
class ScreenWatchingHost : public VirtualHost {
 public:
  explicit ScreenWatchingHost(VirtualHostOptions options) : VirtualHost(options) {
    // The callback holds this object's address, so the host must stay where it was built while
    // frames arrive.
    onFrame = [this](const Raster& raster, const Palette&, int) {
      if (!tickerRunning_ || !shown.rows.empty()) return;
      const ScreenText text;
      // One element more than there are rows, so that screen row numbers, which start at 1, serve
      // as indexes; element 0 stays empty.
      shown.rows.resize(ScreenText::kRows + 1);
      for (int row = 1; row <= ScreenText::kRows; ++row)
        shown.rows[static_cast<std::size_t>(row)] = text.rowText(raster, row);
    };
  }
  void tickerStarted(std::string_view line) override {
    tickerRunning_ = true;
    // The program hands over its line in code page 437, while the command prints UTF-8; converting
    // here lets the tests compare the two directly.
    shown.ticker = cp437ToUtf8(line);
  }

  ShownScreen shown;

 private:
  bool tickerRunning_ = false;
};

// Plays a full window run on the folder and returns what the host copied. The rows are empty if
// the ticker never started, so callers check that before indexing them.
ShownScreen screenOfTheWindow(const fs::path& folder, VirtualHostOptions options) {
  ScreenWatchingHost host(options);
  host.typeScript("{WAIT 2}\\r\\e");  // stop the ticker, then end
  EXPECT_EQ(runProgram(host, folder), ExitStatus::Normal);
  return host.shown;
}

// Strips blanks at both ends; a text of blanks only gives an empty string. For "  ab " first is 2
// and the last non-blank is 3, so the length is 3 - 2 + 1 = 2.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Both programs get the same folder, date and country code, so a differing sentence comes from the
// programs and not from their input. The search ignores position; order is the concern of the test
// below.
TEST(TextProgram, SaysEverySentenceTheScreenShows) {
  test::TempDir dir;
  dir.copyFixture("basic");
  VirtualHostOptions options;
  options.date = {1994, 12, 5, 1};
  const ShownScreen screen = screenOfTheWindow(dir.path(), options);
  ASSERT_FALSE(screen.rows.empty()) << "the ticker never ran";
  std::ostringstream out, err;
  ASSERT_EQ(runTextProgram(TextFormat::Text, dir.path(), {options.date, options.countryCode}, out, err), 0)
      << err.str();
  const std::string text = out.str();
  for (int row = 1; row <= ScreenText::kRows; ++row) {
    const std::string shown = trimmed(screen.rows[static_cast<std::size_t>(row)]);
    if (row == kTickerRow || shown.empty()) continue;  // the ticker's window shows a part of its line
    EXPECT_NE(text.find(shown), std::string::npos) << "row " << row << ": " << shown << "\n" << text;
  }
  EXPECT_NE(text.find(trimmed(screen.ticker)), std::string::npos) << text;
  // An empty text would be found in any output, so this keeps the ticker check above from passing
  // without meaning.
  EXPECT_FALSE(trimmed(screen.ticker).empty());
}

// The real command on today's date against the rows the web page's mirror is
// given on the same day: the same lines in the same order.
TEST(TextCommand, PrintsTheRowsTheWebMirrorReadsOnTheSameDay) {
  test::TempDir dir, logs;
  prepare(dir, Folder::StoredEntry);
  VirtualHostOptions options;
  // The command reads the clock itself, while the window run gets this date. The day is therefore
  // compared again after both runs, before any result is checked.
  options.date = localToday();
  options.countryCode = localeCountryCode();
  const Command run = runWindowProgram(dir.path(), "--text", logs);
  const ShownScreen screen = screenOfTheWindow(dir.path(), options);
  if (localToday().day != options.date.day) GTEST_SKIP() << "midnight passed between the two readings";
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(screen.rows.empty()) << "the ticker never ran";
  // Each printed line starts and ends as the mirror's row; a category's line
  // has its name before the sentence, and its value, which no row shows.
  struct Expected {
    std::string start;
    std::string end;
  };
  const auto row = [&](int number) { return trimmed(screen.rows[static_cast<std::size_t>(number)]); };
  // The expected lines in printing order. With an empty end the whole line must equal start, which
  // also covers the blank lines between the blocks.
  std::vector<Expected> expected;
  for (const int number : kPersonalRows) expected.push_back({row(number), ""});
  expected.push_back({"", ""});
  // For Liebe the line must start with "Liebe (" and end with "): " and the sentence of its row;
  // the value between them is left unchecked.
  for (int k = 0; k < kCategoryCount; ++k)
    expected.push_back({std::string(kCategoryFullNames[static_cast<std::size_t>(k)]) + " (",
                        "): " + row(kFirstSentenceRow + k)});
  expected.push_back({"", ""});
  expected.push_back({row(kSummaryRow), ""});
  expected.push_back({"", ""});
  expected.push_back({trimmed(screen.ticker), ""});
  std::vector<std::string> lines;
  std::istringstream printed(run.out);
  for (std::string line; std::getline(printed, line);) lines.push_back(line);
  // Four personal lines, ten categories, the summary, the ticker and three blank lines make 19.
  // The loop indexes both lists, so a differing count stops the test here.
  ASSERT_EQ(lines.size(), expected.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const Expected& e = expected[i];
    if (e.end.empty()) {
      EXPECT_EQ(line, e.start);
    } else {
      EXPECT_EQ(line.rfind(e.start, 0), 0u) << line;
      // The size is compared first because the subtraction is unsigned: for a line shorter than
      // the ending it would wrap round, and compare would throw.
      EXPECT_TRUE(line.size() >= e.end.size() && line.compare(line.size() - e.end.size(), e.end.size(), e.end) == 0)
          << line << "\n does not end in\n" << e.end;
    }
  }
}

}  // namespace
}  // namespace horoskop
