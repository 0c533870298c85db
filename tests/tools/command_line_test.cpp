// The command lines of horoskop, horoskop-sim and horoskop-data: help and
// version end well, a usage error is one line on standard error and status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace horoskop {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
  bool madeHome = false;  // something was set up in HOME
};

// Both strings go to the shell as they are, so quotes and $(...) in the arguments take effect.
// HOME names a folder that does not exist yet; if it is there afterwards, the command made it.
Outcome run(const std::string& command, const std::string& arguments) {
  test::TempDir capture;
  // A clean environment: the folder is where HOME says, never the tester's own.
  const std::string line = "env -i PATH=/usr/bin:/bin HOME=" + (capture / "home").string() + " " + command + " " +
                           arguments + " >" + (capture / "out").string() + " 2>" + (capture / "err").string();
  const int result = std::system(line.c_str());
  // -1 cannot be an exit status, so it marks a shell that did not end by exiting. The values must
  // follow the field order of Outcome.
  return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, capture.read("out"), capture.read("err"),
          std::filesystem::exists(capture / "home")};
}

struct Command {
  const char* name;
  const char* path;
  const char* helpStart;  // the help's first words
};

const Command kCommands[] = {
    {"horoskop", HOROSKOP_LAUNCHER, "Aufruf: horoskop [--profile NAME] [--text | --json]\n"},
    {"horoskop-sim", HOROSKOP_SIM, "Runs the horoscope on a virtual host"},
    {"horoskop-data", HOROSKOP_DATA_TOOL, "Makes and checks the data files"},
};

