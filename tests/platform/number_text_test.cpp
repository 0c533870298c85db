// The number parser and the two conversions between numbers and text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/number_text.h"

namespace horoskop {
namespace {

// Overflow is an ordinary result here: text too large for a double is expected to parse to
// infinity, with its sign, rather than to fail.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ParseCase {
  std::string text;
  double value;
};

// EXPECT_DOUBLE_EQ accepts values up to 4 units in the last place apart, and counts the largest
// finite double as a neighbour of infinity. Infinite expectations are therefore compared exactly.
// Neither branch tells -0 from 0.
void expectSameValue(double actual, double expected) {
  if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected);
  } else {
    EXPECT_DOUBLE_EQ(actual, expected);
  }
}

TEST(NumberParser, DecimalNumbers) {
  // The longest prefix that forms a number counts and the rest is dropped, so "1.2.3" gives 1.2;
  // with no such prefix the result is 0. " 5" gives 0 because parseNumber skips no blanks;
  // numberFromText does that.
  const ParseCase cases[] = {
      {"", 0},        {"57", 57},     {"+7", 7},       {"-3", -3},       {"12abc", 12},   {"1.5", 1.5},
      {".5", 0.5},    {"-.25", -0.25}, {"5.", 5},       {"1.2.3", 1.2},   {".", 0},        {"-", 0},
      {"+", 0},       {"--1", 0},     {"+-1", 0},      {" 5", 0},        {"1 2", 1},      {"1,5", 1},
      {"007", 7},     {"0.05", 0.05}, {"abc", 0},      {"E5", 0},        {".E5", 0},      {"\"5\"", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    expectSameValue(parseNumber(c.text), c.value);
  }
}

TEST(NumberParser, Exponents) {
  const std::string smallMantissa = "0." + std::string(9990, '0') + "1";  // 1E-9991
  // An exponent letter without digits after it is ignored, so "1E+" is 1. The two smallMantissa
  // rows differ only in the exponent yet give the same value: 9999 - 9991 = 8, where an uncapped
  // 10000 would give 1e9. Mantissa and exponent must be combined before converting, since 1E-9991
  // alone would already underflow to 0.
  const ParseCase cases[] = {
      {"1.5E3", 1500},      {"-1.5e3", -1500},  {"2D3", 2000},         {"2d-1", 0.2},       {"1E+2", 100},
      {"1e", 1},            {"1E+", 1},         {"1E-", 1},            {"1Ex", 1},          {"3E2.5", 300},
      {"1.E2", 100},        {".5E1", 5},        {"1e308", 1e308},      {"1.8e308", kInfinity},
      {"-1E400", -kInfinity}, {"1E-400", 0},    {"1E9999", kInfinity}, {"1E10000", kInfinity},
      {"1E999999999999999999999999", kInfinity}, {"1E-999999999999999999999999", 0},
      {smallMantissa + "E10000", 1e8},  // the exponent counts as 9999
      {smallMantissa + "E9999", 1e8},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 40) + "\"");
    expectSameValue(parseNumber(c.text), c.value);
  }
}

TEST(NumberParser, EighteenSignificantDigitsTakePart) {
  // Digits beyond the 18th lose their value but, before the point, keep their place: the 23-digit
  // row is 123456789012345678 followed by five zeros. Leading zeros use up none of the 18, or the
  // 12 after the long run of zeros would be lost.
  const ParseCase cases[] = {
      {"123456789012345678", 123456789012345678.0},
      {"1234567890123456789", 1234567890123456780.0},
      {"12345678901234567890123", 1234567890123456780e4},
      {"0.1234567890123456789", 0.123456789012345678},
      {"000000000000000000000000012", 12},
      {"0.000000000000000000000000012", 1.2e-26},
      {"1234567890123456789.9E-3", 1234567890123456.78},
      {"1" + std::string(400, '0'), kInfinity},
      {"0." + std::string(400, '0') + "1", 0},
      {std::string(100000, '9'), kInfinity},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 40) + "\"");
    expectSameValue(parseNumber(c.text), c.value);
  }
}

// Few significant digits and a small power of ten are worked out without
// strtod; the value must be the correctly rounded one all the same, bit for
// bit, on both sides of the limits of that shortcut.
TEST(NumberParser, ShortDecimalsAreCorrectlyRounded) {
  // The rows lie around 1e22, the largest power of ten a double holds exactly, and around 2^53:
  // 9007199254740993 is 2^53 + 1 and has to round to the even neighbour. Keep new rows to 18
  // significant digits, because strtod uses all digits and the parser does not.
  const std::string texts[] = {
      "0.1",        "0.3",      "123.456",          "1e22",       "1e23",       "9.5367431640625e-7",
      "-2.5E-3",    "0.000001", "12345678901234.5", "123456789012345e22",       "123456789012345e23",
      "123456789012345e-22",    "123456789012345e-23", "1234567890123456e-5", "9007199254740993",
      "4.35",       "0.07",     "3.14159265358979", "5e-324",     "1.7976931348623157e308",
      "12345678901234567e-3",   "98765432109876543e-7",   "123456789012345678e-22",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Comparing bit patterns leaves no tolerance, so an error in the very last place fails.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parseNumber(text)),
              std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)));
  }
}

