#include "person/entry_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/test_support.h"
#include "support/text_cells.h"

namespace horoskop {
namespace {

using test::textCellMismatch;
using test::firstPixelNotOf;

constexpr std::uint16_t kBeepDivisor = 1492;
constexpr std::string_view kFirstNamePrompt = "Bitte geben Sie Ihren Vornamen ein >   ";
constexpr std::string_view kLastNamePrompt = "Bitte geben Sie Ihren Nachnamen ein >  ";
constexpr std::string_view kBirthDatePrompt = "Bitte geben Sie das Geburts-Datum ein: ";
constexpr std::string_view kConfirmation = "Sind alle Angaben korrekt? (J/N)     > \xDB";
constexpr std::string_view kHeader = "[Einmalige Eingabe]";

VirtualHostOptions shortRun() {
  VirtualHostOptions options;
  options.maxSeconds = 60;  // the keys run out long before: then the form is interrupted
  return options;
}

// The entry form on the graphics screen of a virtual host with scripted keys.
struct FormSession {
  explicit FormSession(std::string_view keys) : host(shortRun()), program(host, directory.path()) {
    host.typeScript(keys);
    program.screen.setMode(ScreenMode::Graphics);
  }

  // The typed names once confirmed; nothing when the keys ran out before.
  std::optional<TypedNames> run() {
    try {
      return runEntryForm(program.screen, program.macros, program.keyboard, program.sound, program.state.personal);
    } catch (const BreakRequest&) {
      return std::nullopt;
    }
  }

  int beeps() const {
    int count = 0;
    for (const RecordedTone& tone : host.tones()) count += tone.divisor == kBeepDivisor && tone.lengthUnits == 144;
    return count;
  }

  const Raster& raster() const { return program.screen.raster(); }

