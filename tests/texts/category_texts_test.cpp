#include "texts/category_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/cp437.h"

namespace horoskop {
namespace {

std::string where(int category, int band) {
  return "table " + std::to_string(category) + ", sentence " + std::to_string(band);
}

// Printable ASCII but the double quote, and the letters ä ö ü Ä Ö Ü ß é.
bool allowedByte(unsigned char byte) {
  constexpr unsigned char kLetters[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0x82};
  if (byte >= 0x20 && byte < 0x7F) return byte != '"';
  for (unsigned char letter : kLetters)
    if (byte == letter) return true;
  return false;
}

TEST(CategoryTextsTest, EverySentenceIsOneShortLineOfAllowedBytes) {
  for (int k = 1; k <= kCategoryCount; ++k)
    for (int b = 1; b <= kBands; ++b) {
      SCOPED_TRACE(where(k, b));
      const std::string& sentence = categoryText(k, b);
      EXPECT_GE(sentence.size(), 30u);
      EXPECT_LE(sentence.size(), 74u);
      for (std::size_t i = 0; i < sentence.size(); ++i)
        EXPECT_TRUE(allowedByte(static_cast<unsigned char>(sentence[i])))
            << "byte " << i << " is 0x" << std::hex << (static_cast<unsigned char>(sentence[i]) + 0);
    }
}

TEST(CategoryTextsTest, NoTwoOfTheSentencesAreAlike) {
  std::set<std::string> seen;
  for (int k = 1; k <= kCategoryCount; ++k)
    for (int b = 1; b <= kBands; ++b) EXPECT_TRUE(seen.insert(categoryText(k, b)).second) << where(k, b);
  EXPECT_EQ(seen.size(), 240u);
}

// The conversion from the written tables drops what code page 437 lacks; a
// dropped character would shorten the sentence without any other trace.
TEST(CategoryTextsTest, NothingIsLostInTheConversionToCodePage437) {
  for (int k = 1; k <= kCategoryCount; ++k)
    for (int b = 1; b <= kBands; ++b) {
      SCOPED_TRACE(where(k, b));
      const std::string_view written = kCategorySentences[k - 1].utf8[b - 1];
      EXPECT_EQ(categoryText(k, b).size(), decodeUtf8(written).size());
      EXPECT_EQ(cp437ToUtf8(categoryText(k, b)), written);
    }
}

struct QuotedSentences {
  int category;
  const char* first;
  const char* last;
};

// The fixed first and last sentences, as code page 437 bytes.
constexpr QuotedSentences kQuoted[] = {
    {1, "Partnerschaftlich nicht den Mut verlieren.",
     "Erfolg auf der ganzen Linie. Ideal f\x81r Vorhaben in Liebesdingen."},
    {2, "Vermeiden sie heute Streit mit Vorgesetzten und auch daheim.",
     "Ideal f\x81r berufliche Vorhaben. Packen Sie Ihre Chance am Kragen."},
    {3, "K\x94rperliche Bet\x84tigungen scheinen heute nicht optimal f\x81r Sie zu sein",
     "Sie nehmen heute jede H\x81rde. Erfolg auf der ganzen Linie"},
    {4, "Ihre Umgebung l\x84\xE1t Sie heute ein wenig im Stich. Tapfer bleiben.",
     "Auch wenn's gut ausieht um Sie herum: Bem\x81hen Sie sich weiterhin."},
    {5, "Miserable Aussichten, was die Freizeit angeht.",
     "Nehmen Sie die g\x81nstige Gelegenheit wahr und spannen Sie aus."},
    {6, "Ihre k\x81nstlerische Ader l\x84\xE1t heute sehr nach. Verlagern Sie Aktivit\x84ten.",
     "Super, Ihre Leistungs-S\x84ule. Achten Sie beim Handeln auf Details."},
    {7, "Schlechter Tendenz-Ausschlag hei\xE1t nicht, sich h\x84ngen zu lassen.",
     "G\x81nstig f\x81r Unternehmungen. Sie sind fit."},
    {8, "Finger weg von Rechts-Angelegenheiten.", "Guter allgemeiner Durchblick. Nutzen Sie die Lage!"},
    {9, "Machen Sie keine gro\xE1" "en Spr\x81nge. Sie k\x94nnen's auch gar nicht.",
     "Sehr Positiv f\x81r Geldangelegenheiten."},
    {10, "Keine rosigen Gl\x81" "cks-Aussichten. Tendenz: ein wenig besser.",
     "Top-Gl\x81" "cks-S\x84ule. Machen Sie was 'draus."},
};

TEST(CategoryTextsTest, FirstAndLastSentencesKeepTheirFixedWording) {
  for (const QuotedSentences& quoted : kQuoted) {
    SCOPED_TRACE(quoted.category);
    EXPECT_EQ(categoryText(quoted.category, 1), quoted.first);
    EXPECT_EQ(categoryText(quoted.category, kBands), quoted.last);
  }
}

// Only these two sentences end in blanks; the panel centres them with the
// blanks counted.
TEST(CategoryTextsTest, TrailingBlanksBelongToTwoSentencesOfTheLuckTable) {
  for (int k = 1; k <= kCategoryCount; ++k)
    for (int b = 1; b <= kBands; ++b) {
      const std::string& sentence = categoryText(k, b);
      const std::size_t blanks = sentence.size() - 1 - sentence.find_last_not_of(' ');
      const std::size_t expected = k == 10 && b == 4 ? 2 : k == 10 && b == 12 ? 1 : 0;
      EXPECT_EQ(blanks, expected) << where(k, b);
    }
  EXPECT_EQ(categoryText(10, 4).size(), 61u);
}

// The words of a code page 437 sentence, folded to small letters.
std::vector<std::string> wordsOf(const std::string& sentence) {
  auto isLetter = [](unsigned char c) {
    return std::isalpha(c) || c == 0x84 || c == 0x94 || c == 0x81 || c == 0x8E || c == 0x99 || c == 0x9A ||
           c == 0xE1 || c == 0x82;
  };
  auto toSmall = [](unsigned char c) -> char {
    if (c == 0x8E) return static_cast<char>(0x84);
    if (c == 0x99) return static_cast<char>(0x94);
    if (c == 0x9A) return static_cast<char>(0x81);
    return static_cast<char>(std::tolower(c));
  };
  std::vector<std::string> words(1);
  for (char c : sentence) {
    if (isLetter(static_cast<unsigned char>(c))) {
      words.back() += toSmall(static_cast<unsigned char>(c));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

bool isFixedWording(int band) { return band == 1 || band == kBands; }

// The ten sentences of a screen come from ten tables: a longer word that two
// tables share would show twice on some screens. Only the fixed sentences
// may share one with each other.
TEST(CategoryTextsTest, NoLongerWordIsSharedBetweenTables) {
  struct Use {
    int category;
    int band;
  };
  std::map<std::string, Use> firstUse;
  for (int k = 1; k <= kCategoryCount; ++k)
    for (int b = 1; b <= kBands; ++b)
      for (const std::string& word : wordsOf(categoryText(k, b))) {
        if (word.size() < 7) continue;
        const auto [entry, fresh] = firstUse.try_emplace(word, Use{k, b});
        const Use& other = entry->second;
        if (fresh || other.category == k || (isFixedWording(other.band) && isFixedWording(b))) continue;
        ADD_FAILURE() << "\"" << cp437ToUtf8(word) << "\" in " << where(other.category, other.band) << " and "
                      << where(k, b);
      }
}

// A screen that says "heute" in sentence after sentence reads like a form
// letter; the word is kept for a sentence here and there.
TEST(CategoryTextsTest, TodayIsSaidInFewSentences) {
  for (int k = 1; k <= kCategoryCount; ++k) {
    int saying = 0;
    for (int b = 2; b < kBands; ++b) {
      const std::vector<std::string> words = wordsOf(categoryText(k, b));
      saying += std::find(words.begin(), words.end(), "heute") != words.end();
    }
    EXPECT_LE(saying, 2) << "table " << k;
  }
}

struct BandCase {
  double value;
  int band;
};

constexpr BandCase kBandCases[] = {
    {0, 1},     {-5, 1},    {10, 1},    {10.5, 2},  {11, 2},   {15, 2},    {16, 3},   {20, 3},
    {20.01, 4}, {25, 4},    {26, 5},    {110, 21},  {111, 22}, {115, 22},  {116, 23}, {119, 23},
    {119.9, 23}, {120, 24}, {121, 24},  {999, 24},  {9e9, 24},
};

TEST(CategoryTextsTest, ValueBandsIncludeTheirUpperLimit) {
  for (const BandCase& c : kBandCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(valueBand(c.value), c.band);
  }
}

struct SelectionCase {
  const char* valueText;
  int band;
};

// One value text per category, so that each category is also seen to use its
// own table.
constexpr SelectionCase kSelectionCases[kCategoryCount] = {
    {"   ", 1}, {"000", 1}, {"", 1}, {" 11", 2}, {"115", 22},
    {"116", 23}, {"120", 24}, {"-5 ", 1}, {"999", 24}, {" 20", 3},
};

TEST(CategoryTextsTest, SelectionTakesTheSentenceOfEachValueTextsBand) {
  VirtualHost host;
  Program program(host, std::filesystem::temp_directory_path());
  for (int k = 0; k < kCategoryCount; ++k) program.state.valueTexts[k] = kSelectionCases[k].valueText;
  selectCategoryTexts(program.state.valueTexts, program.state.chosenSentences);
  for (int k = 0; k < kCategoryCount; ++k) {
    SCOPED_TRACE(std::string("value text '") + kSelectionCases[k].valueText + "'");
    EXPECT_EQ(program.state.chosenSentences[k], categoryText(k + 1, kSelectionCases[k].band));
  }
}

}  // namespace
}  // namespace horoskop
