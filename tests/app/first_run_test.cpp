// Whole runs of the program through the headless runner: the first run without
// personal data, the restart after the final key "L", and a damaged data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hosts/posix/png_file.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

using test::textCellMismatch;

constexpr std::uint16_t kBeepDivisor = 1492;
constexpr std::string_view kToday = "05.12.1994";  // the fixture holds Fische records for it

// A copy of the basic fixture, optionally without its personal data file.
enum class PersonalFile { Present, Absent };

struct SimRun {
  explicit SimRun(PersonalFile personalFile) {
    directory.copyFixture("basic");
    if (personalFile == PersonalFile::Absent) std::filesystem::remove(directory / "daten.vga");
  }

  test::SimResult start(std::string_view keys) const {
    return test::runSim({"--dir", directory.path().string(), "--date", std::string(kToday), "--time",
                         "12:00:00", "--country", "49", "--keys", std::string(keys), "--max-seconds", "60",
                         "--tones", (directory / "tones.log").string(), "--screenshot",
                         (directory / "screen.png").string()});
  }

  int beeps() const {
    std::istringstream log(directory.read("tones.log"));
    double seconds = 0;
    int divisor = 0, units = 0, count = 0;
    while (log >> seconds >> divisor >> units) count += divisor == kBeepDivisor && units == 144;
    return count;
  }

  bool screenshot(Raster& raster, Palette& palette) const {
    return readIndexedPng(directory / "screen.png", raster, palette);
  }

  test::TempDir directory;
};

struct FirstRunCase {
  std::string_view keys;
  std::string_view bytes;
  int beeps;
};

TEST(FirstRun, WritesTheConfirmedEntriesToThePersonalDataFile) {
  constexpr FirstRunCase kCases[] = {
      {"anna\rmüller\r15.03.1970\rj", "ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische\r\n", 0},
      // An empty first name beeps and the form asks again from the header.
      {"\ranna\rmüller\r15.03.1970\rj", "ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische\r\n", 1},
      // "n" at the confirmation asks all three questions again.
      {"anna\rmüller\r15.03.1970\rnbob\rx\r01.03.1970\rj", "BOB\r\nX\r\n01.03.1970\r\nFische\r\n", 0},
      // A date in no range leaves the sign empty on a first run.
      {"anna\rmüller\r5.3.1970\rj", "ANNA\r\nM\x9ALLER\r\n5.3.1970\r\n\r\n", 0},
  };
  for (const FirstRunCase& entry : kCases) {
    SCOPED_TRACE(entry.keys);
    SimRun run(PersonalFile::Absent);
    run.start(entry.keys);
    EXPECT_EQ(run.directory.read("daten.vga"), entry.bytes);
    EXPECT_EQ(run.beeps(), entry.beeps);
  }
}

TEST(FirstRun, ShowsTheFramedFormWhileWaitingForTheConfirmation) {
  SimRun run(PersonalFile::Absent);
  run.start("anna\rmüller\r15.03.1970\r");
  EXPECT_FALSE(std::filesystem::exists(run.directory / "daten.vga"));
  Raster raster{};
  Palette palette{};
  ASSERT_TRUE(run.screenshot(raster, palette));
  EXPECT_EQ(palette[0], 16);
  EXPECT_EQ(textCellMismatch(raster, 7, 45, "[Einmalige Eingabe]", 7), "");
  EXPECT_EQ(textCellMismatch(raster, 19, 6, "Sind alle Angaben korrekt? (J/N)     > \xDB", 7), "");
  // Behind the texts, each band's outer ring is colour 12 on top and left, the next ring colour 4.
  const auto pixel = [&](int x, int y) { return raster[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  for (int top : {4, 134, 182, 230, 280}) {
    SCOPED_TRACE(testing::Message() << "band at y " << top);
    EXPECT_EQ(pixel(320, top), 12);
    EXPECT_EQ(pixel(320, top + 1), 4);
    EXPECT_EQ(pixel(4, top + 10), 12);
    EXPECT_EQ(pixel(5, top + 10), 4);
  }
}

TEST(Restart, FinalKeyLDeletesTheFileAndShowsTheFormAgain) {
  SimRun run(PersonalFile::Present);
  run.start("xL");  // one key ends the ticker, the next is the final key
  EXPECT_FALSE(std::filesystem::exists(run.directory / "daten.vga"));
  Raster raster{};
  Palette palette{};
  ASSERT_TRUE(run.screenshot(raster, palette));
  EXPECT_EQ(textCellMismatch(raster, 7, 45, "[Einmalige Eingabe]", 7), "");
  EXPECT_EQ(textCellMismatch(raster, 10, 6, "Bitte geben Sie Ihren Vornamen ein >   ", 7), "");
}

TEST(Restart, ADateInNoRangeKeepsThePreviousSign) {
  SimRun run(PersonalFile::Present);
  run.start("xLbob\rx\r5.3.1970\rj");
  EXPECT_EQ(run.directory.read("daten.vga"), "BOB\r\nX\r\n5.3.1970\r\nFische\r\n");
}

std::map<std::string, std::string> directoryContents(const test::TempDir& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    const std::string name = entry.path().filename().string();
    contents[name] = directory.read(name);
  }
  return contents;
}

TEST(DamagedPersonalData, FewerThanFourLinesEndWithError62) {
  SimRun run(PersonalFile::Present);
  run.directory.write("daten.vga", "ANNA\r\nM\x9ALLER\r\n15.03.1970\r\n");
  const auto before = directoryContents(run.directory);
  const test::SimResult result = run.start("xq");
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.output.find("Error 62 at pgm-ctr: "), std::string::npos) << result.output;
  auto after = directoryContents(run.directory);
  after.erase("tones.log");
  after.erase("screen.png");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace horoskop
