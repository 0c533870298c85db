// The window program where nobody reads its terminal: its message boxes (the
// fatal error's, with what the error means, and the horoskop command's
// refusals), a box that never outlives the program, a display that shows
// nothing, and the title that tells two people's windows apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace horoskop {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A variable to set, or to unset when it has no value.
struct Setting {
  std::string name;
  std::optional<std::string> value;
};

// Starts `command` in `folder` as from the desktop: no terminal, standard
// input empty, both outputs into `output`. Under LeakSanitizer, what the
// system's libraries keep while SDL talks to a display is no leak of ours.
pid_t startWithoutTerminal(const std::vector<std::string>& command, const fs::path& folder,
                           const std::vector<Setting>& settings, const fs::path& output) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setsid();
  if (::chdir(folder.c_str()) != 0) ::_exit(99);
  ::setenv("LSAN_OPTIONS", "suppressions=" HOROSKOP_LEAK_SUPPRESSIONS, 1);
  for (const Setting& setting : settings) {
    if (setting.value)
      ::setenv(setting.name.c_str(), setting.value->c_str(), 1);
    else
      ::unsetenv(setting.name.c_str());
  }
  const int input = ::open("/dev/null", O_RDONLY);
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(input, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  std::vector<char*> words;
  for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  ::execv(words[0], words.data());
  ::_exit(98);
}

bool becomesTrueWithin(std::chrono::seconds limit, const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A process's command line, its words each ended by a NUL byte; empty when
// the process has ended meanwhile (the stream library reports that read as a
// failure of its own).
std::string processWords(const fs::path& process) {
  try {
    std::ifstream in(process / "cmdline", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// The message box's own processes: a program started with --message whose
// text names `mark`.
bool boxProcessRuns(const std::string& mark) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string words = processWords(entry.path());
    if (words.find(std::string("\0--message\0", 11)) != std::string::npos && words.find(mark) != std::string::npos)
      return true;
  }
  return false;
}

// The preloaded stand-in for SDL's message box, and the sanitizer's consent to it.
std::vector<Setting> spyingOnBoxesInto(const fs::path& log) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {{"LD_PRELOAD", HOROSKOP_MESSAGE_BOX_SPY},
          {"MESSAGE_BOX_SPY", log.string()},
          {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
}

std::vector<Setting> operator+(std::vector<Setting> settings, const std::vector<Setting>& more) {
  settings.insert(settings.end(), more.begin(), more.end());
  return settings;
}

// The window program in `folder` on SDL's dummy drivers, without a terminal, its
// boxes recorded in logs/boxes and its output in logs/output.
pid_t startWindowSpyingOnBoxes(const fs::path& folder, const fs::path& logs) {
  return startWithoutTerminal({HOROSKOP_WINDOW_PROGRAM}, folder,
                              std::vector<Setting>{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}} +
                                  spyingOnBoxesInto(logs / "boxes"),
                              logs / "output");
}

// The boxes the spy saw: each its title on a line, then its text. The text
// comes back one paragraph a line, as it was before it was broken into the
// lines that SDL's box shows as they come.
std::string unwrapped(const std::string& boxes) {
  const std::size_t titleEnd = boxes.find('\n');
  if (titleEnd == std::string::npos) return boxes;
  return boxes.substr(0, titleEnd + 1) +
         std::regex_replace(boxes.substr(titleEnd + 1), std::regex("([^\n])\n(?=[^\n])"), "$1 ");
}

// A folder in which the program ends with error 53: the user's sign file is missing.
void withoutTheSignFile(const test::TempDir& folder) {
  folder.copyFixture("basic");
  fs::remove(folder / "2.vga");
}

TEST(MessageBoxes, TheFatalErrorsBoxSaysWhatTheErrorMeansAndWhere) {
  test::TempDir folder, logs;
  withoutTheSignFile(folder);
  const pid_t program = startWindowSpyingOnBoxes(folder.path(), logs.path());
  EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(30)), 1);
  std::smatch report;
  const std::string output = logs.read("output");
  ASSERT_TRUE(std::regex_search(output, report, std::regex("Error 53 at pgm-ctr: [0-9]+"))) << output;
  EXPECT_EQ(unwrapped(logs.read("boxes")),
            "Horoskop [UTF-8]\n" + report.str() + "\n\nDie Datei „2.vga“ fehlt im Ordner „" + folder.path().string() +
                "“; ein neuer Start über den Befehl „horoskop“ richtet die mitgelieferten Dateien dort wieder ein.\n");
}

