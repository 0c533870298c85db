// The start command's preparation of the per-user data directory: bundled
// files are linked in, newer ones replace older copies, the personal data file
// stays as it is, and the daily messages are renewed when they hold no line
// for today, in a file of the user's own; so are the sign data files when
// they come to their end.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "data/civil_date.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(HOROSKOP_FIXTURES).parent_path().parent_path() / "scripts" / "prepare-data-dir";

// `today` empty: the system's date; `settings` go in the environment.
int prepare(const test::TempDir& bundled, const fs::path& target, const std::string& today = "",
            const std::string& settings = "") {
  const std::string command = "env " + settings + " " + kScript.string() + " " + bundled.path().string() + " " +
                              target.string() + " " + HOROSKOP_DATA_TOOL + " " + today + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return formatDate(CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

void age(const fs::path& file, int hours) {
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(hours));
}

TEST(PrepareDataDir, BringsNewerFilesKeepsThePersonalDataAndRenewsTheMessages) {
  test::TempDir bundled, user;
  bundled.write("1.vga", "bundled 1\r\n");
  bundled.write("herz.vga", "bundled herz\r\n");
  bundled.write("beruf.vga", "bundled beruf\r\n");
  bundled.write("daten.vga", "BUNDLED\r\n");
  bundled.write("water.vga", "01.01.2000 old\r\n");
  user.write("daten.vga", "ANNA\r\nM\x9aLLER\r\n15.03.1970\r\nFische\r\n");
  user.write("herz.vga", "old herz\r\n");
  age(user / "herz.vga", 48);
  user.write("beruf.vga", "edited beruf\r\n");  // newer than the bundled one
  age(bundled / "beruf.vga", 48);

  ASSERT_EQ(prepare(bundled, user.path()), 0);
  EXPECT_EQ(user.read("1.vga"), "bundled 1\r\n");
  EXPECT_EQ(user.read("herz.vga"), "bundled herz\r\n");
  for (const char* linked : {"1.vga", "herz.vga"}) {
    SCOPED_TRACE(linked);
    EXPECT_TRUE(fs::is_symlink(user / linked));
    EXPECT_TRUE(fs::equivalent(user / linked, bundled / linked));
  }
  EXPECT_EQ(user.read("beruf.vga"), "edited beruf\r\n");
  EXPECT_FALSE(fs::is_symlink(user / "beruf.vga"));
  EXPECT_EQ(user.read("daten.vga"), "ANNA\r\nM\x9aLLER\r\n15.03.1970\r\nFische\r\n");
  const std::string messages = user.read("water.vga");
  EXPECT_EQ(messages.substr(0, 10), today());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 92);
  // The renewed messages are the user's own file; the bundled one is as it was.
  EXPECT_FALSE(fs::is_symlink(user / "water.vga"));
  EXPECT_EQ(bundled.read("water.vga"), "01.01.2000 old\r\n");

  // A second start finds today's line and leaves the file alone.
  const auto written = fs::last_write_time(user / "water.vga");
  ASSERT_EQ(prepare(bundled, user.path()), 0);
  EXPECT_EQ(fs::last_write_time(user / "water.vga"), written);
  EXPECT_EQ(user.read("water.vga"), messages);
}

TEST(PrepareDataDir, MakesTheDirectoryOnTheFirstStart) {
  test::TempDir bundled, home;
  bundled.write("2.vga", "bundled 2\r\n");
  bundled.write("daten.vga", "BUNDLED\r\n");
  const fs::path target = home / "share" / "horoskop";
  ASSERT_EQ(prepare(bundled, target), 0);
  EXPECT_TRUE(fs::exists(target / "2.vga"));
  EXPECT_TRUE(fs::exists(target / "water.vga"));
  EXPECT_FALSE(fs::exists(target / "daten.vga"));
}

TEST(PrepareDataDir, CopiesOfAnEarlierSetUpBecomeLinks) {
  test::TempDir bundled, user;
  bundled.write("3.vga", "bundled 3\r\n");
  bundled.write("water.vga", today() + " heute\r\n");
  fs::copy_file(bundled / "3.vga", user / "3.vga");
  fs::last_write_time(user / "3.vga", fs::last_write_time(bundled / "3.vga") + std::chrono::hours(1));
  fs::create_symlink("/nowhere/3.vga", user / "water.vga");  // left by a removed installation

  ASSERT_EQ(prepare(bundled, user.path()), 0);
  for (const char* linked : {"3.vga", "water.vga"}) {
    SCOPED_TRACE(linked);
    EXPECT_TRUE(fs::is_symlink(user / linked));
    EXPECT_TRUE(fs::equivalent(user / linked, bundled / linked));
  }
}

