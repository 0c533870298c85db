/*
 * Checks the facts that the core supplies for a page and the module text written from them. Each
 * test starts from a fresh corePageFacts(), so none depends on another. The first compares the
 * facts with the core's own tables, the others write them out through moduleOf and search the text
 * for fragments.
 */
#include "page_facts/page_facts.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "graphics/label_placements.h"
#include "horoscope/categories.h"
#include "person/zodiac.h"

namespace horoskop {
namespace {

std::string moduleOf(const PageFacts& facts) {
  std::ostringstream out;
  writePageFacts(out, facts);
  return out.str();
}

TEST(PageFacts, TheLabelIndicesNameTheScreensLabels) {
  const PageFacts facts = corePageFacts();
  EXPECT_EQ(facts.categoryLabels.size(), kCategoryLabels.size());
  // Comparing the text behind an index catches an entry inserted or moved in kLabels, which the
  // bare number would not show.
  EXPECT_EQ(kLabels[facts.labels.title].text, "TAGESHOROSKOP FUER:");
  EXPECT_EQ(kLabels[facts.labels.firstBanner].text, kFirstBannerLine);
  EXPECT_EQ(kLabels[facts.labels.secondBanner].text, kSecondBannerLine);
  EXPECT_EQ(kLabels[facts.labels.deleteKey].text, "L");
  EXPECT_EQ(kLabels[facts.labels.deleteHint].text, "ANWENDERDATEN LOESCHEN");
  // Ends the test on a wrong size, because the loop below subscripts signNames without a check.
  ASSERT_EQ(facts.signNames.size(), static_cast<std::size_t>(kZodiacSignCount));
  for (const ZodiacSign sign : ZodiacSign::all()) {
    // Sign numbers count from 1 and the list from 0: sign 1 is signNames[0], and its file is
    // 1.vga.
    EXPECT_EQ(ZodiacSign::named(facts.signNames[sign.number() - 1]), sign);
    EXPECT_EQ(sign.dataFileName(), std::to_string(sign.number()) + ".vga") << "the page opens the sign's file by it";
  }
}

TEST(PageFacts, TheModuleWritesTheCoresFactsWithCodePage437BytesAsCharacters) {
  const std::string module = moduleOf(corePageFacts());
  for (const char* expected : {
           "export const screen = { width: 640, height: 480, textRows: 30 };\n",
           "  categories: 10,\n",
           "  categoryLabels: [\"LIEBE\", \"BERUF\", \"SPORT\", \"HAUS\", \"FREIZ.\", \"LERNEN\", \"GESUND\", "
           "\"RECHT\", \"GELD\", \"GLUECK\"],\n",
           "  categoryNames: [\"Liebe\", \"Beruf\", \"Sport\", \"Haus\", \"Freizeit\", \"Lernen\", \"Gesundheit\", "
           "\"Recht\", \"Geld\", \"Gl\xC3\xBC" "ck\"],\n",
           "  hundredPercentValue: 122,\n",
           "  personRows: [18, 19, 20, 22],\n",
           "  labels: { title: 10, firstBanner: 11, secondBanner: 12, deleteKey: 13, deleteHint: 14 },\n",
           "export const personalDataFile = { name: \"daten.vga\", signLine: 3 };\n",
           "\"Krebs\", \"L\\u0094we\", \"Jungfrau\"",
           "\"Sch\\u0081tze\", \"Steinbock\"];\n",
           "export const pictureFiles = [\"herz.vga\", ",
           "export const messageFile = \"water.vga\";\n",
       }) {
    EXPECT_NE(module.find(expected), std::string::npos) << expected << "\nin\n" << module;
  }
}

// A changed table in the core is a changed module: the page follows it.
TEST(PageFacts, AChangedTableChangesTheModule) {
  struct Change {
    const char* what;
    std::function<void(PageFacts&)> change;
    const char* expected;
  };
  const Change kChanges[] = {
      {"an eleventh category", [](PageFacts& facts) { facts.categoryLabels.push_back("REISEN"); },
       "  categories: 11,\n"},
      {"the person a row lower", [](PageFacts& facts) { facts.personRows = {19, 20, 21, 23}; },
       "  personRows: [19, 20, 21, 23],\n"},
      {"the ticker a row higher", [](PageFacts& facts) { facts.tickerRow = 27; }, "  tickerRow: 27,\n"},
      {"more text rows", [](PageFacts& facts) { facts.textRows = 25; }, "textRows: 25 }"},
      {"a sign with quotes", [](PageFacts& facts) { facts.signNames[0] = "Wasser\"mann\\"; },
       "[\"Wasser\\u0022mann\\u005c\", \"Fische\""},
      {"another picture", [](PageFacts& facts) { facts.pictureFiles[0] = "liebe.vga"; },
       "pictureFiles = [\"liebe.vga\", "},
      {"the sign on another line", [](PageFacts& facts) { facts.signLine = 0; }, "signLine: 0 }"},
  };
  for (const Change& entry : kChanges) {
    SCOPED_TRACE(entry.what);
    // Made anew for each row, so that one change cannot carry over into the next.
    PageFacts facts = corePageFacts();
    entry.change(facts);
    EXPECT_NE(moduleOf(facts).find(entry.expected), std::string::npos) << moduleOf(facts);
  }
}

}  // namespace
}  // namespace horoskop
