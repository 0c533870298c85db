/*
 * Checks how names, birth date and sign travel between the program state and the four CRLF lines
 * of "daten.vga". Tests that touch the file build a session of their own: a temporary folder
 * filled from the fixture, a virtual host and a program on top of them. They change the folder or
 * the state, call the write, read or delete function with the program's file access, then compare
 * the bytes on disk, the directory entries and the state. Failures are observed as numbers through
 * fatalErrorNumber, where 0 means that none occurred.
 */
#include "person/personal_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

TEST(UpperCase, MapsExactlyTheLettersOfTheTable) {
  struct CaseCase {
    std::string_view from;
    std::string_view to;
  };
  // Letters outside ASCII are single code page bytes, so 0x84 must become 0x8E. The literals
  // around 0xE1 are split because a hex escape takes in all hex digits that follow: "\xE1e" would
  // be read as one escape.
  constexpr CaseCase kMapped[] = {
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"\x84\x94\x81\x82\xA4\x86\x87", "\x8E\x99\x9A\x90\xA5\x8F\x80"},  // ä ö ü é ñ å ç
      {"m\x81ller", "M\x9ALLER"},
      {"Stra\xE1" "e", "STRA\xE1" "E"},  // ß stays
      {"Ren\x8A", "REN\x8A"},            // è stays
      {"", ""},
  };
  for (const CaseCase& entry : kMapped) {
    SCOPED_TRACE(entry.from);
    EXPECT_EQ(upperCase(entry.from), entry.to);
  }
  // Every byte that is not one of the 33 letters above comes back unchanged.
  const std::set<int> lowerLetters = {0x84, 0x94, 0x81, 0x82, 0xA4, 0x86, 0x87};
  // The counter is an int, so it can reach 256 and end the loop, and it compares correctly with
  // the set's positive values; a signed char would hold 0x84 as a negative number.
  for (int byte = 0; byte < 256; ++byte) {
    if ((byte >= 'a' && byte <= 'z') || lowerLetters.count(byte)) continue;
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(upperCase(text), text) << "byte " << byte;
  }
}

// A program working in a temporary directory that holds a copy of the basic fixture.
struct PersonalDataSession {
  PersonalDataSession() : program(host, directory.path()) { directory.copyFixture("basic"); }

