/*
 * Runs the whole program in-process on a virtual host and checks the three ways it can end early:
 * no display, a break, and memory running out. Each test fills a temporary folder, calls
 * runProgram, then compares the exit status with what the host recorded and which files are left.
 * Whether temp.dat survives shows if the exit routine ran.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <new>

#include "hosts/virtual/virtual_host.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

TEST(ProgramTest, WithoutDisplayBeepsPrintsWaitsTakesTheExitRoutineAndEndsAsAFailure) {
  test::TempDir directory;
  directory.write("daten.vga", "A\r\nB\r\nC\r\nD\r\n");
  directory.write("temp.dat", "x");
  directory.write("DURCH.DAT", "x");
  VirtualHostOptions options;
  options.vgaPresent = false;
  VirtualHost host(options);

  EXPECT_EQ(runProgram(host, directory.path()), ExitStatus::NoDisplay);

  ASSERT_EQ(host.tones().size(), 1u);
  EXPECT_EQ(host.tones()[0].divisor, 1492);
  EXPECT_EQ(host.tones()[0].lengthUnits, 144u);
  EXPECT_EQ(host.consoleTranscript(), "Nur f\xC3\xBCr VGA-Grafik-Karte\n");
  EXPECT_EQ(host.clockTicks(), 8u + 55u);  // the beep's wait, then three seconds
  EXPECT_FALSE(std::filesystem::exists(directory / "temp.dat"));
  EXPECT_FALSE(std::filesystem::exists(directory / "DURCH.DAT"));
  // The exit routine clears its working files only; the personal data must come through byte for
  // byte.
  EXPECT_EQ(directory.read("daten.vga"), "A\r\nB\r\nC\r\nD\r\n");
  EXPECT_EQ(host.framesPresented(), 0);
}

TEST(ProgramTest, BreakEndsWithoutTheExitRoutine) {
  test::TempDir directory;
  directory.copyFixture("basic");
  directory.write("temp.dat", "x");
  VirtualHost host;
  host.typeScript("{BREAK}");
  EXPECT_EQ(runProgram(host, directory.path()), ExitStatus::Break);
  // The exit routine would have deleted this file, as the test above shows, so its presence proves
  // the routine was skipped.
  EXPECT_TRUE(std::filesystem::exists(directory / "temp.dat"));
  EXPECT_FALSE(host.graphicsOpen());
  EXPECT_EQ(host.consoleTranscript(), "");
}

// A host that runs out of memory once, at the first picture shown: wherever
// an allocation fails, the program ends with the report for error 7.
class HostOutOfMemory : public VirtualHost {
 public:
  using VirtualHost::VirtualHost;
  // Throws before anything is shown, and only once: failed_ is set first, so a picture presented
  // later goes through to the base class.
  void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) override {
    if (!failed_) {
      failed_ = true;
      throw std::bad_alloc();
    }
    VirtualHost::presentRows(raster, palette, firstRow, lastRow);
  }

 private:
  bool failed_ = false;
};

TEST(ProgramTest, RunningOutOfMemoryAnywhereIsTheReportForError7) {
  test::TempDir directory;
  directory.copyFixture("basic");
  HostOutOfMemory host;
  host.typeScript("xq");
  EXPECT_EQ(runProgram(host, directory.path()), ExitStatus::FatalError);
  // rfind with position 0 can match only at the start, so the report must be the first thing on
  // the console.
  EXPECT_EQ(host.consoleTranscript().rfind("Error 7 at pgm-ctr: ", 0), 0u) << host.consoleTranscript();
  EXPECT_FALSE(host.graphicsOpen());
}

}  // namespace
}  // namespace horoskop