// Standard output that nobody reads (a pipe whose reader has gone, or no
// descriptor at all): the report fails to be written, and the box shows
// all the same; no file the program opens receives the report.
TEST(MessageBoxes, TheBoxShowsWhateverBecameOfStandardOutput) {
  enum class Output { PipeWithoutReader, Closed };
  for (const Output kind : {Output::PipeWithoutReader, Output::Closed}) {
    SCOPED_TRACE(kind == Output::Closed ? "closed" : "a pipe without a reader");
    test::TempDir folder, logs;
    withoutTheSignFile(folder);
    const std::string entry = folder.read("daten.vga");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t program = ::fork();
    if (program == 0) {
      if (::chdir(folder.path().c_str()) != 0) ::_exit(99);
      ::setsid();
      ::setenv("LSAN_OPTIONS", "suppressions=" HOROSKOP_LEAK_SUPPRESSIONS, 1);
      for (const Setting& setting : std::vector<Setting>{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}} +
                                        spyingOnBoxesInto(logs / "boxes"))
        ::setenv(setting.name.c_str(), setting.value->c_str(), 1);
      const int input = ::open("/dev/null", O_RDONLY);
      const int errors = ::open((logs / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(input, STDIN_FILENO);
      ::dup2(errors, STDERR_FILENO);
      if (kind == Output::Closed) {
        ::close(STDOUT_FILENO);
      } else {
        ::dup2(ends[1], STDOUT_FILENO);
      }
      ::close(ends[1]);
      ::execl(HOROSKOP_WINDOW_PROGRAM, HOROSKOP_WINDOW_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(98);
    }
    ::close(ends[1]);
    EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(30)), 1);
    EXPECT_TRUE(std::regex_search(
        unwrapped(logs.read("boxes")),
        std::regex("^Horoskop \\[UTF-8\\]\nError 53 at pgm-ctr: [0-9]+\n\nDie Datei „2.vga“ fehlt")))
        << logs.read("boxes");
    EXPECT_EQ(folder.read("daten.vga"), entry);
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (!fs::is_regular_file(file.path())) continue;
      SCOPED_TRACE(file.path().filename());
      EXPECT_EQ(folder.read(file.path().filename().string()).find("Error 53"), std::string::npos);
    }
  }
}

// A write that was killed (a window closed by force while it wrote the
// personal data) left its temporary file; the next start removes it, and
// leaves a living writer's alone.
TEST(WindowProgram, AStartRemovesWhatAKilledWriteLeft) {
  test::TempDir folder, logs;
  withoutTheSignFile(folder);
  const std::string gone = ".daten.vga.2147483646.0.tmp";  // above every system's highest process number
  const std::string alive = ".durch.dat." + std::to_string(::getpid()) + ".0.tmp";
  folder.write(gone, "ANNA\r\n");
  folder.write(alive, " 57\r\n");
  const pid_t program = startWithoutTerminal({HOROSKOP_WINDOW_PROGRAM}, folder.path(),
                                             {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                                             logs / "output");
  EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(30)), 1);
  EXPECT_FALSE(fs::exists(folder / gone));
  EXPECT_TRUE(fs::exists(folder / alive));
}

