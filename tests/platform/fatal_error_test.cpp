// The fatal run-time error as the whole program reports it: back on the text
// console, one line "Error N at pgm-ctr: L", and a failure exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace horoskop {
namespace {

using test::runSim;
using test::TempDir;

// The location number of the report line for `number`, or "" without one.
std::string reportedLocation(const std::string& output, int number) {
  const std::regex report("(^|\n)Error " + std::to_string(number) + " at pgm-ctr: ([0-9]+)(\r?\n|$)");
  std::smatch match;
  return std::regex_search(output, match, report) ? match[2].str() : "";
}

std::string fixtureFile(const std::string& name) {
  std::ifstream in(test::fixturePath("basic") / name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// "temp.dat" exists, so the exit routine deletes it; but it is a directory, and
// there is no file of that name to delete.
TEST(FatalErrorReport, NothingToDeleteEndsWithError53) {
  std::string firstLocation;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    dir.copyFixture("basic");
    std::filesystem::create_directory(dir / "temp.dat");
    const auto result = runSim({"--dir", dir.path().string(), "--date", "05.12.1994", "--keys", "xx"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::string location = reportedLocation(result.output, 53);
    ASSERT_FALSE(location.empty()) << result.output;
    if (run == 1) firstLocation = location;
    EXPECT_EQ(location, firstLocation) << "the location number is stable";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "temp.dat"));
    EXPECT_EQ(dir.read("daten.vga"), fixtureFile("daten.vga"));
  }
}

}  // namespace
}  // namespace horoskop
