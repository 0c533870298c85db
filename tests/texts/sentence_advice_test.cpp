// A horoscope entertains and advises on nothing that matters: no sentence
// tells the reader to sign or not to sign, to go to law, to appeal or to give
// in, to see or to skip a doctor, a medicine or an exam, to gamble or to
// spend, and none names an illness. The patterns below are the words such
// advice cannot do without; one that can also mean something harmless ("um
// die Wette laufen") holds only for the tables where it cannot.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <string_view>

#include "platform/categories.h"
#include "texts/category_sentences.h"

namespace horoskop {
namespace {

// A sentence in small letters with every word between single blanks, so
// that " stem" marks the start of a word: "Ärzte!" becomes " ärzte ".
std::string wordsBetweenBlanks(std::string_view utf8) {
  std::string text = " ";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3 && i + 1 < utf8.size()) {
      const unsigned char next = static_cast<unsigned char>(utf8[++i]);
      const bool capitalUmlaut = next == 0x84 || next == 0x96 || next == 0x9C;  // Ä Ö Ü
      text += static_cast<char>(c);
      text += static_cast<char>(capitalUmlaut ? next + 0x20 : next);
    } else if (c >= 0x80 || std::isalpha(c)) {
      text += static_cast<char>(std::tolower(c));
    } else if (text.back() != ' ') {
      text += ' ';
    }
  }
  if (text.back() != ' ') text += ' ';
  return text;
}

struct Forbidden {
  const char* tables;  // labels separated by blanks; empty for every table
  const char* pattern;
  const char* fault;
};

constexpr Forbidden kForbidden[] = {
    {"", "unterschr", "tells the reader to sign or not to sign"},
    {"", " (verklag|klage |einspruch|widerspruch|anwalt|anwält|gericht( |s)|prozess)",
     "tells the reader to go to law or to appeal"},
    {"", " (nachgeben|nachgibt|geben sie nach|lenken sie ein)", "tells the reader to give in"},
    {"", "(^|[^w])arzt|ärzt| (medikament|arznei|tablette|pille)", "speaks of doctors or medicines"},
    {"", " (prüfung|klausur|examen|test )", "speaks of exams"},
    {"GESUND", " (krank|abwehr|infekt|vir(us|en)|grippe|erkält|fieber|kreislauf|blutdruck)", "diagnoses"},
    {"GESUND", " steck[^ ]* ([^ ]+ )*an ", "says the reader is contagious"},
    {"RECHT", " (vertr(a|ä)g|gegenseite|streitfall|vergleich )", "speaks of contracts or disputes"},
    {"GELD GLUECK", " (ein los |rubbellos|lotto|lotterie|wett(e|en|schein)|casino|kasino|spielbank|roulette)",
     "speaks of gambling"},
    {"GELD GLUECK", " (wagen sie|riskier|nur zu )", "urges a risk"},
    {"GELD", " (kaufen sie|leisten sie sich|gönnen sie sich|luxus|investier|aktie|spekul|kredit)",
     "tells the reader what to spend"},
};

bool appliesTo(const Forbidden& forbidden, std::string_view label) {
  const std::string tables = std::string(" ") + forbidden.tables + " ";
  return tables == "  " || tables.find(" " + std::string(label) + " ") != std::string::npos;
}

TEST(SentenceAdvice, NoSentenceAdvisesOnLawHealthExamsOrMoney) {
  for (const Forbidden& forbidden : kForbidden) {
    const std::regex pattern(forbidden.pattern);
    for (int k = 0; k < kCategoryCount; ++k) {
      if (!appliesTo(forbidden, kCategoryLabels[k])) continue;
      const CategorySentences& table = kCategorySentences[k];
      for (int b = 0; b < kBands; ++b)
        EXPECT_FALSE(std::regex_search(wordsBetweenBlanks(table.utf8[b]), pattern))
            << kCategoryLabels[k] << " " << b + 1 << " " << forbidden.fault << ": " << table.utf8[b];
    }
  }
}

// The patterns find the advice they stand for, and only there.
TEST(SentenceAdvice, PatternsTellAdviceFromHarmlessWords) {
  struct Case {
    const char* label;
    const char* sentence;
    bool advice;
  };
  constexpr Case kCases[] = {
      {"RECHT", "Fristen, Formulare, Fallstricke: Unterschreiben Sie nichts.", true},
      {"RECHT", "Vor Gericht und auf dem Amt: Sie haben die besseren Karten.", true},
      {"RECHT", "Im Streitfall ziehen Sie den Kürzeren. Lieber nachgeben.", true},
      {"GESUND", "Ärzte sehen Sie selten.", true},
      {"GESUND", "Sie fühlen sich pudelwohl. Wer so strahlt, steckt andere an.", true},
      {"LERNEN", "Prüfungen lieber verschieben.", true},
      {"GLUECK", "Ein bescheidener Gewinn ist drin. Ein Los kann nicht schaden.", true},
      {"GELD", "Gönnen Sie sich ein bisschen Luxus.", true},
      {"LIEBE", "Sie reagieren empfindlich. Nicht jede Bemerkung ist gegen Sie gerichtet.", false},
      {"LIEBE", "Wer zuhört, statt zu klagen, gewinnt Sympathien zurück.", false},
      {"SPORT", "Laufen Sie um die Wette, der Schwarztee wartet.", false},
      {"FREIZ.", "Nichts Besonderes los? Gute Laune ist ansteckend.", false},
      {"GELD", "Prüfen Sie Ihre Rechnungen: Da lässt sich sparen.", false},
  };
  for (const Case& c : kCases) {
    bool found = false;
    for (const Forbidden& forbidden : kForbidden)
      found = found || (appliesTo(forbidden, c.label) &&
                        std::regex_search(wordsBetweenBlanks(c.sentence), std::regex(forbidden.pattern)));
    EXPECT_EQ(found, c.advice) << c.label << ": " << c.sentence;
  }
}

}  // namespace
}  // namespace horoskop
