// The check of a data directory: each kind of fault named with its file, line
// and column; files of any content read to their end without a crash or a
// hang; the bundled data without a fault.
#include "data/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/civil_date.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

const char* const kPictureNames[] = {"herz.vga",   "beruf.vga", "frei.vga",  "haus.vga",  "schiff.vga",
                                     "schule.vga", "kkk.vga",   "recht.vga", "geld.vga",  "klee.vga"};

// A directory that holds every file the program reads, each without a fault.
void writeSoundDirectory(const test::TempDir& directory) {
  directory.copyFixture("basic");
  const std::string record =
      "01.12.1994        10    20      30      40     50      60     70     80     90    100\r\n";
  for (int sign = 1; sign <= 12; ++sign) directory.write(std::to_string(sign) + ".vga", record);
  directory.write("water.vga", "01.12.1994 Advent\r\n");
}

struct Expected {
  const char* file;
  long line;
  long column;
  const char* words;  // part of the sentence
};

void expectFaults(const std::vector<Fault>& faults, const std::vector<Expected>& expected) {
  ASSERT_EQ(faults.size(), expected.size()) << [&] {
    std::string all;
    for (const Fault& fault : faults) all += describeFault("", fault) + "\n";
    return all;
  }();
  for (std::size_t i = 0; i < faults.size(); ++i) {
    SCOPED_TRACE(describeFault("", faults[i]));
    EXPECT_EQ(faults[i].file, expected[i].file);
    EXPECT_EQ(faults[i].line, expected[i].line);
    EXPECT_EQ(faults[i].column, expected[i].column);
    EXPECT_NE(faults[i].message.find(expected[i].words), std::string::npos) << expected[i].words;
  }
}

TEST(DataCheck, ASoundDirectoryHasNoFault) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  EXPECT_TRUE(checkDataDirectory(directory.path()).empty());
}

TEST(DataCheck, NamesEachFaultWithFileLineAndColumn) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  directory.write("daten.vga", "ANNA\r\nM\x9aLLER\r\n15.03.1970\r\n");
  std::filesystem::remove(directory / "1.vga");
  directory.write("2.vga",
                  "01.12.1994         7    18      29      40     51      62     73     84     95    106\r\n"
                  "2.12.1994         14    25      36      47     58      69     80     91    102    113\r\n"
                  "03.12.1994        21   abc      43      54     65      76     87     98    109      0\r\n"
                  "05.12.1994        57    45       3       2      1       0     61     62    123    120\r\n"
                  "06.12.1994        42    53\r\n"
                  "03.12.1994        21    32      43      54     65      76     87     98    109      0\r\n"
                  "\r\n"
                  "10.12.1994        70    81      92     103    114       5     16     27     38     49\r\n");
  directory.write("water.vga", "01.12.1994 Advent\r\nKein Datum hier.\r\n" + std::string(146, '-') +
                                   "01.12.1994\r\n31.02.1994 gibt es nicht\r\n");
  directory.write("herz.vga", "3 2\r\n1 2\r\n3\r\n");
  directory.write("beruf.vga", "2 1\r\n16 -1\r\n");
  std::filesystem::remove(directory / "frei.vga");
  directory.write("haus.vga", "");
  expectFaults(checkDataDirectory(directory.path()),
               {
                   {"daten.vga", 4, 0, "error 62"},
                   {"1.vga", 0, 0, "missing"},
                   {"2.vga", 2, 1, "not a day in the form DD.MM.YYYY"},
                   {"2.vga", 3, 24, "BERUF value (columns 24-26) holds no number"},
                   {"2.vga", 5, 32, "SPORT value (columns 32-34) is missing"},
                   {"2.vga", 5, 40, "HAUS"},
                   {"2.vga", 5, 47, "FREIZ."},
                   {"2.vga", 5, 55, "LERNEN"},
                   {"2.vga", 5, 62, "GESUND"},
                   {"2.vga", 5, 69, "RECHT"},
                   {"2.vga", 5, 76, "GELD"},
                   {"2.vga", 5, 83, "GLUECK"},
                   {"2.vga", 7, 1, "the line is empty"},
                   {"2.vga", 7, 18, "LIEBE"},
                   {"2.vga", 7, 24, "BERUF"},
                   {"2.vga", 7, 32, "SPORT"},
                   {"2.vga", 7, 40, "HAUS"},
                   {"2.vga", 7, 47, "FREIZ."},
                   {"2.vga", 7, 55, "LERNEN"},
                   {"2.vga", 7, 62, "GESUND"},
                   {"2.vga", 7, 69, "RECHT"},
                   {"2.vga", 7, 76, "GELD"},
                   {"2.vga", 7, 83, "GLUECK"},
                   {"2.vga", 3, 1, "no record for 02.12.1994"},
                   {"2.vga", 6, 1, "a second record for 03.12.1994 (the first is on line 3)"},
                   {"2.vga", 4, 1, "no record for 04.12.1994"},
                   {"2.vga", 8, 1, "no records for the 3 days from 07.12.1994 to 09.12.1994"},
                   {"water.vga", 2, 1, "names no day"},
                   {"water.vga", 3, 1, "names no day"},
                   {"water.vga", 4, 1, "names no day"},
                   {"herz.vga", 3, 2, "ends after 3 of the 6 colours"},
                   {"beruf.vga", 2, 1, "colour 16 lies outside 0-15"},
                   {"beruf.vga", 2, 4, "colour -1 lies outside 0-15"},
                   {"frei.vga", 0, 0, "missing"},
                   {"haus.vga", 1, 1, "holds no numbers"},
               });
}

