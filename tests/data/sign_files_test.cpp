// The generated sign data files: the record layout, line by line, and the
// same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/sign_values.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

using test::linesOf;

// Runs the sign file writer on temporary directories, directly through writeSignFiles for layout
// and repeatability, and through the command line tool for failures, where strace or prlimit makes
// its system calls fail. The layout test takes its columns from kValueColumns, which count from 1,
// while string indexes count from 0. The failure tests fill a directory with twelve old files,
// take a snapshot with contentsOf, run the tool and compare the snapshots afterwards.
bool inValueField(std::size_t index) {
  for (int column : kValueColumns)
    if (index + 1 >= static_cast<std::size_t>(column) && index + 1 <= static_cast<std::size_t>(column) + 2) return true;
  return false;
}

TEST(SignFiles, OneRecordADayInTheRecordLayout) {
  test::TempDir directory;
  // Both ends of the range are written, so first + 40 gives 41 records, from 20.12.2026 to
  // 29.01.2027, across a month and a year end.
  const DayNumber first = dayNumber({2026, 12, 20});
  writeSignFiles(directory.path(), first, first + 40);
  for (int sign = 1; sign <= kSigns; ++sign) {
    const std::string name = std::to_string(sign) + ".vga";
    SCOPED_TRACE(name);
    const auto lines = linesOf(directory.read(name));
    ASSERT_EQ(lines.size(), 41u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      SCOPED_TRACE(line);
      // The length must be settled before the column checks, which index into the line and cut
      // fields from it.
      ASSERT_EQ(line.size(), kRecordLength);
      ASSERT_EQ(line.substr(0, 10), formatDate(first + static_cast<long>(i)));
      // The date takes indexes 0 to 9, so the check for blanks starts at 10.
      for (std::size_t at = 10; at < line.size(); ++at)
        if (!inValueField(at)) {
          ASSERT_EQ(line[at], ' ') << "column " << at + 1;
        }
      for (int column : kValueColumns) {
        const std::string field = line.substr(static_cast<std::size_t>(column - 1), 3);
        ASSERT_NE(field[2], ' ') << "right-aligned at column " << column;
        const int value = std::stoi(field);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kFullScaleValue);
        // Rebuilding the field from its number rejects other spellings of the same value: 7 must
        // stand as two spaces and a 7, so "007" passes std::stoi but fails here. Three characters
        // hold at most 999, so the padding count cannot go below zero.
        ASSERT_EQ(field, std::string(3 - std::to_string(value).size(), ' ') + std::to_string(value));
      }
    }
  }
}

TEST(SignFiles, EveryRunWritesTheSameBytes) {
  test::TempDir first, second;
  writeSignFiles(first.path(), dayNumber({1994, 1, 1}), dayNumber({1994, 3, 1}));
  writeSignFiles(second.path(), dayNumber({1994, 1, 1}), dayNumber({1994, 3, 1}));
  for (int sign = 1; sign <= kSigns; ++sign) {
    const std::string name = std::to_string(sign) + ".vga";
    EXPECT_EQ(first.read(name), second.read(name)) << name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(first.path()), std::filesystem::directory_iterator()),
            kSigns) << "no temporary file left";
}

TEST(SignFiles, ARangeCutFromALongerOneHasTheSameRecords) {
  test::TempDir whole, part;
  writeSignFiles(whole.path(), dayNumber({2030, 1, 1}), dayNumber({2030, 1, 31}));
  writeSignFiles(part.path(), dayNumber({2030, 1, 11}), dayNumber({2030, 1, 12}));
  const auto wholeLines = linesOf(whole.read("5.vga"));
  const auto partLines = linesOf(part.read("5.vga"));
  ASSERT_EQ(partLines.size(), 2u);
  // The part starts on 11 January, which is index 10 in a file that starts on 1 January; a record
  // must depend on its date and not on its place in the range.
  EXPECT_EQ(partLines[0], wholeLines[10]);
  EXPECT_EQ(partLines[1], wholeLines[11]);
}

