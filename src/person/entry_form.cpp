#include "person/entry_form.h"

#include <array>

#include "graphics/decoration.h"

namespace horoskop {
namespace {

constexpr int kFormColour = 7;  // light grey
constexpr int kHintColour = 10; // light green

struct PlacedText {
  int row = 0;
  int column = 0;
  std::string_view text;
};

constexpr PlacedText kHeader = {7, 45, "[Einmalige Eingabe]"};

// Each prompt is 39 characters wide, so every input field starts at column 45.
constexpr PlacedText kFirstNamePrompt = {10, 6, "Bitte geben Sie Ihren Vornamen ein >   "};
constexpr PlacedText kLastNamePrompt = {13, 6, "Bitte geben Sie Ihren Nachnamen ein >  "};
constexpr PlacedText kBirthDatePrompt = {16, 6, "Bitte geben Sie das Geburts-Datum ein: "};
// What the tone after an empty name means, for a reader who does not see the form.
constexpr std::string_view kFirstNameMissing = "Ohne Vornamen geht es nicht weiter.";
constexpr std::string_view kLastNameMissing = "Ohne Nachnamen geht es nicht weiter.";
static_assert(kFirstNamePrompt.text.size() == 39 && kLastNamePrompt.text.size() == 39 &&
              kBirthDatePrompt.text.size() == 39);

// "19" where the first two year digits of TT.MM.JJJJ fall, and the form of the date.
struct HintText {
  PlacedText placed;
  int colour = 0;
};
constexpr std::array<HintText, 2> kBirthDateHints = {{
    {{16, 51, "19"}, kFormColour},
    {{16, 60, "[TT.MM.JJJJ]"}, kHintColour},
}};

// Ends in the solid block, code 219.
constexpr PlacedText kConfirmation = {19, 6, "Sind alle Angaben korrekt? (J/N)     > \xDB"};
static_assert(kConfirmation.text.size() == 40);

enum class LineEnd { None, NewLine };

// The blanks that erase the entries after a refused confirmation. They stop short
// of the right edge, so text beyond them (a long entry, its wrapped part) stays.
struct ClearedSpan {
  int row = 0;
  int column = 0;
  int blanks = 0;
  LineEnd end = LineEnd::None;
};
constexpr std::array<ClearedSpan, 4> kClearedSpans = {{
    {10, 6, 73, LineEnd::None},     // up to column 78
    {13, 6, 73, LineEnd::None},     // up to column 78
    {16, 6, 72, LineEnd::None},     // up to column 77
    {19, 6, 41, LineEnd::NewLine},  // up to column 46
}};

void printLine(GraphicsScreen& screen, const PlacedText& placed) {
  screen.locate(placed.row, placed.column);
  screen.printText(placed.text);
  screen.newLine();
}

std::string promptAt(GraphicsScreen& screen, Keyboard& keyboard, const PlacedText& prompt) {
  screen.locate(prompt.row, prompt.column);
  return keyboard.promptLine(prompt.text);
}

void printBirthDateHints(GraphicsScreen& screen) {
  for (const HintText& hint : kBirthDateHints) {
    screen.setColours(hint.colour);
    printLine(screen, hint.placed);
  }
  screen.setColours(kFormColour);
}

void clearEntries(GraphicsScreen& screen) {
  for (const ClearedSpan& span : kClearedSpans) {
    screen.locate(span.row, span.column);
    screen.printText(std::string(static_cast<std::size_t>(span.blanks), ' '));
    if (span.end == LineEnd::NewLine) screen.newLine();
  }
}

bool isConfirmation(char key) { return key == 'J' || key == 'j'; }

}  // namespace

TypedNames runEntryForm(GraphicsScreen& screen, DrawMacroInterpreter& macros, Keyboard& keyboard, Sound& sound,
                        PersonalData& personal) {
  drawEntryFormFrames(screen, macros);
  TypedNames typed;
  while (true) {
    printLine(screen, kHeader);
    typed.firstName = promptAt(screen, keyboard, kFirstNamePrompt);
    if (typed.firstName.empty()) {
      screen.host().warned(kFirstNameMissing);
      sound.beep();
      continue;  // from the header again
    }
    // An empty last name asks only for the last name again.
    while ((typed.lastName = promptAt(screen, keyboard, kLastNamePrompt)).empty()) {
      screen.host().warned(kLastNameMissing);
      sound.beep();
    }
    printBirthDateHints(screen);
    personal.birthDate = promptAt(screen, keyboard, kBirthDatePrompt);
    printLine(screen, kConfirmation);
    if (isConfirmation(keyboard.waitKey())) return typed;
    clearEntries(screen);
  }
}

}  // namespace horoskop