  test::TempDir directory;
  VirtualHost host;
  Program program;
};

struct EntryCase {
  std::string_view keys;
  std::string_view firstName;
  std::string_view lastName;
  std::string_view birthDate;
  int beeps;
};

TEST(EntryForm, ReturnsTheConfirmedEntries) {
  constexpr EntryCase kCases[] = {
      {"anna\rmüller\r15.03.1970\rj", "anna", "m\x81ller", "15.03.1970", 0},
      {"Anna\rMüller\r15.03.1970\rJ", "Anna", "M\x81ller", "15.03.1970", 0},
      // An empty first name (also blanks only, or a leading comma) asks again from the header.
      {"\ranna\rmüller\r15.03.1970\rj", "anna", "m\x81ller", "15.03.1970", 1},
      {"   \r,anna\rbea\rmüller\r15.03.1970\rj", "bea", "m\x81ller", "15.03.1970", 2},
      // An empty last name asks only for the last name again: the first name stays.
      {"anna\r\r  \rmüller\r15.03.1970\rj", "anna", "m\x81ller", "15.03.1970", 2},
      {"anna\rmüller\r\rj", "anna", "m\x81ller", "", 0},
      {"anna\rmüller\rkein Datum\rj", "anna", "m\x81ller", "kein Datum", 0},
      // Any key but J or j asks all three questions again.
      {"anna\rmüller\r15.03.1970\rnbob\rx\r1.1.1970\rj", "bob", "x", "1.1.1970", 0},
      {"anna\rmüller\r15.03.1970\rNbob\rx\r1.1.1970\rj", "bob", "x", "1.1.1970", 0},
      {"anna\rmüller\r15.03.1970\r\rbob\rx\r1.1.1970\rj", "bob", "x", "1.1.1970", 0},
      {"anna\rmüller\r15.03.1970\r\ebob\rx\r1.1.1970\rj", "bob", "x", "1.1.1970", 0},
      {"anna\rmüller\r15.03.1970\r{LEFT}bob\rx\r1.1.1970\rj", "bob", "x", "1.1.1970", 0},
  };
  for (const EntryCase& entry : kCases) {
    SCOPED_TRACE(entry.keys);
    FormSession session(entry.keys);
    const std::optional<TypedNames> typed = session.run();
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->firstName, entry.firstName);
    EXPECT_EQ(typed->lastName, entry.lastName);
    EXPECT_EQ(session.program.state.personal.birthDate, entry.birthDate);
    EXPECT_EQ(session.beeps(), entry.beeps);
  }
}

struct CellText {
  int row;
  int column;
  std::string_view text;
  int colour;
};

void expectCells(const Raster& raster, std::initializer_list<CellText> cells) {
  for (const CellText& cell : cells) {
    SCOPED_TRACE(testing::Message() << "row " << cell.row << ", column " << cell.column);
    EXPECT_EQ(textCellMismatch(raster, cell.row, cell.column, cell.text, cell.colour), "");
  }
}

TEST(EntryForm, ShowsTheHintsBeforeTheBirthDateIsTyped) {
  FormSession session("anna\rmüller\r");
  ASSERT_FALSE(session.run().has_value());
  expectCells(session.raster(), {
                                    {7, 45, kHeader, 7},
                                    {16, 6, kBirthDatePrompt, 7},
                                    {16, 51, "19", 7},
                                    {16, 60, "[TT.MM.JJJJ]", 10},
                                });
  EXPECT_EQ(firstPixelNotOf(session.raster(), 16, 53, 59, 0), "");
}

TEST(EntryForm, ShowsAllEntriesWhileWaitingForTheConfirmation) {
  FormSession session("anna\rmüller\r15.03.1970\r");
  ASSERT_FALSE(session.run().has_value());
  EXPECT_EQ(session.program.screen.palette()[0], 16);  // dark green behind the form
  expectCells(session.raster(), {
                                    {7, 45, kHeader, 7},
                                    {10, 6, std::string(kFirstNamePrompt) + "anna", 7},
                                    {13, 6, std::string(kLastNamePrompt) + "m\x81ller", 7},
                                    // The typed year covers the "19" in columns 51 and 52.
                                    {16, 6, std::string(kBirthDatePrompt) + "15.03.1970", 7},
                                    {16, 60, "[TT.MM.JJJJ]", 10},
                                    {19, 6, kConfirmation, 7},
                                });
  // The header stands alone on its row between the bands; the key wait shows no
  // cursor block (columns 79 and 80 hold the right side of the frame).
  EXPECT_EQ(firstPixelNotOf(session.raster(), 7, 1, 44, 0), "");
  EXPECT_EQ(firstPixelNotOf(session.raster(), 7, 64, 80, 0), "");
  EXPECT_EQ(firstPixelNotOf(session.raster(), 16, 55, 59, 0), "");
  EXPECT_EQ(firstPixelNotOf(session.raster(), 19, 46, 78, 0), "");
}

TEST(EntryForm, RefusedConfirmationClearsTheFourRowsAndAsksAgain) {
  FormSession session("anna\rmüller\r15.03.1970\rn");
  ASSERT_FALSE(session.run().has_value());
  const Raster& raster = session.raster();
  expectCells(raster, {
                          {7, 45, kHeader, 7},
                          {10, 6, kFirstNamePrompt, 7},
                      });
  // Column 45 holds the line editor's cursor block.
  EXPECT_EQ(firstPixelNotOf(raster, 10, 46, 78, 0), "");
  EXPECT_EQ(firstPixelNotOf(raster, 13, 6, 78, 0), "");
  EXPECT_EQ(firstPixelNotOf(raster, 16, 6, 77, 0), "");
  EXPECT_EQ(firstPixelNotOf(raster, 19, 6, 46, 0), "");
}

TEST(EntryForm, ClearingLeavesTextBeyondTheStatedColumns) {
  // 40 letters run from column 45 to 80 and wrap onto row 11; 36 letters end at
  // column 80; 34 letters end at column 78, one column beyond row 16's clearing.
  const std::string first(40, 'A'), last(36, 'B'), date(34, 'C');
  FormSession session(first + "\r" + last + "\r" + date + "\rn");
  ASSERT_FALSE(session.run().has_value());
  const Raster& raster = session.raster();
  expectCells(raster, {
                          {10, 79, "AA", 7},
                          {11, 1, "AAAA", 7},
                          {13, 79, "BB", 7},
                          {16, 78, "C", 7},
                      });
  EXPECT_EQ(firstPixelNotOf(raster, 13, 6, 78, 0), "");
  EXPECT_EQ(firstPixelNotOf(raster, 16, 6, 77, 0), "");
}

}  // namespace
}  // namespace horoskop