  // Names of the directory entries that match "daten.vga" or the temporary name
  // without regard to letter case.
  std::set<std::string> personalDataEntries() const {
    // Names are matched in lower case but returned as spelled on disk, so a caller can open the
    // entry it gets. A leftover temporary file shows up as an additional element.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      std::string lower = entry.path().filename().string();
      // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
      // char first.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.starts_with("daten.") || lower.starts_with(".daten.")) names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The order matters: program is built from host and directory, so both must be declared before
  // it and outlive it.
  test::TempDir directory;
  VirtualHost host;
  Program program;
};

using test::fatalErrorNumber;

TEST(WritePersonalData, WritesTheFourFieldsWithUpperCasedNames) {
  struct WriteCase {
    std::string_view firstName, lastName, birthDate, sign;
    std::string_view bytes;
  };
  // Upper-casing applies to the names alone: 0x94 becomes 0x99 in the last name "L\x94we" but
  // stays as it is in the sign "L\x94we". An empty field still takes up a line, and a comma in a
  // name is written without quotes.
  constexpr WriteCase kCases[] = {
      {"anna", "m\x81ller", "15.03.1970", "Fische", "ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische\r\n"},
      {"Hans, Peter", "L\x94we", "kein Datum", "", "HANS, PETER\r\nL\x99WE\r\nkein Datum\r\n\r\n"},
      {"Jos\xE9", "Gro\xE1", "", "L\x94we", "JOS\xE9\r\nGRO\xE1\r\n\r\nL\x94we\r\n"},
  };
  for (const WriteCase& entry : kCases) {
    SCOPED_TRACE(entry.bytes);
    PersonalDataSession session;
    PersonalData& personal = session.program.state.personal;
    personal.birthDate = entry.birthDate;
    personal.sign = entry.sign;
    writePersonalData(session.program.files, session.program.state.personal, entry.firstName, entry.lastName);
    EXPECT_EQ(session.directory.read("daten.vga"), entry.bytes);
    // The web page reads the sign from the line that kPersonalDataSignLine names.
    std::string_view rest = entry.bytes;
    // Drops the lines before the sign, each with its two-byte line end. For the first case "ANNA",
    // the last name and the date go, and "Fische" is left up to the next CRLF.
    for (int line = 1; line < kPersonalDataSignLine; ++line) rest.remove_prefix(rest.find("\r\n") + 2);
    EXPECT_EQ(rest.substr(0, rest.find("\r\n")), entry.sign);
    EXPECT_EQ(personal.firstName, upperCase(entry.firstName));
    EXPECT_EQ(personal.lastName, upperCase(entry.lastName));
    // Besides the final file, no temporary file may remain after a successful write.
    EXPECT_EQ(session.personalDataEntries(), std::set<std::string>{"daten.vga"});
  }
}

TEST(WritePersonalData, ReplacesAnEntryWhoseNameDiffersInCase) {
  PersonalDataSession session;
  std::filesystem::rename(session.directory / "daten.vga", session.directory / "DATEN.VGA");
  session.program.state.personal.birthDate = "21.03.1970";
  session.program.state.personal.sign = "Widder";
  writePersonalData(session.program.files, session.program.state.personal, "eva", "meier");
  const std::set<std::string> entries = session.personalDataEntries();
  // One entry means that the old file was replaced rather than joined by a second spelling. Either
  // spelling is accepted, so the content is read under the name found.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(session.directory.read(*entries.begin()), "EVA\r\nMEIER\r\n21.03.1970\r\nWidder\r\n");
}

TEST(WritePersonalData, AFailedWriteLeavesTheOldFile) {
  PersonalDataSession session;
  const std::string old = session.directory.read("daten.vga");
  // A limit on file sizes below the new entry makes its write fail as on a full disk.
  struct rlimit before {};
  ::getrlimit(RLIMIT_FSIZE, &before);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  const auto oldAction = std::signal(SIGXFSZ, SIG_IGN);
  // Eight bytes are too few, as the two name lines alone need 12. The hard limit stays as it was,
  // since an unprivileged process could not raise it again afterwards.
  const struct rlimit limit {8, before.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Limit and signal action hold for the whole process, so both are put back before the checks,
  // which may themselves write output.
  const int number = fatalErrorNumber(
      [&] { writePersonalData(session.program.files, session.program.state.personal, "eva", "meier"); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldAction);
  EXPECT_EQ(number, 61);
  EXPECT_EQ(session.personalDataEntries(), std::set<std::string>{"daten.vga"});
  EXPECT_EQ(session.directory.read("daten.vga"), old);
}

// Two first runs in one folder at the same moment: each writes a file of its
// own, so the file left is exactly one of the two entries, never a mix.
TEST(WritePersonalData, TwoWritersAtOnceLeaveOneWholeEntry) {
  PersonalDataSession session;
  struct Writer {
    std::string_view firstName, lastName, bytes;
  };
  // The entries differ greatly in length, so a short one written over a long one would leave a
  // visible tail.
  constexpr Writer kWriters[] = {
      {"annabellexxxxxxxxxxxxxxxxxxxxxxxx", "mustermann",
       "ANNABELLEXXXXXXXXXXXXXXXXXXXXXXXX\r\nMUSTERMANN\r\n15.03.1970\r\nFische\r\n"},
      {"bo", "x", "BO\r\nX\r\n15.03.1970\r\nFische\r\n"},
  };
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    std::array<int, 2> numbers{};
    {
      // The inner block ends the life of the jthreads, whose destructors join them. Both writers
      // have therefore finished before numbers and the file are examined.
      std::vector<std::jthread> writers;
      for (std::size_t i = 0; i < 2; ++i) {
        // The index is captured by value because the loop changes it while the thread runs. Each
        // thread stores into its own array element, so no lock is needed.
        writers.emplace_back([&, i] {
          // File access and personal data are local to the thread; what the two writers contend
          // for is the folder.
          TextFile files(session.directory.path());
          PersonalData personal{"", "", "15.03.1970", "Fische"};
          numbers[i] = fatalErrorNumber(
              [&] { writePersonalData(files, personal, kWriters[i].firstName, kWriters[i].lastName); });
        });
      }
    }
    ASSERT_EQ(numbers, (std::array<int, 2>{0, 0})) << "round " << round;
    const std::string left = session.directory.read("daten.vga");
    ASSERT_TRUE(left == kWriters[0].bytes || left == kWriters[1].bytes) << "round " << round << ": " << left;
    ASSERT_EQ(session.personalDataEntries(), std::set<std::string>{"daten.vga"});
  }
}

TEST(ReadPersonalData, ReadsExactlyFourLines) {
  struct ReadCase {
    std::string_view bytes;
    PersonalData expected;
  };
  // The last line may lack its line end, lines after the fourth are ignored, and empty lines count
  // as fields. A fourth line that names no sign, such as "Niemand", is kept as text.
  const ReadCase kCases[] = {
      {"ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische\r\n", {"ANNA", "M\x9ALLER", "15.03.1970", "Fische"}},
      {"ANNA\r\nM\x9ALLER\r\n15.03.1970\r\nFische", {"ANNA", "M\x9ALLER", "15.03.1970", "Fische"}},
      {"A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n", {"A", "B", "C", "D"}},
      {"\r\n\r\nkein Datum\r\nNiemand\r\n", {"", "", "kein Datum", "Niemand"}},
  };
  for (const ReadCase& entry : kCases) {
    SCOPED_TRACE(entry.bytes);
    PersonalDataSession session;
    session.directory.write("daten.vga", std::string(entry.bytes));
    readPersonalData(session.program.files, session.program.state.personal);
    const PersonalData& personal = session.program.state.personal;
    EXPECT_EQ(personal.firstName, entry.expected.firstName);
    EXPECT_EQ(personal.lastName, entry.expected.lastName);
    EXPECT_EQ(personal.birthDate, entry.expected.birthDate);
    EXPECT_EQ(personal.sign.text(), entry.expected.sign.text());
  }
}

TEST(ReadPersonalData, AShortOrMissingFileIsAFatalError) {
  struct FaultCase {
    std::string_view bytes;  // empty: no file at all
    int errorNumber;
  };
  // Three complete lines are still one too few and give 62. So does a file holding just 0x1A, the
  // DOS end-of-file mark, whereas a missing file gives 53.
  constexpr FaultCase kCases[] = {
      {"ANNA\r\nM\x9ALLER\r\n15.03.1970\r\n", 62},
      {"ANNA\r\n", 62},
      {"\x1A", 62},
      {"", 53},
  };
  for (const FaultCase& entry : kCases) {
    SCOPED_TRACE(entry.bytes);
    PersonalDataSession session;
    // The fixture brings its own "daten.vga", which would otherwise be read in the case without a
    // file.
    std::filesystem::remove(session.directory / "daten.vga");
    if (!entry.bytes.empty()) session.directory.write("daten.vga", std::string(entry.bytes));
    EXPECT_EQ(fatalErrorNumber([&] { readPersonalData(session.program.files, session.program.state.personal); }),
              entry.errorNumber);
  }
}

TEST(DeletePersonalData, DeletesTheFileWhateverTheCaseOfItsName) {
  for (const std::string name : {"daten.vga", "DATEN.VGA", "Daten.vga"}) {
    SCOPED_TRACE(name);
    PersonalDataSession session;
    std::filesystem::rename(session.directory / "daten.vga", session.directory / name);
    deletePersonalData(session.program.files);
    EXPECT_TRUE(session.personalDataEntries().empty());
    // A sign data file next to it must survive the deletion.
    EXPECT_TRUE(std::filesystem::exists(session.directory / "2.vga"));
  }
}

TEST(DeletePersonalData, AMissingFileIsAFatalError) {
  PersonalDataSession session;
  std::filesystem::remove(session.directory / "daten.vga");
  EXPECT_EQ(fatalErrorNumber([&] { deletePersonalData(session.program.files); }), 53);
}

}  // namespace
}  // namespace horoskop
