#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace horoskop {
namespace {

constexpr std::size_t kSignificantDigits = 18;
constexpr long long kExponentLimit = 9999;
// Far beyond any double, so the final conversion saturates to 0 or infinity.
constexpr long long kScaleLimit = 100000;

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of the base, or -1.
int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

struct BasePrefix {
  char letter = 0;  // upper case; the lower case letter means the same
  int base = 10;
};
constexpr std::array kBasePrefixes = {BasePrefix{'H', 16}, BasePrefix{'O', 8}, BasePrefix{'Q', 8},
                                      BasePrefix{'B', 2}};

// Exact while the value fits in 64 bits, then continued in floating point.
// `found` tells whether a digit was taken at all.
double parseDigitsInBase(std::string_view digits, int base, bool& found) {
  std::uint64_t exact = 0;
  double large = 0;
  bool beyondExact = false;
  for (char c : digits) {
    const int digit = digitValue(c, base);
    if (digit < 0) break;
    found = true;
    const auto d = static_cast<std::uint64_t>(digit);
    const auto b = static_cast<std::uint64_t>(base);
    if (!beyondExact && exact <= (std::numeric_limits<std::uint64_t>::max() - d) / b) {
      exact = exact * b + d;
      continue;
    }
    if (!beyondExact) large = static_cast<double>(exact);
    beyondExact = true;
    large = large * base + digit;
  }
  return beyondExact ? large : static_cast<double>(exact);
}

// After "&": a base letter, or octal digits straight away.
double parseBased(std::string_view text, bool& found) {
  if (text.empty()) return 0;
  if (isDecimalDigit(text.front())) return parseDigitsInBase(text, 8, found);
  const char letter = text.front() >= 'a' && text.front() <= 'z' ? static_cast<char>(text.front() - 'a' + 'A')
                                                                   : text.front();
  for (const BasePrefix& prefix : kBasePrefixes)
    if (prefix.letter == letter) return parseDigitsInBase(text.substr(1), prefix.base, found);
  return 0;
}

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The written exponent after its letter; its magnitude is capped.
long long parseExponent(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long exponent = 0;
  for (; i < text.size() && isDecimalDigit(text[i]); ++i)
    exponent = std::min(kExponentLimit, exponent * 10 + (text[i] - '0'));
  return negative ? -exponent : exponent;
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Significant digits whose value a double holds exactly (below 2^53).
constexpr std::size_t kExactDigits = 15;

// The significant digits times ten to the scale, correctly rounded. Few digits
// and a small scale (every number of the data files) need one exact
// multiplication or division, which rounds correctly by itself; the rest go
// through strtod.
double scaledValue(const std::array<char, kSignificantDigits>& digits, std::size_t count, std::uint64_t mantissa,
                   long long scale) {
  const auto exactPowers = static_cast<long long>(kExactPowersOfTen.size()) - 1;
  if (count <= kExactDigits && scale >= -exactPowers && scale <= exactPowers) {
    const double exact = static_cast<double>(mantissa);
    return scale >= 0 ? exact * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                      : exact / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  }
  std::string canonical(digits.data(), count);
  canonical += 'e';
  canonical += std::to_string(scale);
  // strtod rounds correctly and gives HUGE_VAL or 0 where a double cannot hold the value.
  return std::strtod(canonical.c_str(), nullptr);
}

double parseDecimal(std::string_view text, bool& found) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::array<char, kSignificantDigits> significant{};  // no leading zeros
  std::size_t count = 0;
  std::uint64_t mantissa = 0;  // the value of the significant digits
  long long scale = 0;         // power of ten that the significant digits are to be multiplied by
  bool sawDigit = false;
  bool sawPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !sawPoint) {
      sawPoint = true;
      continue;
    }
    if (!isDecimalDigit(c)) break;
    sawDigit = true;
    if (count < kSignificantDigits && (c != '0' || count > 0)) {
      significant[count++] = c;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (sawPoint) --scale;
    } else if (count == 0) {
      if (sawPoint) --scale;  // a leading zero after the point
    } else if (!sawPoint) {
      ++scale;  // a digit beyond those that take part, before the point
    }
    scale = std::max(scale, -kScaleLimit);
  }
  found = sawDigit;
  if (!sawDigit || count == 0) return 0;
  if (i < text.size() && isExponentLetter(text[i])) scale += parseExponent(text.substr(i + 1));
  scale = std::clamp(scale, -kScaleLimit, kScaleLimit);
  const double magnitude = scaledValue(significant, count, mantissa, scale);
  return negative && magnitude != 0 ? -magnitude : magnitude;  // zero has no sign
}

}  // namespace

namespace {

double parseNumber(std::string_view text, bool& found) {
  if (!text.empty() && text.front() == '&') return parseBased(text.substr(1), found);
  return parseDecimal(text, found);
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace

double parseNumber(std::string_view text) {
  bool found = false;
  return parseNumber(text, found);
}

double numberFromText(std::string_view text) { return parseNumber(withoutLeadingBlanks(text)); }

bool holdsNumber(std::string_view text) {
  bool found = false;
  parseNumber(withoutLeadingBlanks(text), found);
  return found;
}

std::string numberToText(double value) {
  if (std::isnan(value)) return " NaN";
  std::string text = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return text + "1E+9999";
  // Room for the digits of the largest double and for the shortest form of any.
  std::array<char, std::numeric_limits<double>::max_exponent10 + 32> digits{};
  if (magnitude == std::floor(magnitude)) {
    const int length = std::snprintf(digits.data(), digits.size(), "%.0f", magnitude);
    return text.append(digits.data(), static_cast<std::size_t>(std::max(length, 0)));
  }
#if defined(__cpp_lib_to_chars)
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  char* const end = result.ptr;
#else
  // A standard library without to_chars for doubles: the fewest significant
  // digits that read back to the same value.
  int length = 0;
  for (int precision = 1; precision <= std::numeric_limits<double>::max_digits10; ++precision) {
    length = std::snprintf(digits.data(), digits.size(), "%.*g", precision, magnitude);
    if (std::strtod(digits.data(), nullptr) == magnitude) break;
  }
  char* const end = digits.data() + std::max(length, 0);
#endif
  std::replace(digits.data(), end, 'e', 'E');
  return text.append(digits.data(), end);
}

}  // namespace horoskop
