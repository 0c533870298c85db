// The wide scans against plain loops over the same bytes.
#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace horoskop {
namespace {

std::vector<std::uint32_t> plainCarriageReturns(const std::string& bytes) {
  std::vector<std::uint32_t> positions;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\r') positions.push_back(static_cast<std::uint32_t>(i));
  return positions;
}

// Random bytes over a small alphabet, so that carriage returns come as
// rarely or as often as the alphabet says.
std::string randomBytes(std::mt19937& random, std::size_t length, const std::string& alphabet) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes(length, ' ');
  for (char& byte : bytes) byte = alphabet[pick(random)];
  return bytes;
}

TEST(ByteScan, CarriageReturnsAreListedInOrder) {
  std::mt19937 random(20261222);
  // None, lines of a sign data file, every other byte, and nothing else.
  const std::string alphabets[] = {"0123456789 .", std::string(87, 'x') + "\r", "\r\n", "\r"};
  std::vector<std::uint32_t> positions(5, 99999);  // reused, as a channel reuses it
  for (const std::string& alphabet : alphabets) {
    for (const std::size_t length : {0, 1, 63, 64, 65, 127, 128, 200, 1000, 65536}) {
      SCOPED_TRACE(testing::Message() << length << " bytes over " << alphabet.size() << " kinds");
      const std::string bytes = randomBytes(random, static_cast<std::size_t>(length), alphabet);
      const std::vector<std::uint32_t> expected = plainCarriageReturns(bytes);
      const std::size_t count =
          listCarriageReturns(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), positions);
      ASSERT_EQ(count, expected.size());
      ASSERT_GE(positions.size(), count);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), positions.begin()));
    }
  }
}

TEST(ByteScan, TextIsFoundWhereFindFindsIt) {
  const struct {
    std::string text, part;
  } cases[] = {
      {"", ""},
      {"abc", ""},
      {"", "a"},
      {"15.06.2026 Neumond", "15.06.2026"},
      {"Vollmond am 15.06.2026", "15.06.2026"},
      {"Vollmond am 15.06.202", "15.06.2026"},
      {std::string(40, '1') + "15.06.2026", "15.06.2026"},
      {std::string(40, '1') + "5.06.2026", "15.06.2026"},
      {"x", "x"},
      {std::string(16, 'a') + "ab", "ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(containsText(c.text, c.part), c.text.find(c.part) != std::string::npos) << c.text << " / " << c.part;

  // Near misses everywhere: texts and parts over three characters.
  std::mt19937 random(4711);
  std::uniform_int_distribution<std::size_t> textLength(0, 90), partLength(0, 12);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = randomBytes(random, textLength(random), "15.");
    const std::string part = randomBytes(random, partLength(random), "15.");
    ASSERT_EQ(containsText(text, part), text.find(part) != std::string::npos) << text << " / " << part;
  }
}

}  // namespace
}  // namespace horoskop
