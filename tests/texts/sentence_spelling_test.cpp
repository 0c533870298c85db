// The sentences checked by the German spelling dictionary (hunspell de_DE).
// Sentences 1 and 24 of each table keep their fixed wording, old spellings
// included, so only sentences 2 to 23 are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "texts/category_sentences.h"

namespace horoskop {
namespace {

struct SpellingRun {
  bool ran = false;
  std::vector<std::string> flagged;
};

// The words hunspell does not know, one per line of its list mode.
SpellingRun unknownWords(const std::filesystem::path& input) {
  const std::string command = "hunspell -d de_DE -i utf-8 -l '" + input.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  SpellingRun run;
  if (!pipe) return run;
  std::string word;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c != '\n') {
      word += static_cast<char>(c);
    } else if (!word.empty()) {
      run.flagged.push_back(word);
      word.clear();
    }
  }
  run.ran = pclose(pipe) == 0;
  return run;
}

TEST(SentenceSpelling, EveryFreelyWrittenSentenceIsSpeltAsTheDictionaryHasIt) {
  test::TempDir dir;
  // A made-up word first: the dictionary must flag it, or it is not there.
  const std::filesystem::path probe = dir.path() / "probe.txt";
  std::ofstream(probe) << "Der Zauberer xqvzmulk lacht.\n";
  const SpellingRun probeRun = unknownWords(probe);
  if (!probeRun.ran || probeRun.flagged != std::vector<std::string>{"xqvzmulk"})
    GTEST_SKIP() << "hunspell with the de_DE dictionary is not installed (scripts/setup installs it)";

  const std::filesystem::path sentences = dir.path() / "sentences.txt";
  {
    std::ofstream out(sentences);
    for (const CategorySentences& table : kCategorySentences)
      for (int b = 1; b < kBands - 1; ++b) out << table.utf8[b] << '\n';
  }
  const SpellingRun run = unknownWords(sentences);
  ASSERT_TRUE(run.ran);
  std::string list;
  for (const std::string& word : run.flagged) list += " " + word;
  EXPECT_TRUE(run.flagged.empty()) << "unknown words:" << list;
}

}  // namespace
}  // namespace horoskop