TEST(PrepareDataDir, RefusesTheBundledFolderUnderEverySpellingAndLeavesItAsItWas) {
  test::TempDir root;
  const fs::path bundled = root / "data";
  fs::create_directories(bundled);
  fs::create_directories(root / "other");
  fs::create_directory_symlink(bundled, root / "link");
  const std::vector<std::pair<std::string, std::string>> kFiles = {
      {"1.vga", "bundled 1\r\n"}, {"herz.vga", "bundled herz\r\n"}, {"water.vga", "01.01.2000 old\r\n"}};
  for (const auto& [name, bytes] : kFiles) std::ofstream(bundled / name, std::ios::binary) << bytes;
  const std::string kSpellings[] = {
      bundled.string(),
      bundled.string() + "/",
      bundled.string() + "/.",
      root.path().string() + "/./data/",
      (root / "link").string(),
      (root / "link").string() + "/",
      root.path().string() + "/other/../data",
      root.path().string() + "/link/../data",
  };
  for (const std::string& spelling : kSpellings) {
    SCOPED_TRACE(spelling);
    test::TempDir capture;
    const std::string command = kScript.string() + " " + bundled.string() + " " + spelling + " " +
                                HOROSKOP_DATA_TOOL + " >/dev/null 2>" + (capture / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
    EXPECT_EQ(capture.read("err"), "horoskop: „" + spelling +
                                       "“ ist der Ordner mit den mitgelieferten Daten selbst; dort wird nichts "
                                       "eingerichtet.\n");
    for (const auto& [name, bytes] : kFiles) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(fs::is_symlink(bundled / name));
      std::ifstream in(bundled / name, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
  }
}

std::string firstLineOf(const std::string& bytes) { return bytes.substr(0, bytes.find("\r\n")); }
std::string lastLineOf(const std::string& bytes) {
  const auto lines = test::linesOf(bytes);
  return lines.empty() ? "" : lines.back();
}

// Within a year of the sign data files' last day (or after it), the user gets
// files of their own from a year ago to fifteen years ahead, the same records
// as the bundled ones where both have the day. A day before the data, or a
// file without a record at its start or end, keeps the program's date error.
// No date depends on the local day's midnight, which a clock change may skip.
TEST(PrepareDataDir, RenewsTheSignFilesNearTheirEndAndOnlyThen) {
  const std::string bundledFirst = "01.01.1994 bundled\r\n";
  const std::string bundledLast = "31.12.2040 bundled\r\n";
  struct Case {
    std::string today;
    std::string broken;       // the bytes of 7.vga, when it is broken
    std::string first, last;  // of the user's own files; empty when the bundled ones stay
    std::string zone = "UTC0";
  };
  const Case kCases[] = {
      {"15.06.2040", "", "15.06.2039", "15.06.2055"},
      // Chile's clocks go from 23:59:59 on 1 September 2040 to 01:00.
      {"02.09.2040", "", "02.09.2039", "02.09.2055", "America/Santiago"},
      {"01.03.2043", "", "01.03.2042", "01.03.2058"},
      {"30.12.2039", "", "", ""},  // a year and a day before the end
      {"15.06.2030", "", "", ""},
      {"31.12.1993", "", "", ""},
      {"15.06.2040", "01.01.1994 bundled\r\nkaputt\r\n", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.today + " " + c.zone + (c.broken.empty() ? "" : ", a broken 7.vga"));
    test::TempDir bundled, user;
    bundled.write("water.vga", c.today + " heute\r\n");  // no new messages needed
    for (int sign = 1; sign <= 12; ++sign)
      bundled.write(std::to_string(sign) + ".vga",
                    sign == 7 && !c.broken.empty() ? c.broken : bundledFirst + bundledLast);
    ASSERT_EQ(prepare(bundled, user.path(), c.today, "TZ=" + c.zone), 0);
    for (int sign = 1; sign <= 12; ++sign) {
      const std::string name = std::to_string(sign) + ".vga";
      SCOPED_TRACE(name);
      EXPECT_EQ(fs::equivalent(user / name, bundled / name), c.first.empty());
      if (c.first.empty()) continue;
      const std::string own = user.read(name);
      EXPECT_EQ(firstLineOf(own).substr(0, 10), c.first);
      EXPECT_EQ(lastLineOf(own).substr(0, 10), c.last);
      EXPECT_EQ(bundled.read(name), bundledFirst + bundledLast);
    }
  }

  // The renewed records are those the tool writes for the bundled data.
  test::TempDir bundled, user;
  bundled.write("water.vga", "15.06.2040 heute\r\n16.06.2040 morgen\r\n");
  for (int sign = 1; sign <= 12; ++sign) bundled.write(std::to_string(sign) + ".vga", bundledFirst + bundledLast);
  ASSERT_EQ(prepare(bundled, user.path(), "15.06.2040"), 0);
  const auto own = test::linesOf(user.read("3.vga"));
  const auto real = test::linesOf([] {
    std::ifstream in(fs::path(HOROSKOP_BUNDLED_DATA) / "3.vga", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }());
  ASSERT_FALSE(real.empty());
  const auto inOwn = std::find_if(
      own.begin(), own.end(), [&](const std::string& line) { return line.substr(0, 10) == real.back().substr(0, 10); });
  ASSERT_NE(inOwn, own.end());
  EXPECT_EQ(*inOwn, real.back());

  // A second start finds the user's files far from their end and keeps them.
  const auto written = fs::last_write_time(user / "3.vga");
  ASSERT_EQ(prepare(bundled, user.path(), "16.06.2040"), 0);
  EXPECT_EQ(fs::last_write_time(user / "3.vga"), written);
}

// A double click on the icon, or two terminals: two preparations of the same
// new folder at once both succeed, without a word, and set it up whole.
TEST(PrepareDataDir, TwoAtOnceInANewFolderBothSetItUp) {
  constexpr int kPairs = 10;
  test::TempDir home;
  std::string all;
  for (int pair = 0; pair < kPairs; ++pair)
    for (const char* start : {"a", "b"}) {
      const std::string name = std::to_string(pair) + start;
      all += "{ " + kScript.string() + " " + HOROSKOP_BUNDLED_DATA + " " + (home / std::to_string(pair)).string() +
             " 2>" + (home / ("err" + name)).string() + "; echo $? >" + (home / ("status" + name)).string() + "; } & ";
    }
  ASSERT_EQ(std::system(("sh -c '" + all + "wait'").c_str()), 0);
  for (int pair = 0; pair < kPairs; ++pair) {
    for (const char* start : {"a", "b"}) {
      const std::string name = std::to_string(pair) + start;
      SCOPED_TRACE(name);
      EXPECT_EQ(home.read("status" + name), "0\n");
      EXPECT_EQ(home.read("err" + name), "");
    }
    for (const char* linked : {"1.vga", "12.vga", "herz.vga"}) {
      SCOPED_TRACE(linked);
      EXPECT_TRUE(fs::equivalent(home / std::to_string(pair) / linked, fs::path(HOROSKOP_BUNDLED_DATA) / linked));
    }
  }
}

// The first and last date of each sign data file the program would open.
std::vector<std::pair<std::string, std::string>> signRanges(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> ranges;
  for (int sign = 1; sign <= 12; ++sign) {
    std::ifstream in(folder / (std::to_string(sign) + ".vga"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ranges.emplace_back(firstLineOf(bytes).substr(0, 10), lastLineOf(bytes).substr(0, 10));
  }
  return ranges;
}

// What an interrupted write leaves: temporary names, and sets beside the one in use.
std::vector<std::string> leftOver(const fs::path& folder) {
  std::vector<std::string> left;
  int sets = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) left.push_back(name);
    if (name.starts_with("sternzeichen.") && ++sets > 1) left.push_back(name);
  }
  return left;
}

// A folder from before the sets: twelve files of the user's own from an
// earlier renewal (or written there with the tool) become the set in use as
// they are; a mix left by a renewal that was cut short (some files new, the
// others links to the bundled ones) is no set, and the next start makes the
// twelve one set again.
TEST(PrepareDataDir, TheFilesOfAnOlderFolderBecomeOneSet) {
  const std::string bundledLines = "01.01.1994 bundled\r\n31.12.2040 bundled\r\n";
  const std::string ownLines = "01.01.2030 own\r\n31.12.2045 own\r\n";
  struct Case {
    std::string what;
    int ownFiles;  // signs 1 to this are plain files of the user's own, the rest links to the bundled ones
    std::string today;
    std::pair<std::string, std::string> range;  // of every file afterwards
    bool setUpBefore = false;  // the folder had its set already (the files written there by hand with the tool)
  };
  const Case kCases[] = {
      {"twelve own files", 12, "15.06.2035", {"01.01.2030", "31.12.2045"}},
      {"four own files, eight links, near the bundled end", 4, "15.06.2040", {"15.06.2039", "15.06.2055"}},
      {"four own files, eight links, far from the bundled end", 4, "15.06.2030", {"01.01.1994", "31.12.2040"}},
      {"twelve own files in a folder with a set", 12, "15.06.2035", {"01.01.2030", "31.12.2045"}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir bundled, user;
    bundled.write("water.vga", c.today + " heute\r\n");
    for (int sign = 1; sign <= 12; ++sign) bundled.write(std::to_string(sign) + ".vga", bundledLines);
    if (c.setUpBefore) {
      ASSERT_EQ(prepare(bundled, user.path(), "15.06.2030"), 0);
    }
    for (int sign = 1; sign <= 12; ++sign) {
      const std::string name = std::to_string(sign) + ".vga";
      fs::remove(user / name);
      if (sign <= c.ownFiles)
        user.write(name, ownLines);
      else
        fs::create_symlink(bundled / name, user / name);
    }
    ASSERT_EQ(prepare(bundled, user.path(), c.today), 0);
    for (const auto& range : signRanges(user.path())) EXPECT_EQ(range, c.range);
    for (int sign = 1; sign <= 12; ++sign) EXPECT_EQ(fs::read_symlink(user / (std::to_string(sign) + ".vga")),
                                                     "sternzeichen/" + std::to_string(sign) + ".vga");
    EXPECT_EQ(leftOver(user.path()), std::vector<std::string>{});
    EXPECT_EQ(bundled.read("1.vga"), bundledLines);
  }
}

// The twelve files change as one set: interrupted at any point of a renewal
// (Ctrl+C or a kill while the new set is written, any of its processes killed
// at a rename), the program finds the old set or the new one, whole; the
// next start leaves no temporary file or spare set behind. (The renewal
// itself is tested above.)
struct Interruption {
  std::string what;
  int rename;  // each process is killed at its rename of this count; 0: the whole start, while it writes
};

void checkInterruptedRenewal(const Interruption& interruption) {
  SCOPED_TRACE(interruption.what);
  const std::string bundledLines = "01.01.1994 bundled\r\n31.12.2040 bundled\r\n";
  const std::pair<std::string, std::string> kOld{"01.01.1994", "31.12.2040"}, kNew{"15.06.2039", "15.06.2055"};
  test::TempDir bundled, user;
  bundled.write("water.vga", "15.06.2040 heute\r\n");
  for (int sign = 1; sign <= 12; ++sign) bundled.write(std::to_string(sign) + ".vga", bundledLines);
  ASSERT_EQ(prepare(bundled, user.path(), "15.06.2030"), 0);  // the bundled set, far from its end
  if (interruption.rename == 0) {
    const std::string command = "exec " + kScript.string() + " " + bundled.path().string() + " " +
                                user.path().string() + " " + HOROSKOP_DATA_TOOL + " 15.06.2040 >/dev/null 2>&1";
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t started = 0;
    ASSERT_EQ(posix_spawn(&started, "/bin/sh", nullptr, &attributes, const_cast<char**>(arguments), environ), 0);
    posix_spawnattr_destroy(&attributes);
    // Killed, with everything it started, once the new set is on its way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(user.path()))
        if (entry.path().filename().string().ends_with(".tmp") && fs::is_directory(entry.path()) &&
            std::distance(fs::directory_iterator(entry.path()), fs::directory_iterator()) >= 3)
          writing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(-started, SIGKILL);
    int status = 0;
    ::waitpid(started, &status, 0);
    EXPECT_TRUE(writing);
  } else {
    prepare(bundled, user.path(), "15.06.2040",
            "strace -f -o /dev/null -e trace=rename,renameat,renameat2 "
            "-e inject=rename,renameat,renameat2:signal=KILL:when=" +
                std::to_string(interruption.rename) + " ");
  }
  const auto ranges = signRanges(user.path());
  const auto set = ranges.front();
  EXPECT_TRUE(set == kOld || set == kNew) << set.first << " to " << set.second;
  for (const auto& range : ranges) EXPECT_EQ(range, set);

  // A start on a day that needs no renewal only clears up.
  ASSERT_EQ(prepare(bundled, user.path(), "15.06.2030"), 0);
  for (const auto& range : signRanges(user.path())) EXPECT_EQ(range, set);
  EXPECT_EQ(leftOver(user.path()), std::vector<std::string>{});
  EXPECT_EQ(bundled.read("1.vga"), bundledLines);
}

TEST(PrepareDataDir, ASignSetStaysWholeWhenTheStartIsKilledWhileItWrites) {
  checkInterruptedRenewal({"the whole start, while the new set is written", 0});
}

TEST(PrepareDataDir, ASignSetStaysWholeWhenAProcessIsKilledAtARename) {
  const Interruption kCases[] = {{"each process at its first rename", 1},
                                 {"each process at its fifth rename", 5},
                                 {"each process at its twelfth rename", 12}};
  for (const Interruption& interruption : kCases) checkInterruptedRenewal(interruption);
}

}  // namespace
}  // namespace horoskop::data
