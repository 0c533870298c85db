// What the web page knows of the program's screen, taken from the core's own
// tables and written as an ES module for the page (`screen_facts.js`).
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace horoskop {

struct PageFacts {
  int screenWidth = 0;
  int screenHeight = 0;
  int textRows = 0;
  std::vector<std::string_view> categoryLabels;  // as the screen writes them, in category order
  std::vector<std::string_view> categoryNames;   // in full, in UTF-8
  int hundredPercentValue = 0;
  int firstSentenceRow = 0;                      // the categories' sentences, one a row from here
  int summaryRow = 0;
  std::vector<int> personRows;
  int tickerRow = 0;
  // The labels after the categories', by their index among all labels (from 0).
  struct Labels {
    int title = 0;
    int firstBanner = 0;
    int secondBanner = 0;
    int deleteKey = 0;
    int deleteHint = 0;
  } labels;
  std::string_view personalDataFile;
  int signLine = 0;                         // the line of the personal data file that names the sign, from 0
  std::vector<std::string_view> signNames;  // in code page 437, sign k (from 1) reads "k.vga"
  std::vector<std::string_view> pictureFiles;  // the categories' icons, in category order
  std::string_view messageFile;
};

// The facts of this build of the program.
PageFacts corePageFacts();

// The facts as an ES module: one exported constant per group; the texts the
// page shows as they read (Unicode), those it compares with a file's bytes as
// strings of their bytes (code page 437 byte b is the character b).
void writePageFacts(std::ostream& out, const PageFacts& facts);

}  // namespace horoskop