TEST(NumberParser, OtherBases) {
  // A bare "&" means octal, like &O and &Q. Reading stops at the first digit foreign to the base,
  // so "&19" is 1. In "&H10E2" the E is a digit, not an exponent: 4096 + 224 + 2 = 4322. Values
  // may outgrow 64 bits, up to infinity for 300 F's, which stand for nearly 2^1200.
  const ParseCase cases[] = {
      {"&H1F", 31},  {"&h1f", 31},  {"&HfF", 255}, {"&O17", 15}, {"&o17", 15}, {"&Q17", 15},
      {"&q17", 15},  {"&B101", 5},  {"&b101", 5},  {"&17", 15},  {"&19", 1},   {"&8", 0},
      {"&", 0},      {"&H", 0},     {"&HG", 0},    {"&X1", 0},   {"&B2", 0},   {"&O8", 0},
      {"&H1F.5", 31}, {"-&H1", 0},  {"&-1", 0},    {"&H10E2", 4322},
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&H1" + std::string(20, '0'), std::ldexp(1.0, 80)},
      {"&H" + std::string(300, 'F'), kInfinity},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 40) + "\"");
    expectSameValue(parseNumber(c.text), c.value);
  }
}

TEST(NumberParser, ZeroHasNoSign) {
  for (const char* text : {"-0", "-0.0", "-0E5", "-", "-1E-400"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseNumber(text), 0);
    // -0 == 0 holds, so the check above cannot see a negative zero; only the sign bit shows it.
    EXPECT_FALSE(std::signbit(parseNumber(text)));
  }
}

TEST(NumberFromText, SkipsLeadingBlanksTabsAndLineFeeds) {
  // The literal "\x1a" "5" is split because a hex escape would otherwise take the 5 as another
  // digit.
  const ParseCase cases[] = {
      {" 45", 45}, {"045", 45}, {"45 ", 45}, {"1,5", 1},   {"   ", 0},    {"", 0},
      {"\t\n 7", 7}, {"\r7", 0}, {" -3", -3}, {"  &H10", 16}, {" 1 2", 1}, {"\x1a" "5", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(numberFromText(c.text), c.value);
  }
}

// The first character of the text is the sign's place: a blank for zero and positive numbers, a
// minus for negative ones.
struct TextCase {
  double value;
  const char* text;
};

TEST(NumberToText, WholeNumbersAreSignAndDigits) {
  // Whole numbers get all their digits even beyond 2^53, as 2^70 shows. The literal
  // 9007199254740993.0 is already rounded to ...992 when compiled, hence that text.
  const TextCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {57, " 57"},
      {-3, "-3"},
      {100, " 100"},
      {1e20, " 100000000000000000000"},
      {9007199254740993.0, " 9007199254740992"},
      {std::ldexp(1.0, 70), " 1180591620717411303424"},
      {-123456789, "-123456789"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberToText(c.value), c.text);
  }
}

TEST(NumberToText, OtherNumbersAreShortAndReadBack) {
  // Infinity is written as a number whose exponent no double can hold, so reading it overflows
  // back to infinity. " NaN" begins no number and reads as 0.
  const TextCase cases[] = {
      {0.5, " 0.5"},
      {-2.25, "-2.25"},
      {0.1, " 0.1"},
      {1e-7, " 1E-07"},
      {-1.5e-300, "-1.5E-300"},
      {kInfinity, " 1E+9999"},
      {-kInfinity, "-1E+9999"},
      {std::numeric_limits<double>::quiet_NaN(), " NaN"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberToText(c.value), c.text);
  }
  EXPECT_EQ(numberFromText(numberToText(kInfinity)), kInfinity);
  EXPECT_EQ(numberFromText(numberToText(-kInfinity)), -kInfinity);
  EXPECT_EQ(numberFromText(numberToText(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(NumberToText, EveryFiniteNumberReadsBackToItself) {
  std::vector<double> values = {std::numeric_limits<double>::max(),       std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon(),
                                0.1 + 0.2, 1.0 / 3, 4503599627370495.5, -9007199254740991.0};
  std::mt19937_64 random(1994);
  // Random bit patterns spread over the whole exponent range. The fixed seed repeats the same
  // patterns on each run; infinities and NaNs are left out.
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  // Few random patterns have an everyday magnitude, so these are drawn separately.
  std::uniform_real_distribution<double> moderate(-1000, 1000);
  for (int i = 0; i < 2000; ++i) values.push_back(moderate(random));
  for (double value : values) {
    const std::string text = numberToText(value);
    ASSERT_EQ(numberFromText(text), value) << text;
  }
}

}  // namespace
}  // namespace horoskop
