// The command lines of horoskop, horoskop-sim and horoskop-data: help and
// version end well, a usage error is one line on standard error and status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "support/test_support.h"

namespace horoskop {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
  bool madeHome = false;  // something was set up in HOME
};

Outcome run(const std::string& command, const std::string& arguments) {
  test::TempDir capture;
  // A clean environment: the folder is where HOME says, never the tester's own.
  const std::string line = "env -i PATH=/usr/bin:/bin HOME=" + (capture / "home").string() + " " + command + " " +
                           arguments + " >" + (capture / "out").string() + " 2>" + (capture / "err").string();
  const int result = std::system(line.c_str());
  return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, capture.read("out"), capture.read("err"),
          std::filesystem::exists(capture / "home")};
}

struct Command {
  const char* name;
  const char* path;
  const char* helpStart;  // the help's first words
};

const Command kCommands[] = {
    {"horoskop", HOROSKOP_LAUNCHER, "Aufruf: horoskop [--profile NAME]\n"},
    {"horoskop-sim", HOROSKOP_SIM, "Runs the horoscope on a virtual host"},
    {"horoskop-data", HOROSKOP_DATA_TOOL, "Makes and checks the data files"},
};

TEST(CommandLine, HelpAndVersionPrintAndEndWell) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    const Outcome help = run(command.path, "--help");
    EXPECT_EQ(help.status, 0);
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
    std::string arguments;
    std::string message;  // the line on standard error
  };
  const Case kCases[] = {
      {HOROSKOP_LAUNCHER, "--fenster", "horoskop: Die Option „--fenster“ gibt es nicht. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "heute", "horoskop: Das Argument „heute“ versteht horoskop nicht. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile", "horoskop: Nach --profile fehlt der Name der Person. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile ''", "horoskop: Der Profilname darf nicht leer sein. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile ../anna",
       "horoskop: Der Profilname „../anna“ geht nicht: Er darf weder mit einem Punkt beginnen noch einen Schrägstrich "
       "enthalten. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_LAUNCHER, "--profile=a/b",
       "horoskop: Der Profilname „a/b“ geht nicht: Er darf weder mit einem Punkt beginnen noch einen Schrägstrich "
       "enthalten. Die Hilfe zeigt „horoskop --help“."},
      {HOROSKOP_SIM, "--window", "horoskop-sim: The following argument was not expected: --window"},
      {HOROSKOP_SIM, "--date 30.02.2026", "horoskop-sim: --date wants a real date as DD.MM.YYYY, not 30.02.2026"},
      {HOROSKOP_SIM, "--keys '{NOKEY}'", "horoskop-sim: "},
      {HOROSKOP_SIM, "--max-seconds lots", "horoskop-sim: "},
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
    EXPECT_FALSE(usage.madeHome);
    EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << usage.err;
    EXPECT_TRUE(usage.err.starts_with(c.message)) << usage.err;
    EXPECT_TRUE(usage.err.ends_with("--help lists the options)\n") || usage.err.ends_with("„horoskop --help“.\n"))
        << usage.err;
  }
}

}  // namespace
}  // namespace horoskop
