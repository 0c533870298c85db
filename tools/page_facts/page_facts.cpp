#include "page_facts/page_facts.h"

#include <cstdio>
#include <string>

#include "app/horoscope_reading.h"
#include "daily/daily_message.h"
#include "graphics/category_icons.h"
#include "graphics/label_placements.h"
#include "graphics/ticker.h"
#include "horoscope/categories.h"
#include "person/personal_data.h"
#include "person/zodiac.h"
#include "platform/graphics_screen.h"
#include "platform/host.h"
#include "texts/text_panel.h"

namespace horoskop {
namespace {

int labelAt(Label label) { return static_cast<int>(labelIndex(label)); }

// A JSON string of the bytes: ASCII as it is, every other byte and the
// characters JSON reserves as \u escapes.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      // Backslash, u, four hex digits and the terminator take seven bytes, and one byte value
      // never needs more than four digits.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    }
  }
  return out + "\"";
}

template <typename T, typename Write>
std::string listOf(const std::vector<T>& items, Write write) {
  std::string out = "[";
  // The separator precedes each item but the first, so an empty list gives "[]". write must return
  // a std::string, since the separator is a plain C string and two of those cannot be added.
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + write(items[i]);
  return out + "]";
}

std::string textList(const std::vector<std::string_view>& texts) { return listOf(texts, quoted); }

// JSON strings of UTF-8 texts, JSON's reserved characters escaped.
std::string shownTextList(const std::vector<std::string_view>& texts) {
  return listOf(texts, [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      // Testing single bytes is enough: in UTF-8 every byte of a multi-byte character is 0x80 or
      // higher, so none can be mistaken for a quote or backslash. Control characters are passed on
      // as they are, so the texts must hold no line breaks.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  });
}

std::string numberList(const std::vector<int>& numbers) {
  return listOf(numbers, [](int number) { return std::to_string(number); });
}

}  // namespace

PageFacts corePageFacts() {
  PageFacts facts;
  facts.screenWidth = kScreenWidth;
  facts.screenHeight = kScreenHeight;
  facts.textRows = GraphicsScreen::kTextRows;
  facts.categoryLabels.assign(kCategoryLabels.begin(), kCategoryLabels.end());
  facts.categoryNames.assign(kCategoryFullNames.begin(), kCategoryFullNames.end());
  facts.hundredPercentValue = kHundredPercentValue;
  facts.firstSentenceRow = kFirstSentenceRow;
  facts.summaryRow = kSummaryRow;
  facts.personRows.assign(kPersonalRows.begin(), kPersonalRows.end());
  facts.tickerRow = kTickerRow;
  // Filled by position in the order the Labels fields are declared; all are int, so a swapped pair
  // would still compile.
  facts.labels = {labelAt(Label::Title), labelAt(Label::FirstBanner), labelAt(Label::SecondBanner),
                  labelAt(Label::DeleteKey), labelAt(Label::DeleteHint)};
  facts.personalDataFile = kPersonalDataFile;
  facts.signLine = kPersonalDataSignLine - 1;
  // A name's place in the list stands for its sign, the first entry being sign 1, so the order of
  // all() reaches the page.
  for (const ZodiacSign sign : ZodiacSign::all()) facts.signNames.push_back(sign.name());
  facts.pictureFiles.assign(kCategoryPictureFiles.begin(), kCategoryPictureFiles.end());
  facts.messageFile = kMessageFileName;
  return facts;
}

// Write errors are not reported here but stay in the stream's state, which the caller tests after
// closing the file.
void writePageFacts(std::ostream& out, const PageFacts& facts) {
  const PageFacts::Labels& labels = facts.labels;
  out << "// What the page knows of the program's screen, written by the build from the\n"
         "// program's own tables (tools/page_facts).\n"
      << "export const screen = { width: " << facts.screenWidth << ", height: " << facts.screenHeight
      << ", textRows: " << facts.textRows << " };\n"
      << "export const mainScreen = {\n"
      << "  categories: " << facts.categoryLabels.size() << ",\n"
      << "  categoryLabels: " << textList(facts.categoryLabels) << ",\n"
      << "  categoryNames: " << shownTextList(facts.categoryNames) << ",\n"
      << "  hundredPercentValue: " << facts.hundredPercentValue << ",\n"
      << "  firstSentenceRow: " << facts.firstSentenceRow << ",\n"
      << "  summaryRow: " << facts.summaryRow << ",\n"
      << "  personRows: " << numberList(facts.personRows) << ",\n"
      << "  tickerRow: " << facts.tickerRow << ",\n"
      << "  labels: { title: " << labels.title << ", firstBanner: " << labels.firstBanner
      << ", secondBanner: " << labels.secondBanner << ", deleteKey: " << labels.deleteKey
      << ", deleteHint: " << labels.deleteHint << " },\n"
      << "};\n"
      << "export const personalDataFile = { name: " << quoted(facts.personalDataFile)
      << ", signLine: " << facts.signLine << " };\n"
      << "export const signNames = " << textList(facts.signNames) << ";\n"
      << "export const pictureFiles = " << textList(facts.pictureFiles) << ";\n"
      << "export const messageFile = " << quoted(facts.messageFile) << ";\n";
}

}  // namespace horoskop