// The box says what is really at the file's place and what helps: a link
// that leads nowhere, a folder (whose rights are fine), personal data that
// end too early, a file far larger than any the program writes.
TEST(MessageBoxes, TheExplanationSaysWhatIsThereAndWhatHelps) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%d.%m.%Y", &local);
  struct Case {
    std::string what;
    std::function<void(const test::TempDir&)> make;
    std::string sentence;  // after the file's name and folder
  };
  const Case kCases[] = {
      {"daten.vga a link to nothing",
       [](const test::TempDir& folder) {
         fs::remove(folder / "daten.vga");
         fs::create_symlink("/nirgends/daten.vga", folder / "daten.vga");
       },
       "ist ein Verweis auf „/nirgends/daten.vga“, wo keine Datei ist. Löschen Sie den Verweis, dann fragt das "
       "Horoskop beim nächsten Start Ihre Angaben neu ab."},
      {"daten.vga a folder",
       [](const test::TempDir& folder) {
         fs::remove(folder / "daten.vga");
         fs::create_directory(folder / "daten.vga");
       },
       "steht ein Ordner; das Horoskop braucht dort eine Datei. Benennen Sie den Ordner um oder verschieben Sie ihn; "
       "beim nächsten Start fragt das Horoskop Ihre Angaben neu ab."},
      {"durch.dat a folder", [](const test::TempDir& folder) { fs::create_directory(folder / "durch.dat"); },
       "steht ein Ordner; das Horoskop braucht dort eine Datei. Benennen Sie den Ordner um oder verschieben Sie ihn; "
       "das Horoskop legt die Datei beim nächsten Mal selbst wieder an."},
      {"daten.vga of two lines", [](const test::TempDir& folder) { folder.write("daten.vga", "ANNA\r\nLANG\r\n"); },
       "endet zu früh: Es fehlen Angaben darin. Löschen Sie die Datei; beim nächsten Start fragt das Horoskop Ihre "
       "Angaben neu ab."},
      // Reported when it is opened, not after its 3 GB were read.
      {"water.vga of 3 GB", [](const test::TempDir& folder) { fs::resize_file(folder / "water.vga", 3LL << 30); },
       "ist weit größer als jede, die das Horoskop schreibt; sie ist wohl beschädigt. Löschen Sie sie; ein neuer Start "
       "über den Befehl „horoskop“ richtet die mitgelieferte Datei dort wieder ein."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder, logs;
    folder.copyFixture("basic");
    // Today's record, so that the main screen writes the average file.
    const std::string values = "        10    20      30      40     50      60     70     80     90    100\r\n";
    folder.write("2.vga", std::string(today) + values);
    c.make(folder);
    const pid_t program = startWindowSpyingOnBoxes(folder.path(), logs.path());
    EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(30)), 1);
    const std::string boxes = unwrapped(logs.read("boxes"));
    const std::string file = c.what.substr(0, c.what.find(' '));
    const std::string named = "„" + file + "“ im Ordner „" + folder.path().string() + "“ ";
    EXPECT_NE(boxes.find(named + c.sentence + "\n"), std::string::npos) << boxes;
  }
}

// A folder's path longer than a line of the box, with a byte in its name
// that is no UTF-8: every line stays within the box's width (64 characters,
// a box narrower than a 1024-pixel screen), and the byte shows as \xFC.
TEST(MessageBoxes, ALongPathIsWrappedAndAByteThatIsNoUtf8Shows) {
  test::TempDir home, logs;
  const fs::path folder = home / ("Horoskop-M\xFCller-" + std::string(60, 'x')) / std::string(60, 'y') /
                          std::string(60, 'z');
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(test::fixturePath("basic")))
    fs::copy(entry.path(), folder / entry.path().filename());
  fs::remove(folder / "2.vga");
  ASSERT_GE(folder.string().size(), 216u);
  const pid_t program = startWindowSpyingOnBoxes(folder, logs.path());
  EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(30)), 1);
  const std::string boxes = logs.read("boxes");
  const auto lines = test::linesOf(std::regex_replace(boxes, std::regex("\n"), "\r\n"));
  ASSERT_GT(lines.size(), 4u) << boxes;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::size_t characters = 0;
    for (const char byte : line) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    EXPECT_LE(characters, 64u);
  }
  EXPECT_EQ(boxes.find('\xFC'), std::string::npos);
  const auto withoutBreaks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
    return text;
  };
  std::string shown = folder.string();
  shown.replace(shown.find('\xFC'), 1, "\\xFC");
  EXPECT_NE(withoutBreaks(boxes).find(withoutBreaks("Die Datei „2.vga“ fehlt im Ordner „" + shown + "“;")),
            std::string::npos)
      << boxes;
}

