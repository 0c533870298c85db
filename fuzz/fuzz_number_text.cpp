// The number parser and the two conversions on arbitrary texts. Besides
// surviving every text, they must agree with each other: numberFromText is the
// parser after the leading blanks, a whole decimal number of up to 15 digits
// comes out exactly, and numberToText writes what numberFromText reads back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/number_text.h"

namespace {

using namespace horoskop;

bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and 1..15 digits, then something that is no digit, point
// or exponent letter: such a text has an exact value any reader agrees on.
bool isPlainWholeNumber(std::string_view text, std::size_t& length) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  const std::size_t digits = i - digitsStart;
  if (digits == 0 || digits > 15) return false;
  if (i < text.size()) {
    const char after = text[i];
    if (after == '.' || after == 'e' || after == 'E' || after == 'd' || after == 'D') return false;
  }
  length = i;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  const double parsed = parseNumber(text);
  const double fromText = numberFromText(text);

  const std::size_t start = text.find_first_not_of(" \t\n");
  const double afterBlanks = start == std::string_view::npos ? 0 : parseNumber(text.substr(start));
  fuzz::require(sameValue(fromText, afterBlanks), "numberFromText is not the parser after the blanks");
  fuzz::require(!std::isnan(parsed), "the parser gave not-a-number");

  std::size_t length = 0;
  if (isPlainWholeNumber(text, length)) {
    const std::string digits(text.substr(0, length));
    const double exact = static_cast<double>(std::strtoll(digits.c_str(), nullptr, 10));
    fuzz::require(parsed == exact, "a whole number of up to 15 digits is not exact");
  }

  for (const double value : {parsed, std::floor(parsed), -parsed}) {
    const std::string written = numberToText(value);
    fuzz::require(!written.empty() && (written.front() == ' ' || written.front() == '-'),
                  "numberToText wrote no sign character");
    fuzz::require(sameValue(numberFromText(written), value == 0 ? 0 : value),
                  "numberFromText does not read back what numberToText wrote");
  }
  return 0;
}