TEST(CommandLine, HelpAndVersionPrintAndEndWell) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    const Outcome help = run(command.path, "--help");
    EXPECT_EQ(help.status, 0);
    // Only the start of the help and its mention of --version are fixed, so its other lines can
    // change freely; the version line must match whole.
    EXPECT_TRUE(help.out.starts_with(command.helpStart)) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const Outcome version = run(command.path, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(command.name) + " " + HOROSKOP_VERSION + "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST(CommandLine, UsageErrorsAreOneLineAndStatusTwo) {
  struct Case {
    const char* path;
    // Shell text, not a list: --profile '' hands over an empty name, --profile alone none at all,
    // and the two get different messages.
    std::string arguments;
    std::string message;  // the line on standard error
  };
  // A message is the start of the expected line; where it is only the program's name, the wording
  // is left open. One case fixes which check comes first: a name with a dot in front and an escape
  // character is refused for the control character, not for the dot. 30.02.2026 has the right form
  // but is no day, 5.12.1994 is a day but lacks the leading zero, and both get the same message.
  const Case kCases[] = {
      {HOROSKOP_LAUNCHER, "--fenster",
       "horoskop: Die Option „--fenster“ gibt es nicht. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "heute",
       "horoskop: Das Argument „heute“ versteht horoskop nicht. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile",
       "horoskop: Nach --profile fehlt der Name der Person. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile ''",
       "horoskop: Der Profilname darf nicht leer sein. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile ../anna",
       "horoskop: Der Profilname „../anna“ geht nicht: Er darf weder mit einem Punkt beginnen noch einen Schrägstrich "
       "enthalten. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile=a/b",
       "horoskop: Der Profilname „a/b“ geht nicht: Er darf weder mit einem Punkt beginnen noch einen Schrägstrich "
       "enthalten. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_SIM, "--window", "horoskop-sim: The following argument was not expected: --window"},
      {HOROSKOP_SIM, "--date 30.02.2026", "horoskop-sim: --date wants a real date as DD.MM.YYYY, not 30.02.2026"},
      {HOROSKOP_SIM, "--date 5.12.1994", "horoskop-sim: --date wants a real date as DD.MM.YYYY, not 5.12.1994"},
      {HOROSKOP_SIM, "--keys '{NOKEY}'", "horoskop-sim: "},
      {HOROSKOP_LAUNCHER, "--profile \"$(printf 'a\\tb')\"",
       "horoskop: Der Profilname darf keine Steuerzeichen enthalten, etwa einen Tabulator oder Zeilenumbruch. Die "
       "Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile=\"$(printf '.\\033[2J')\"",
       "horoskop: Der Profilname darf keine Steuerzeichen enthalten, etwa einen Tabulator oder Zeilenumbruch. Die "
       "Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_SIM, "--max-seconds lots", "horoskop-sim: "},
      {HOROSKOP_SIM, "--max-seconds nan", "horoskop-sim: --max-seconds: Value nan not in range"},
      {HOROSKOP_SIM, "--max-seconds inf", "horoskop-sim: --max-seconds: Value inf not in range"},
      {HOROSKOP_SIM, "--max-seconds=-1", "horoskop-sim: --max-seconds: Value -1 not in range"},
      {HOROSKOP_DATA_TOOL, "", "horoskop-data: A subcommand is required"},
      {HOROSKOP_DATA_TOOL, "sign --out x",
       "horoskop-data: unknown subcommand \"sign\": signs, messages, picture, check or explain"},
      {HOROSKOP_DATA_TOOL, "signs --bis 01.01.2030", "horoskop-data: "},
      {HOROSKOP_DATA_TOOL, "signs --from 1.1.2026",
       "horoskop-data: --from: \"1.1.2026\" is not a day in the form DD.MM.YYYY"},
      {HOROSKOP_DATA_TOOL, "picture a.vga b.vga",
       "horoskop-data: picture: one of the two files must be a .png, the other not"},
      {HOROSKOP_DATA_TOOL, "explain 05.12.1994 Wasser",
       "horoskop-data: \"Wasser\" is no sign: give 1-12 or a name such as Fische"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.arguments);
    const Outcome usage = run(c.path, c.arguments);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    // A usage error must be found before anything is set up in HOME.
    EXPECT_FALSE(usage.madeHome);
    // Both endings accepted below include the newline, so a count of one means a single complete
    // line with nothing before or after it.
    EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << usage.err;
    EXPECT_TRUE(usage.err.starts_with(c.message)) << usage.err;
    EXPECT_TRUE(usage.err.ends_with("--help lists the options)\n") || usage.err.ends_with("„horoskop --help“.\n"))
        << usage.err;
  }
}

// An output that cannot be written whole (a full device, a limit on file
// sizes) fails the run with a line that names it; a device stays a device.
TEST(CommandLine, AnOutputThatCannotBeWrittenFailsTheRun) {
  test::TempDir work;
  work.copyFixture("basic");
  // The picture command wants exactly one of its two files to be a .png, so the device needs a
  // name with that ending.
  std::filesystem::create_symlink("/dev/full", work / "full.png");
  const std::string dateError =
      std::string(HOROSKOP_SIM) + " --dir " + work.path().string() + " --date 01.01.2041 --keys x";
  struct Case {
    std::string command;
    int status;
    std::string message;  // what standard error holds
  };
  // Failing to write is status 4 in the simulator and 1 in the data tool, both distinct from 2 for
  // usage errors.
  const Case kCases[] = {
      {dateError + " --tones /dev/full", 4, "horoskop-sim: cannot write /dev/full\n"},
      {dateError + " --wav /dev/full", 4, "horoskop-sim: cannot write /dev/full\n"},
      {dateError + " --screenshot /dev/full", 4, "horoskop-sim: cannot write /dev/full\n"},
      // The limit cuts the line on standard error too.
      {"prlimit --fsize=20 " + dateError + " --tones " + (work / "tones.log").string(), 4, "horoskop-sim: cannot"},
      {std::string(HOROSKOP_DATA_TOOL) + " explain 05.12.1994 Fische --dir " + work.path().string() + " >/dev/full", 1,
       "horoskop-data: cannot write the standard output\n"},
      {std::string(HOROSKOP_DATA_TOOL) + " messages --from 01.01.2026 --days 3 --out /dev/full", 1,
       "horoskop-data: /dev/full: cannot be written (No space left on device)\n"},
      {std::string(HOROSKOP_DATA_TOOL) + " picture " + (work / "herz.vga").string() + " " +
           (work / "full.png").string(),
       1, "horoskop-data: " + (work / "full.png").string() + ": cannot be written (No space left on device)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    // The shell is called directly because run() appends its own redirection of standard output,
    // which would override a case's >/dev/full. 2> empties the file first, so each case reads only
    // its own message.
    const std::string line = c.command + " 2>" + (work / "err").string();
    const int result = std::system(line.c_str());
    // Writing past the file size limit raises SIGXFSZ, which ends a process by default; status 4
    // means that the simulator reached its own error exit.
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
    // Compared whole, unlike the usage errors. Under the limit of 20 bytes just "horoskop-sim:
    // cannot" gets through, which is exactly 20 characters.
    EXPECT_EQ(work.read("err"), c.message);
    // A program that deletes its failed output, or renames a finished file onto the target, could
    // remove the device if it has the rights.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
  // Up to 20 bytes fit under the limit before writing fails, so a cut-off file could be left
  // behind; a regular file has to go, while the device stays.
  EXPECT_FALSE(std::filesystem::exists(work / "tones.log")) << "no partial file";
}

}  // namespace
}  // namespace horoskop