// The command refuses a folder that is a file: the program shows the
// sentence in its box, in UTF-8 also where the environment names no locale.
TEST(MessageBoxes, TheCommandsRefusalAppearsInTheProgramsBox) {
  test::TempDir home, logs;
  home.write("datei", "");
  const pid_t command = startWithoutTerminal(
      {HOROSKOP_BUILD_LAUNCHER}, home.path(),
      std::vector<Setting>{{"HOME", home.path().string()},
                           {"HOROSKOP_DATA_DIR", (home / "datei").string()},
                           {"LANG", std::nullopt},
                           {"LC_ALL", std::nullopt},
                           {"LC_CTYPE", std::nullopt}} +
          spyingOnBoxesInto(logs / "boxes"),
      logs / "output");
  EXPECT_EQ(test::exitStatusWithin(command, std::chrono::seconds(30)), 1);
  const std::string sentence =
      "„" + (home / "datei").string() + "“ ist kein Ordner; das Horoskop braucht dort einen Ordner für seine Dateien.";
  EXPECT_EQ(logs.read("output"), "horoskop: " + sentence + "\n");
  EXPECT_EQ(unwrapped(logs.read("boxes")), "Horoskop [UTF-8]\n" + sentence + "\n");
}

// An X server of the test's own, on a display number it chooses itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    server_ = ::fork();
    if (server_ == 0) {
      ::close(ends[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(ends[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[1]);
    std::string number;
    pollfd watched{ends[0], POLLIN, 0};
    char c = 0;
    while (::poll(&watched, 1, 10000) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(ends[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }  // empty when the server did not start
  // The titles of the windows on it.
  std::vector<std::string> windowTitles() const {
    std::vector<std::string> titles;
    FILE* listing = ::popen(("xwininfo -display " + name_ + " -root -tree 2>/dev/null").c_str(), "r");
    if (!listing) return titles;
    char line[1024];
    const std::regex titled(R"re(^\s*0x[0-9a-f]+ "(.*)": )re");
    while (std::fgets(line, sizeof line, listing)) {
      std::cmatch match;
      if (std::regex_search(line, match, titled)) titles.push_back(match[1].str());
    }
    ::pclose(listing);
    return titles;
  }
  bool shows(const std::string& title) const {
    const auto titles = windowTitles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }

 private:
  pid_t server_ = -1;
  std::string name_;
};

// Whether SDL can show its box there: its X11 box needs the X server's
// standard fonts.
bool boxesShowOn(const VirtualDisplay& display) {
  test::TempDir logs;
  const pid_t probe = startWithoutTerminal({HOROSKOP_WINDOW_PROGRAM, "--message", "probe"}, logs.path(),
                                           {{"DISPLAY", display.name()}}, logs / "output");
  const bool shown = becomesTrueWithin(std::chrono::seconds(10), [&] { return display.shows("Horoskop"); });
  ::kill(probe, SIGTERM);
  test::exitStatusWithin(probe, std::chrono::seconds(10));
  return shown;
}

bool virtualDisplaysAvailable() {
  return std::system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null") == 0;
}

// While the box is up, SIGTERM and SIGINT end the program and the box with
// it; so does a SIGKILL, which the program cannot see coming.
TEST(MessageBoxes, TheBoxEndsWithItsProgram) {
  if (!virtualDisplaysAvailable()) GTEST_SKIP() << "no Xvfb and xwininfo here";
  const VirtualDisplay display;
  ASSERT_FALSE(display.name().empty());
  if (!boxesShowOn(display)) GTEST_SKIP() << "SDL shows no box on Xvfb here (are the X fonts installed?)";
  struct Case {
    int signal;
    int status;
  };
  for (const Case c : {Case{SIGTERM, 1}, Case{SIGINT, 1}, Case{SIGKILL, 128 + SIGKILL}}) {
    SCOPED_TRACE(strsignal(c.signal));
    test::TempDir folder, logs;
    withoutTheSignFile(folder);
    const pid_t program = startWithoutTerminal(
        {HOROSKOP_WINDOW_PROGRAM}, folder.path(),
        {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}},
        logs / "output");
    const std::string mark = folder.path().string();
    ASSERT_TRUE(becomesTrueWithin(std::chrono::seconds(30), [&] {
      return boxProcessRuns(mark) && display.shows("Horoskop");
    })) << logs.read("output");
    ::kill(program, c.signal);
    EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(10)), c.status);
    EXPECT_TRUE(becomesTrueWithin(std::chrono::seconds(10), [&] {
      return !boxProcessRuns(mark) && !display.shows("Horoskop");
    })) << "the box outlived its program";
  }
}

TEST(WindowProgram, TheTitleNamesTheProfile) {
  if (!virtualDisplaysAvailable()) GTEST_SKIP() << "no Xvfb and xwininfo here";
  const VirtualDisplay display;
  ASSERT_FALSE(display.name().empty());
  test::TempDir home, logs;
  const fs::path folder = home / "profiles/Anna";
  fs::create_directories(folder);
  fs::copy(test::fixturePath("basic"), folder, fs::copy_options::recursive);
  const pid_t program = startWithoutTerminal(
      {HOROSKOP_WINDOW_PROGRAM}, folder,
      {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}}, logs / "output");
  EXPECT_TRUE(becomesTrueWithin(std::chrono::seconds(30), [&] { return display.shows("Horoskop – Anna"); }))
      << "titles shown: " << ::testing::PrintToString(display.windowTitles());
  ::kill(program, SIGTERM);
  EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(10)), 130);
}

