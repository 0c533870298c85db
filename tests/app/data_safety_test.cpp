// Whole runs of the program under real system faults: a directory search or
// a lookup that fails, a limit on file sizes, too little memory. Every fault
// is the fatal error report with exit status 1, and the stored entry survives
// it unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/posix/png_file.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

constexpr std::string_view kToday = "05.12.1994";  // the fixture holds Fische records for it
constexpr std::string_view kStoredEntry = "ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische\r\n";
// A complete new entry: were the first-run check to fail, these keys would replace the stored one.
constexpr std::string_view kNewEntryKeys = "bob\rx\r01.03.1970\rjxq";

using test::kAddressSanitizer;

struct DataRun {
  DataRun() { directory.copyFixture("basic"); }

  test::SimResult start(const std::vector<std::string>& under, std::string_view keys) const {
    std::vector<std::string> command = {"env", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    command.insert(command.end(), under.begin(), under.end());
    return test::runSimUnder(command, {"--dir", directory.path().string(), "--date", std::string(kToday), "--keys",
                                       std::string(keys), "--max-seconds", "60"});
  }

  bool has(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::symlink_status(directory / name));
  }
  // A file the program began to write and that never took its place.
  bool hasUnfinishedFile() const {
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
      if (entry.path().filename().string().starts_with(".")) return true;
    return false;
  }

  test::TempDir directory;
};

bool straceWorks() {
  return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;
}

void expectReport(const test::SimResult& result, int number) {
  EXPECT_EQ(result.exitStatus, 1) << result.output;
  EXPECT_NE(result.output.find("Error " + std::to_string(number) + " at pgm-ctr: "), std::string::npos)
      << result.output;
}

// The first-run check looks for "Daten.vga" while the file is "daten.vga": a
// search through the directory that, when it fails, must not pass for "no file".
TEST(DataSafety, FailedSearchForThePersonalDataStopsTheProgramAndKeepsTheEntry) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct FaultCase {
    const char* what;
    std::vector<std::string> strace;  // the fault, given the directory
    int number;
  };
  const auto cases = [](const std::string& directory) {
    return std::vector<FaultCase>{
        {"reading the directory fails", {"-e", "inject=getdents64:error=EIO:when=1"}, 57},
        {"listing the directory is refused", {"-P", directory, "-e", "inject=openat:error=EACCES"}, 75},
        {"looking up the name fails", {"-P", directory + "/Daten.vga", "-e", "inject=all:error=EIO"}, 57},
    };
  };
  constexpr std::size_t kCases = 3;
  for (std::size_t index = 0; index < kCases; ++index) {
    const DataRun run;
    const FaultCase c = cases(run.directory.path().string()).at(index);
    SCOPED_TRACE(c.what);
    std::vector<std::string> strace = {"strace", "-o", "/dev/null"};
    strace.insert(strace.end(), c.strace.begin(), c.strace.end());
    expectReport(run.start(strace, kNewEntryKeys), c.number);
    EXPECT_EQ(run.directory.read("daten.vga"), kStoredEntry);
    EXPECT_FALSE(run.hasUnfinishedFile());
  }
}

// Two first runs in one folder at once: the file left is exactly one of the
// two entries, and neither run fails.
TEST(DataSafety, TwoFirstRunsAtOnceLeaveOneWholeEntry) {
  const std::string kEntries[] = {"ANNABELLEXXXXXXXXXXXXXXXXXXXXXXXX\r\nMUSTERMANN\r\n15.03.1970\r\nFische\r\n",
                                  "BO\r\nX\r\n01.03.1990\r\nFische\r\n"};
  const DataRun run;
  const auto sim = [&](const char* keys) {
    return std::string(HOROSKOP_SIM) + " --dir " + run.directory.path().string() + " --date " +
           std::string(kToday) + " --keys '" + keys + "' >/dev/null 2>&1";
  };
  const std::string both = "(" + sim("Annabellexxxxxxxxxxxxxxxxxxxxxxxx\\rMustermann\\r15.03.1970\\rJ{WAIT 1}{BREAK}") +
                           "; echo $? >" + (run.directory / ".first").string() + ") & " +
                           sim("Bo\\rX\\r01.03.1990\\rJ{WAIT 1}{BREAK}") + "; echo $? >" +
                           (run.directory / ".second").string() + "; wait";
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    std::filesystem::remove(run.directory / "daten.vga");
    ASSERT_EQ(std::system(both.c_str()), 0);
    // Ctrl+Break ends a run after its entry is stored; a run that starts
    // after the other stored its entry shows the main screen and ends normally.
    for (const char* status : {".first", ".second"}) {
      const std::string text = run.directory.read(status);
      ASSERT_TRUE(text == "130\n" || text == "0\n") << "round " << round << ": " << status << " " << text;
    }
    const std::string left = run.directory.read("daten.vga");
    ASSERT_TRUE(left == kEntries[0] || left == kEntries[1]) << "round " << round << ": " << left;
    std::filesystem::remove(run.directory / ".first");
    std::filesystem::remove(run.directory / ".second");
    ASSERT_FALSE(run.hasUnfinishedFile()) << "round " << round;
  }
}