// Keyed by file name, so comparing two of these maps finds a stray or lost file as well as changed
// bytes.
std::map<std::string, std::string> contentsOf(const test::TempDir& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    contents[entry.path().filename().string()] = directory.read(entry.path().filename().string());
  return contents;
}

// A write that fails part of the way through the twelve files leaves the old
// set whole, and nothing else behind: none of the new files takes its place
// before all are complete.
TEST(SignFiles, AFailedWriteLeavesTheOldSetWhole) {
  const bool strace = std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;
  for (const bool diskFull : {true, false}) {
    SCOPED_TRACE(diskFull ? "the disk fills at the fifth file" : "a limit on file sizes");
    // Only the full disk case needs strace; the size limit case runs regardless.
    if (diskFull && (!strace || test::kAddressSanitizer)) continue;
    test::TempDir directory;
    // Each file is written beside its place in one write; from the fifth on they fail.
    const std::string under =
        diskFull ? "strace -o /dev/null -e inject=write:error=ENOSPC:when=5+" : "prlimit --fsize=100";
    for (int sign = 1; sign <= kSigns; ++sign) directory.write(std::to_string(sign) + ".vga", "old\r\n");
    const auto before = contentsOf(directory);
    // AddressSanitizer by default exits with 1 on an error, the very status expected below;
    // abort_on_error ends the tool with a signal instead. Leak detection is off because it does
    // not work under ptrace, which strace uses. Ten records exceed 100 bytes by their dates and
    // line ends alone, so prlimit stops the first file.
    const std::string command = "env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + under + " " +
                                HOROSKOP_DATA_TOOL + " signs --from 01.01.2026 --to 10.01.2026 --out " +
                                directory.path().string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A tool killed by SIGXFSZ, the default result of passing the size limit, would not give
    // status 1, so the failure has to be handled and reported.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(contentsOf(directory), before);
  }
}

// The twelve files take their places one by one; when one of those renames
// fails, the ones placed before go back and the old set is whole again. When
// even that fails, the tool says which files are new.
TEST(SignFiles, AFailedRenameLeavesTheOldSetWhole) {
  if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    std::string inject;
    std::string says;
  };
  std::vector<Case> cases;
  // "when=6" fails the sixth rename alone, so the later ones that put the first five files back
  // succeed.
  for (int rename = 1; rename <= kSigns; ++rename)
    cases.push_back({"when=" + std::to_string(rename), "are the old ones still"});
  // With the plus sign every rename from the sixth on fails, those for going back included, so
  // 1.vga to 5.vga stay new.
  cases.push_back({"when=6+", "is mixed now: 1.vga, 2.vga, 3.vga, 4.vga, 5.vga new, the others old; run the command "
                              "again once the fault is mended to write the whole set"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inject);
    // The error output goes to a directory of its own, since a file beside the sign files would
    // upset the comparison.
    test::TempDir directory, capture;
    for (int sign = 1; sign <= kSigns; ++sign) directory.write(std::to_string(sign) + ".vga", "old\r\n");
    const auto before = contentsOf(directory);
    const std::string command =
        "env ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e inject=rename,renameat2:error=EIO:" + c.inject + " " +
        HOROSKOP_DATA_TOOL + " signs --from 01.01.2026 --to 10.01.2026 --out " + directory.path().string() +
        " >/dev/null 2>" + (capture / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    const std::string err = capture.read("err");
    EXPECT_NE(err.find("cannot be written (Input/output error); "), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    if (c.says.starts_with("are the old")) {
      EXPECT_EQ(contentsOf(directory), before);
    } else {
      const auto after = contentsOf(directory);
      EXPECT_EQ(after.size(), before.size()) << "no temporary file left";
      // Old bytes are expected exactly when sign > 5: for 5.vga both sides are false, for 6.vga
      // both are true.
      for (int sign = 1; sign <= kSigns; ++sign)
        EXPECT_EQ(after.at(std::to_string(sign) + ".vga") == "old\r\n", sign > 5) << sign;
    }
  }
}

}  // namespace
}  // namespace horoskop::data