// The bar macro is built from the value text as the bar chart builds it; a
// text that is a number for the sum may still stop the macro.
TEST(DataCheck, ValueFieldsThatStopTheBarChart) {
  const std::string record = "01.12.1994        10    20      30      40     50      60     70     80     90    100";
  struct Case {
    const char* field;  // the GELD value, columns 76-78
    const char* words;  // empty: no fault
  };
  const Case kCases[] = {
      {"1.5", "\"1.5\"; the program stops with error 5 when it draws its bar"},
      {"&H1", "\"&H1\"; the program stops with error 5 when it draws its bar"},
      {".5.", "\".5.\"; the program stops with error 5 when it draws its bar"},
      {"NaN", "holds no number: \"NaN\"; the program stops with error 5 when it draws its bar"},
      {"abc", "holds no number: \"abc\"; the program stops with error 5"},
      {"   ", "holds no number: \"   \"; the program counts it as 0"},  // a bar of length 1
      {"-5 ", ""},
      {"1E2", ""},  // E2 is a stroke of its own in the macro
      {" 45", ""},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.field);
    test::TempDir directory;
    writeSoundDirectory(directory);
    std::string line = record;
    line.replace(75, 3, test.field);
    directory.write("2.vga", line + "\r\n");
    if (*test.words == '\0')
      expectFaults(checkDataDirectory(directory.path()), {});
    else
      expectFaults(checkDataDirectory(directory.path()), {{"2.vga", 1, 76, test.words}});
  }
  // A second record for the day is never drawn: only its being unread is a fault.
  test::TempDir directory;
  writeSoundDirectory(directory);
  std::string second = record;
  second.replace(75, 3, "1.5");
  directory.write("2.vga", record + "\r\n" + second + "\r\n");
  expectFaults(checkDataDirectory(directory.path()), {{"2.vga", 2, 1, "a second record for 01.12.1994"}});
}

// Entries in the way of what the program writes and deletes, in any letter case.
TEST(DataCheck, EntriesThatStopTheWritesAndDeletes) {
  struct Case {
    const char* directoryName;
    std::vector<Expected> faults;
  };
  // The average file is written on every main screen, and deleted at exit
  // also after a date error, which writes none.
  const Expected kAverageFileStops = {"durch.dat", 0, 0,
                                      "is a directory, so the program cannot write the average file and stops with "
                                      "error 75 on every main screen"};
  const Expected kAverageFileStaysAtExit = {"durch.dat", 0, 0, "the exit routine does not delete; the program stops "
                                                               "there with error 53"};
  const Case kCases[] = {
      {"durch.dat", {kAverageFileStops, kAverageFileStaysAtExit}},
      {"DURCH.DAT", {kAverageFileStops, kAverageFileStaysAtExit}},
      {"temp.dat",
       {{"temp.dat", 0, 0,
         "is a directory, which the exit routine does not delete; the program stops there with error 53"}}},
      {"Temp.Dat", {{"temp.dat", 0, 0, "error 53"}}},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.directoryName);
    test::TempDir directory;
    writeSoundDirectory(directory);
    std::filesystem::create_directory(directory / test.directoryName);
    expectFaults(checkDataDirectory(directory.path()), test.faults);
  }
  // Plain files of those names are what the program writes and deletes anyway.
  test::TempDir directory;
  writeSoundDirectory(directory);
  directory.write("durch.dat", " 57\r\n");
  directory.write("TEMP.DAT", "");
  EXPECT_TRUE(checkDataDirectory(directory.path()).empty());
}

