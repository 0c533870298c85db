// The horoskop-data command line: each subcommand's result, exit status and
// the plain message with which it refuses what it cannot do.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

#include "support/test_support.h"

namespace horoskop::data {
namespace {

// The status stays at -1 when the tool didn't end by itself, a value no exit status can take, as
// those run from 0 to 255.
struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Runs the tool through the shell, which splits the arguments at blanks, so each path put into
// them must be free of blanks and shell characters. The output goes to a folder of this run's own,
// apart from the folder under test, so that tests may check what that one holds.
ToolRun runTool(const std::string& arguments) {
  test::TempDir capture;
  // The order of the redirections counts: 2>&1 sends the errors to wherever standard output goes
  // at that point, which must already be the file.
  const std::string command =
      std::string(HOROSKOP_DATA_TOOL) + " " + arguments + " >" + (capture / "out").string() + " 2>&1";
  const int result = std::system(command.c_str());
  // The capture folder lives until the function returns, so the output has to be read into the
  // result here.
  return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, capture.read("out")};
}

TEST(DataTool, GeneratorsRefuseRangesTheyCannotMake) {
  test::TempDir directory;
  struct Case {
    std::string arguments;
    const char* message;
  };
  // The last case begins inside the range and leaves it: 100 days from 01.12.2099 end 99 days
  // later, after 31 days of December, 31 of January and 28 of February, on 10.03.2100.
  const Case kCases[] = {
      {"signs --from 01.01.1899 --to 31.12.1900 --out " + directory.path().string(),
       "horoskop-data: the day 01.01.1899 lies outside the supported range 01.01.1900 to 31.12.2099\n"},
      {"signs --from 02.01.2026 --to 01.01.2026 --out " + directory.path().string(),
       "horoskop-data: the range ends (01.01.2026) before it begins (02.01.2026)\n"},
      {"messages --days 2001 --out " + (directory / "water.vga").string(),
       "horoskop-data: the message file holds 1 to 2000 days, not 2001\n"},
      {"messages --from 01.12.2099 --days 100 --out " + (directory / "water.vga").string(),
       "horoskop-data: the day 10.03.2100 lies outside the supported range 01.01.1900 to 31.12.2099\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, 1);
    // Compares the whole output, so a second message or a stray warning fails the test as well.
    EXPECT_EQ(run.output, c.message);
  }
  // All the cases share one folder, so a file left by any refused run, even a temporary one, shows
  // here.
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

// The installed data are read-only for a user: checked as a shared folder, the
// files each user's program writes are left out, in a German sentence that says
// so, and the data pass; checked as a user's own folder, they cannot be written.
TEST(DataTool, CheckOfASharedReadOnlyFolder) {
  test::TempDir directory;
  // Links stand in for copies; the folder that holds them can then lose its write permission
  // without touching the bundled data.
  for (const auto& file : std::filesystem::directory_iterator(HOROSKOP_BUNDLED_DATA))
    std::filesystem::create_symlink(file.path(), directory / file.path().filename());
  // Without write permission on the folder no new file can be created in it, while the linked
  // files stay readable.
  std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const ToolRun shared = runTool("check --shared " + directory.path().string());
  const ToolRun own = runTool("check " + directory.path().string());
  // Given back before anything is checked, as entries can't be removed from a folder without it
  // and the temporary folder has to be cleared away.
  std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(shared.status, 0);
  EXPECT_EQ(shared.output, "Gemeinsamer Datenordner " + directory.path().string() +
                               ": Die persönlichen Dateien (daten.vga, durch.dat und die Arbeitsdateien) legt das "
                               "Horoskop im eigenen Ordner jedes Benutzers an; hier werden sie nicht geprüft.\n");
  // The superuser isn't held back by permission bits, so for root the second check could write and
  // would prove nothing.
  if (::geteuid() != 0) {
    EXPECT_EQ(own.status, 1);
    EXPECT_NE(own.output.find("durch.dat: the program cannot write the average file and stops with error 75"),
              std::string::npos)
        << own.output;
  }
}

TEST(DataTool, MessagesForAChosenWindow) {
  test::TempDir directory;
  // Three days from 30.12. cross the year's end, so the last line must carry the new year and its
  // holiday.
  const ToolRun run = runTool("messages --from 30.12.2030 --days 3 --out " + (directory / "water.vga").string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string bytes = directory.read("water.vga");
  EXPECT_EQ(bytes.substr(0, 11), "30.12.2030 ");
  // The line break in front of the date shows that it begins a line and isn't just mentioned in
  // one.
  EXPECT_NE(bytes.find("\r\n01.01.2031 Feiertag: Neujahr."), std::string::npos) << bytes;
}

TEST(DataTool, PictureGoesToPngAndBack) {
  test::TempDir directory;
  directory.write("herz.vga", "3 2\r\n1 2\r\n3 4\r\n5 6\r\n");
  EXPECT_EQ(runTool("picture " + (directory / "herz.vga").string() + " " + (directory / "herz.png").string()).status,
            0);
  const ToolRun back =
      runTool("picture " + (directory / "herz.png").string() + " " + (directory / "copy.vga").string());
  EXPECT_EQ(back.status, 0) << back.output;
  EXPECT_EQ(directory.read("copy.vga"), "3 2\r\n1 2\r\n3 4\r\n5 6\r\n");
  // Both names end in .vga, so there is nothing to convert. That counts as a wrong command line
  // with status 2, whereas a file that can't be read gives 1.
  const ToolRun same = runTool("picture " + (directory / "herz.vga").string() + " " + (directory / "x.vga").string());
  EXPECT_EQ(same.status, 2);  // a usage error
  directory.write("short.vga", "3 2 1");
  const ToolRun shortFile =
      runTool("picture " + (directory / "short.vga").string() + " " + (directory / "s.png").string());
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_NE(shortFile.output.find("error 62"), std::string::npos) << shortFile.output;
}

TEST(DataTool, ExplainShowsTheDayOrSaysWhyNot) {
  const std::string fixture = test::fixturePath("basic").string();
  const ToolRun found = runTool("explain 05.12.1994 Fische --dir " + fixture);
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.output.find("Average 47 (sum 474), success 38 %"), std::string::npos) << found.output;
  // The sign is given by number here and by name above; both 2 and Fische lead to 2.vga.
  const ToolRun missing = runTool("explain 11.12.1994 2 --dir " + fixture);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("holds no record for 11.12.1994: the program shows the date error"), std::string::npos)
      << missing.output;
  EXPECT_EQ(runTool("explain 05.12.1994 Wasser --dir " + fixture).status, 2);  // a usage error
}

// A run that was killed left temporary files beside its output; the next
// run of either generator removes those whose process is gone, and leaves a
// living writer's alone.
TEST(DataTool, GeneratorsRemoveWhatAKilledRunLeft) {
  const std::string kGone = "2147483646";  // above every system's highest process number
  // The test's own process outlives each run of the tool, so a file with its number belongs to a
  // living writer.
  const std::string kAlive = std::to_string(::getpid());
  // {dir} is filled in for each run, since each command gets a fresh folder. One command names a
  // file as its output and the other a folder.
  const std::string kCommands[] = {"messages --from 30.12.2030 --days 3 --refresh --out {dir}/water.vga",
                                   "signs --from 01.01.2030 --to 02.01.2030 --out {dir}"};
  for (const std::string& command : kCommands) {
    SCOPED_TRACE(command);
    test::TempDir directory;
    // The names are made of a dot, the output's name, a process number, a counter and .tmp. Each
    // generator has to clear the other's leftovers too, as both commands meet the same set.
    directory.write(".water.vga." + kGone + ".0.tmp", "half");
    directory.write(".3.vga." + kGone + ".11.tmp", "half");
    // This leftover is a folder with a file in it, so removing it takes more than deleting a
    // single file.
    std::filesystem::create_directory(directory / (".sternzeichen." + kGone + ".0.tmp"));
    directory.write(".sternzeichen." + kGone + ".0.tmp/1.vga", "half");
    directory.write(".7.vga." + kAlive + ".0.tmp", "being written");
    directory.write(".notizen.tmp", "not a temporary name of ours");
    const std::string arguments = std::regex_replace(command, std::regex("\\{dir\\}"), directory.path().string());
    ASSERT_EQ(runTool(arguments).status, 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
      if (entry.path().filename().string().starts_with(".")) left.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".7.vga." + kAlive + ".0.tmp", ".notizen.tmp"}));
  }
}

// A pipe or device where a sign data file goes is someone else's: the set is
// not written, and it stays as it is.
TEST(DataTool, SignsReplaceNoPipeOrDevice) {
  test::TempDir directory;
  ASSERT_EQ(::mkfifo((directory / "5.vga").c_str(), 0600), 0);
  const ToolRun run = runTool("signs --from 01.01.2030 --to 02.01.2030 --out " + directory.path().string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("5.vga: is a pipe, socket or device, not a sign data file; nothing was written"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(std::filesystem::is_fifo(directory / "5.vga"));
  // 1.vga comes before the pipe in number, so its absence shows that the set was refused as a
  // whole and not abandoned halfway.
  EXPECT_FALSE(std::filesystem::exists(directory / "1.vga"));
}

}  // namespace
}  // namespace horoskop::data
