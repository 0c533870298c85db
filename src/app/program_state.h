// Everything one step of the program hands to a later one. It lives from start
// to end; a restart keeps it, and each pass assigns again what it assigns.
#pragma once

#include <string>

#include "graphics/decoration.h"
#include "graphics/vector_font.h"
#include "horoscope/categories.h"
#include "person/personal_data.h"

namespace horoskop {

struct ProgramState {
  PersonalData personal;
  std::string todayDateText;
  std::string tickerDateText;  // the copy taken for the daily message file
  CategoryTexts valueTexts;
  std::string averageValueText;
  std::string tickerLine;
  CategoryTexts chosenSentences;
  VectorFontState font;
  BoxMacros boxMacros;
};

}  // namespace horoskop