// The temporary files of writes that were killed are named; a living
// writer's, and a name that only looks alike, are not.
TEST(DataCheck, NamesWhatKilledWritesLeft) {
  const std::string kGone = "2147483646";  // above every system's highest process number
  test::TempDir directory;
  writeSoundDirectory(directory);
  directory.write(".water.vga." + kGone + ".0.tmp", "half");
  std::filesystem::create_directory(directory / (".sternzeichen." + kGone + ".3.tmp"));
  directory.write(".daten.vga." + std::to_string(::getpid()) + ".0.tmp", "being written");
  directory.write(".notizen.tmp", "");
  const char* const kWords =
      "is left by a write that was killed (its process is gone); the program and the tool remove it";
  const std::string set = ".sternzeichen." + kGone + ".3.tmp", messages = ".water.vga." + kGone + ".0.tmp";
  expectFaults(checkDataDirectory(directory.path()), {{set.c_str(), 0, 0, kWords}, {messages.c_str(), 0, 0, kWords}});
}

// A folder that takes no new files stops the average file, and without
// personal data also the first run's entry; in a folder shared by all users
// (the installed data) those files are each user's own, and no concern.
TEST(DataCheck, AFolderThatTakesNoNewFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  struct Case {
    const char* what;
    DataFolder folder;
    std::vector<Expected> faults;
  };
  const Case kCases[] = {
      {"a user's own folder", DataFolder::Own,
       {{"durch.dat", 0, 0, "stops with error 75 on every main screen"},
        {"daten.vga", 0, 0, "error 75 when it stores the personal data of a first run"}}},
      {"a shared folder", DataFolder::Shared, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir directory;
    writeSoundDirectory(directory);
    std::filesystem::remove(directory / "daten.vga");
    std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const auto faults = checkDataDirectory(directory.path(), c.folder);
    std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    expectFaults(faults, c.faults);
  }
}

// What is there is checked in a shared folder too; a directory in the average
// file's place is no fault there.
TEST(DataCheck, ASharedFolderHasTheFilesThatAreReadChecked) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  std::filesystem::remove(directory / "herz.vga");
  std::filesystem::create_directory(directory / "herz.vga");
  std::filesystem::create_directory(directory / "durch.dat");
  expectFaults(checkDataDirectory(directory.path(), DataFolder::Shared), {{"herz.vga", 0, 0, "cannot be opened"}});
}

TEST(DataCheck, MessageFileOverTwoThousandLines) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  std::string lines;
  for (int i = 0; i < 2001; ++i) lines += "01.12.1994 Advent\r\n";
  directory.write("water.vga", lines);
  expectFaults(checkDataDirectory(directory.path()), {{"water.vga", 2001, 1, "error 9"}});
}

TEST(DataCheck, AMissingDirectoryIsOneFault) {
  const auto faults = checkDataDirectory("/nonexistent/horoskop-data");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(describeFault("/nonexistent/horoskop-data", faults[0]), "/nonexistent/horoskop-data: is not a directory");
}

