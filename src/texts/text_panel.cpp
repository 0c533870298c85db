#include "texts/text_panel.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/fatal_error.h"
#include "platform/number_text.h"
#include "platform/stored_double.h"

namespace horoskop {
namespace {

// The panel spans columns 4 to 77 of the header box.
constexpr int kPanelWidth = 74;
constexpr int kPanelColumn = 4;
constexpr int kSentenceColour = 14;
constexpr int kSummaryColour = 15;

struct PersonalLine {
  int row = 0;
  std::string_view prefix;
  std::string_view (*item)(const PersonalData&) = nullptr;
};
constexpr int kPersonalColumn = 55;
constexpr PersonalLine kPersonalLines[] = {
    {kPersonalRows[0], "", [](const PersonalData& personal) -> std::string_view { return personal.firstName; }},
    {kPersonalRows[1], "", [](const PersonalData& personal) -> std::string_view { return personal.lastName; }},
    {kPersonalRows[2], "geboren am: ",
     [](const PersonalData& personal) -> std::string_view { return personal.birthDate; }},
    {kPersonalRows[3], "", [](const PersonalData& personal) { return personal.sign.text(); }},
};

// Every centred line of a pass takes its indent from this one text of blanks.
const std::string& centringBlanks() {
  static const std::string blanks(kPanelWidth, ' ');
  return blanks;
}

// A line wider than the panel would need a negative indent: error 5.
void printCentred(GraphicsScreen& screen, int row, int colour, std::string_view line) {
  const int spare = kPanelWidth - static_cast<int>(line.size());
  if (spare < 0) raiseFatalError(ErrorNumber::InvalidArgument);
  screen.locate(row, kPanelColumn);
  screen.setColours(colour);
  std::string text = centringBlanks().substr(0, static_cast<std::size_t>(spare / 2));
  text += line;
  screen.printText(text);
  screen.newLine();
}

}  // namespace

void showTextPanel(GraphicsScreen& screen, const CategoryTexts& chosenSentences) {
  int row = kFirstSentenceRow;
  for (const std::string& sentence : chosenSentences) printCentred(screen, row++, kSentenceColour, sentence);
}

// 122 / 100 is formed in floating point first and the average divided by it,
// so that whole averages give floor(average x 50 / 61), each result a double
// as stored (in extended precision, -183 / 1.22 lies just below -150).
double successPercentage(double average) {
  const double hundredPercent = storedDouble(kHundredPercentValue / 100.0);
  return std::floor(storedDouble(average / hundredPercent));
}

void showSummaryLine(GraphicsScreen& screen, const std::string& weekday, const std::string& todayDateText,
                     const std::string& averageValueText) {
  const double percentage = successPercentage(numberFromText(averageValueText));
  const std::string line =
      "Ihr Erfolgs-Wert f\x81r " + weekday + ", " + todayDateText + " > " + numberToText(percentage) + " %";
  printCentred(screen, kSummaryRow, kSummaryColour, line);
}

// Printed as stored, never cut; a text too long for the rest of its row moves
// to the next row by the usual rule of printing.
void showPersonalBlock(GraphicsScreen& screen, const PersonalData& personal) {
  for (const PersonalLine& line : kPersonalLines) {
    screen.locate(line.row, kPersonalColumn);
    screen.printText(std::string(line.prefix) + std::string(line.item(personal)));
    screen.newLine();
  }
}

}  // namespace horoskop