// SDL falls back to drivers that show nothing when no display opens; only
// SDL_VIDEODRIVER may choose them.
TEST(WindowProgram, ADisplayThatShowsNothingIsNoDisplay) {
  test::TempDir folder, runtime;
  folder.copyFixture("basic");
  int unused = 90;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
  struct Case {
    const char* what;
    std::vector<Setting> settings;
  };
  const Case kCases[] = {
      {"an X display nobody serves", {{"DISPLAY", ":" + std::to_string(unused)}, {"WAYLAND_DISPLAY", std::nullopt}}},
      {"a Wayland display nobody serves",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", runtime.path().string()}}},
      // The display library's own complaint, in English, stays out of the user's sight.
      {"a Wayland display without XDG_RUNTIME_DIR",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", std::nullopt}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir logs;
    const pid_t program = startWithoutTerminal(
        {HOROSKOP_WINDOW_PROGRAM}, folder.path(),
        c.settings + std::vector<Setting>{{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}},
        logs / "output");
    EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(20)), 3);
    EXPECT_NE(logs.read("output").find("Nur für VGA-Grafik-Karte"), std::string::npos) << logs.read("output");
    EXPECT_EQ(logs.read("output").find("XDG_RUNTIME_DIR"), std::string::npos) << logs.read("output");
  }

  // Asked for, the offscreen driver is taken: the program runs until it is ended.
  test::TempDir logs;
  const pid_t program =
      startWithoutTerminal({HOROSKOP_WINDOW_PROGRAM}, folder.path(),
                           {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, logs / "output");
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ::kill(program, SIGTERM);
  EXPECT_EQ(test::exitStatusWithin(program, std::chrono::seconds(10)), 130) << logs.read("output");
}

}  // namespace
}  // namespace horoskop