// Files of any content are read to their end: the check reports and goes on.
TEST(DataCheck, ReadsAnyContentWithoutCrashOrHang) {
  const std::string kContents[] = {
      "1E18 0\r\n",           // a width of 10^18 and no rows: nothing to read
      "1E18 1 3 4\r\n",       // 10^18 columns of one row: the file ends first
      "1E9999 1E9999 1\r\n",  // numbers too large for a double
      "&HFFFFFFFF &B1 7",     // other bases
      "5 5\x1a 1 2 3",        // Ctrl-Z ends the data
      std::string(300, '9'),  // one item longer than the 255 bytes read of it
      std::string("\r\n\r\n\n\n,,,\"\"\t\t"),
  };
  std::mt19937 random(7);
  std::vector<std::string> contents(std::begin(kContents), std::end(kContents));
  for (int i = 0; i < 20; ++i) {
    std::string bytes(static_cast<std::size_t>(random() % 4000), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 256);
    contents.push_back(bytes);
  }
  for (std::size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    test::TempDir directory;
    for (int sign = 1; sign <= 12; ++sign) directory.write(std::to_string(sign) + ".vga", contents[i]);
    directory.write("water.vga", contents[i]);
    directory.write("daten.vga", contents[i]);
    for (const char* name : kPictureNames) directory.write(name, contents[i]);
    const auto faults = checkDataDirectory(directory.path());
    EXPECT_FALSE(faults.empty());
  }
  test::TempDir directory;  // names that are directories
  writeSoundDirectory(directory);
  std::filesystem::remove(directory / "herz.vga");
  std::filesystem::create_directory(directory / "herz.vga");
  expectFaults(checkDataDirectory(directory.path()), {{"herz.vga", 0, 0, "cannot be opened"}});
}

std::string runTool(const std::string& arguments, int& status, const std::string& under = "") {
  test::TempDir output;
  const std::string command =
      under + HOROSKOP_DATA_TOOL + " " + arguments + " >" + (output / "out").string() + " 2>&1";
  const int result = std::system(command.c_str());
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output.read("out");
}

TEST(DataCheck, CommandPrintsFaultsAndFailsOnlyWhenThereAreSome) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  int status = -1;
  EXPECT_EQ(runTool("check " + directory.path().string(), status), "");
  EXPECT_EQ(status, 0);
  directory.write("water.vga", "Kein Datum\r\n");
  EXPECT_EQ(runTool("check " + directory.path().string(), status),
            (directory / "water.vga").string() +
                ":1:1: the line names no day (no date DD.MM.YYYY within its first 155 characters), so it is never "
                "shown\n");
  EXPECT_EQ(status, 1);
}

// A pipe whose writer stays silent, a device, and a file too large for the
// check's memory: each is a report, and the check ends.
TEST(DataCheck, PipesDevicesAndHugeFilesAreReportsNotHangs) {
  test::TempDir directory;
  writeSoundDirectory(directory);
  std::filesystem::remove(directory / "herz.vga");
  ASSERT_EQ(::mkfifo((directory / "herz.vga").c_str(), 0600), 0);
  const int silentWriter = ::open((directory / "herz.vga").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(silentWriter, 0);
  std::filesystem::remove(directory / "7.vga");
  std::filesystem::create_symlink("/dev/zero", directory / "7.vga");
  const bool huge = !test::kAddressSanitizer;  // its allocator reports running out of memory itself
  if (huge) {
    std::filesystem::resize_file(directory / "klee.vga", 300 << 20);  // zero bytes, read whole by the check
  }
  int status = -1;
  const std::string out = runTool("check " + directory.path().string(), status,
                                  huge ? "timeout 60 prlimit --as=200000000 " : "timeout 60 ");
  ::close(silentWriter);
  EXPECT_EQ(status, 1);
  std::string expected =
      (directory / "7.vga").string() + ": is a device or socket, not a file: the program reads what arrives there and "
                                      "waits while nothing does, so the check does not read it\n" +
      (directory / "herz.vga").string() + ": is a pipe, not a file: the program reads what arrives there and waits "
                                         "while nothing does, so the check does not read it\n";
  if (huge)
    expected += (directory / "klee.vga").string() +
                ": is far larger than any data file the program or the tool writes; the program stops with error 7 "
                "when it opens it\n";
  EXPECT_EQ(out, expected);
}

TEST(DataCheck, BundledDataHasNoFault) {
  const std::filesystem::path bundled = HOROSKOP_BUNDLED_DATA;
  int status = -1;
  EXPECT_EQ(runTool("check " + bundled.string(), status), "");
  EXPECT_EQ(status, 0);
  // The sign data files cover 01.01.1994 to 31.12.2040.
  std::ifstream signs(bundled / "1.vga", std::ios::binary);
  std::string first, last, line;
  std::getline(signs, first);
  while (std::getline(signs, line)) last = line;
  EXPECT_EQ(first.substr(0, 10), "01.01.1994");
  EXPECT_EQ(last.substr(0, 10), "31.12.2040");
}

}  // namespace
}  // namespace horoskop::data
