// A horoscope entertains and advises on nothing that matters: no sentence
// tells the reader to sign or not to sign, to go to law, to appeal or to give
// in, to see or to skip a doctor, a medicine or an exam, to gamble, to spend
// or to save, what to eat, drink or when to sleep, and none names an illness,
// an injury or a symptom. A sentence describes the day as it is: the bar beside
// it may stand higher or lower than yesterday's, so none announces a turn
// ("kommt wieder voran", "erholt sich"). It suits every reader on every day:
// none presumes an open office, a boss, a partner or being single. The
// patterns below are the words such sentences cannot do without; one that can
// also mean something harmless ("um die Wette laufen") holds only for the
// tables where it cannot. Sentences 1 and 24 of each table keep their fixed
// wording and are not checked.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <string_view>

#include "horoscope/categories.h"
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
    {"GELD", " (spar|gespart|erspar|zurücklegen|legen sie|vergleichen sie|prüfen sie|ausgeben|kassensturz)",
     "tells the reader what to do with money"},
    {"GELD", " (kosten drohen|vermehrt|zinsen|rendite)", "threatens costs or promises gains"},
    {"GLUECK", " (glückliche hand|vertrauen sie ihrem gefühl)", "nudges the reader to trust their hand"},
    {"GESUND SPORT",
     " (salat|obst|gemüse|viel wasser|trinken sie|diät|kalorien|vitamin|bekömmlich|ins bett|schlafen sie)",
     "advises on food, drink or sleep"},
    {"", " (verletz|verschwimm|flimmer|schwindel|kopfschmerz)", "warns of an injury or a symptom"},
    {"", " (amt|ämter|behörd|schalter|antrag|anträg|bescheid|genehmig|bewillig)",
     "speaks of offices and their decisions"},
    {"", " (warteschl|öffnungszeit|sprechstunde|briefträger)", "presumes an open office"},
    {"BERUF", " (von oben|vorgesetzt|chef)", "presumes a boss"},
    {"LIEBE", " (flirt|single|partner|ehe |verheirat|eifersucht)", "presumes a partner, being single or jealousy"},
    {"", " (selbst schuld|ihre schuld)", "blames the reader"},
    {"", " (wir|uns|unser[^ ]*) ", "leaves the Sie-form"},
    {"", " (kommt|kommen|geht|gehen|läuft|laufen|ist|sind|wird|werden|sich) wieder ", "announces a turn"},
    {"", " (kehrt|kehren|gewinnt|gewinnen|kommt|kommen|findet|finden)( [^ ]+)? zurück ", "announces a turn"},
    {"", " (erholt|erholen|wendet|wenden|lichtet|lichten|glättet|glätten|bessert|bessern|löst|lösen) sich",
     "announces a turn"},
    {"",
     " (zu wenden|aufwärts|bergauf|zieht weiter|ziehen weiter|wächst|wachsen|durchschritten|atmet auf|"
     "allmählich|zu ende)",
     "announces a turn"},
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
      for (int b = 1; b < kBands - 1; ++b)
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
      {"LIEBE", "Wer zuhört, statt zu klagen, hat die Sympathien auf seiner Seite.", false},
      {"SPORT", "Laufen Sie um die Wette, der Schwarztee wartet.", false},
      {"FREIZ.", "Nichts Besonderes los? Gute Laune ist ansteckend.", false},
      {"GELD", "Prüfen Sie Ihre Rechnungen: Da lässt sich sparen.", true},
      {"GELD", "Ihr Erspartes vermehrt sich. Geduld macht sich bezahlt.", true},
      {"GESUND", "Zu wenig Schlaf rächt sich. Früh ins Bett!", true},
      {"SPORT", "Die Verletzungsgefahr ist hoch. Kein Risiko eingehen!", true},
      {"RECHT", "Am Schalter ist kaum Betrieb. Sie sind gleich an der Reihe.", true},
      {"BERUF", "Ein Lob von oben? Durchaus möglich.", true},
      {"SPORT", "Erst gründlich aufwärmen, dann sehen wir weiter.", true},
      {"BERUF", "Der Knoten löst sich. Die Arbeit kommt wieder voran.", true},
      {"SPORT", "Die Form kehrt zurück. Ein lockerer Dauerlauf ist drin.", true},
      {"GLUECK", "Ein Silberstreif am Horizont. Das Blatt beginnt sich zu wenden.", true},
      {"GESUND", "Es geht aufwärts. Die Lebensgeister regen sich wieder.", true},
      {"HAUS", "Wer bei Ihnen klingelt, kommt gern wieder.", false},
      {"HAUS", "Ihre Umgebung ist gereizt. Ziehen Sie sich ein wenig zurück.", false},
      {"GELD", "Finanziell läuft es prächtig. Lehnen Sie sich entspannt zurück.", false},
      {"GESUND", "Der Schlaf ist tief, das Aufwachen leicht. Ein gutes Zeichen.", false},
      {"LIEBE", "Amor zielt genau. Halten Sie still!", false},
  };
  for (const Case& c : kCases) {
    bool found = false;
    for (const Forbidden& forbidden : kForbidden)
      found = found || (appliesTo(forbidden, c.label) &&
                        std::regex_search(wordsBetweenBlanks(c.sentence), std::regex(forbidden.pattern)));
    EXPECT_EQ(found, c.advice) << c.label << ": " << c.sentence;
  }
}

// Wordings taken out for a fault of style that no pattern can tell: kept here
// so that they do not come back.
TEST(SentenceAdvice, WordingsTakenOutForTheirStyleStayOut) {
  struct Retired {
    const char* words;
    const char* fault;
  };
  constexpr Retired kRetired[] = {
      {"an allen Ecken und Enden", "a worn idiom, bent"},
      {"Folgen Sie Ihrer Nase", "an idiom borrowed from English"},
      {"arbeitet wie ein Schwamm", "a mixed image: a sponge soaks, it does not work"},
      {"findet Gehör. Haken Sie nach", "contradicts itself"},
      {"Ob Ball, Rad oder Laufschuhe", "a list of unlike things"},
      {"Auch das hat seinen Reiz", "the table's third consolation with \"auch\""},
      {"wartet eine unbekannte Ecke", "the table's second \"wartet\" and third \"Ecke\""},
      {"Heben Sie sie auf, sie", "clumsy"},
      {"Glückspilz! Das Glück", "the same word twice"},
  };
  for (const Retired& retired : kRetired)
    for (int k = 0; k < kCategoryCount; ++k)
      for (std::string_view sentence : kCategorySentences[k].utf8)
        EXPECT_EQ(sentence.find(retired.words), std::string_view::npos)
            << kCategoryLabels[k] << " " << retired.fault << ": " << sentence;
}

}  // namespace
}  // namespace horoskop
