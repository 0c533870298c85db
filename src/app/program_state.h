// Everything one step of the program hands to a later one. It lives from start
// to end; a restart keeps it, and each pass assigns again what it assigns.
#pragma once

#include <array>
#include <string>

#include "person/personal_data.h"

namespace horoskop {

struct VectorFontState {
  float scale = 0;   // read by every glyph macro's "s="
  float colour = 0;  // read by every glyph macro's "c="
  std::array<std::string, 42> glyphMacros;
  std::array<std::string, 15> labels;  // labels 1..15 at indices 0..14
};

struct ProgramState {
  PersonalData personal;
  std::string todayDateText;
  std::string tickerDateText;  // the copy taken for the daily message file
  std::array<std::string, 10> valueTexts;
  std::string averageValueText;
  std::string tickerLine;
  std::array<std::string, 10> chosenSentences;
  VectorFontState font;
  std::array<std::string, 9> boxMacros;
};

}  // namespace horoskop