// The system calls of a traced run from the first that names the average
// file to the exit routine's first (which looks for "temp.dat"), each as its
// name and how many calls of that name the run had made up to it.
std::vector<std::pair<std::string, int>> averageFileSteps(const std::string& trace) {
  std::vector<std::pair<std::string, int>> steps;
  std::map<std::string, int> calls;
  std::istringstream lines(trace);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find('('));
    const int count = ++calls[name];
    inside = inside || line.find("durch.dat") != std::string::npos;
    if (!inside) continue;
    steps.emplace_back(name, count);
    if (line.find("temp.dat") != std::string::npos) break;
  }
  return steps;
}

// A kill at any step of writing the average file leaves the old one or the
// new one, never an empty or partial file.
TEST(DataSafety, AKillAtAnyStepOfTheAverageFileLeavesTheOldOrTheNewFile) {
  if (!straceWorks() || kAddressSanitizer) GTEST_SKIP() << "no tracer here, or a sanitizer's own calls in the count";
  // The fixture's average for the day, and an old file longer than that.
  const std::string kOld = " 120\r\n", kNew = " 47\r\n";
  std::vector<std::pair<std::string, int>> steps;
  {
    const DataRun traced;
    traced.directory.write("durch.dat", kOld);
    const auto trace = traced.directory / ".trace";
    ASSERT_EQ(traced.start({"strace", "-o", trace.string()}, "xq").exitStatus, 0);
    steps = averageFileSteps(traced.directory.read(".trace"));
  }
  ASSERT_GE(steps.size(), 4u) << "opening, writing, closing, and the exit routine's first call";
  for (const auto& [name, count] : steps) {
    SCOPED_TRACE(name + " " + std::to_string(count));
    const DataRun run;
    run.directory.write("durch.dat", kOld);
    run.start({"strace", "-o", "/dev/null", "-e", "inject=" + name + ":signal=SIGKILL:when=" + std::to_string(count)},
              "xq");
    const std::string left = run.directory.read("durch.dat");
    EXPECT_TRUE(left == kOld || left == kNew) << left;
    EXPECT_EQ(run.directory.read("daten.vga"), kStoredEntry);
  }
}

// Two windows in one folder end at the same moment: the other one deletes the
// average file between this one's look and its delete. The program ends as
// it would have; the file it found is gone, which is all the delete was for.
TEST(DataSafety, AnAverageFileDeletedFirstByAnotherWindowIsNoFault) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const DataRun run;
  const auto average = (run.directory / "durch.dat").string();
  const test::SimResult ended = run.start(
      {"strace", "-f", "-o", "/dev/null", "-P", average, "-e", "inject=unlink,unlinkat:error=ENOENT"}, "xq");
  EXPECT_EQ(ended.exitStatus, 0) << ended.output;
  EXPECT_EQ(run.directory.read("daten.vga"), kStoredEntry);
}

// With a limit on file sizes a write fails as on a full disk (error 61)
// instead of the signal ending the program, and no partial new personal data
// file is left behind.
TEST(DataSafety, FileSizeLimitIsAFullDisk) {
  {
    SCOPED_TRACE("first run: the personal data file");
    DataRun run;
    std::filesystem::remove(run.directory / "daten.vga");
    expectReport(run.start({"prlimit", "--fsize=10"}, kNewEntryKeys), 61);
    EXPECT_FALSE(run.has("daten.vga"));
    EXPECT_FALSE(run.hasUnfinishedFile());
  }
  {
    SCOPED_TRACE("the average file");
    DataRun run;
    expectReport(run.start({"prlimit", "--fsize=2"}, "xq"), 61);
    EXPECT_EQ(run.directory.read("daten.vga"), kStoredEntry);
    EXPECT_FALSE(run.hasUnfinishedFile());
  }
}

// A first name of megabytes under a limit on memory that lets it be read but
// not copied: the program ends with the report for error 7, not with an
// uncaught exception.
TEST(DataSafety, RunningOutOfMemoryIsError7) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator reports running out of memory itself";
  DataRun run;
  run.directory.write("daten.vga", std::string(16 << 20, 'A') + "\r\nMULLER\r\n15.03.1970\r\nFische\r\n");
  expectReport(run.start({"prlimit", "--as=40000000"}, "xq"), 7);
}

// The runner's screenshot is the last picture of the graphics screen, also
// when no wait showed it: here the date error's message, with the key typed
// ahead.
TEST(RunnerScreenshot, ShowsThePictureLeftWhenGraphicsEnds) {
  test::TempDir directory;
  directory.copyFixture("basic");
  const auto shot = directory / "shot.png";
  const test::SimResult result = test::runSim(
      {"--dir", directory.path().string(), "--date", "01.01.2041", "--keys", "x", "--screenshot", shot.string()});
  EXPECT_EQ(result.exitStatus, 0);
  Raster raster{};
  Palette palette{};
  ASSERT_TRUE(readIndexedPng(shot, raster, palette));
  EXPECT_EQ(test::textCellMismatch(raster, 28, 15, "Fehler: System-Datum falsch", 14), "");

  const test::SimResult unwritable = test::runSim(
      {"--dir", directory.path().string(), "--keys", "xq", "--screenshot", (directory / "no/such/dir.png").string()});
  EXPECT_NE(unwritable.exitStatus, 0) << "a screenshot that cannot be written";
}

}  // namespace
}  // namespace horoskop
