// The zodiac signs: the twelve, each with its number and its German name, and
// the sign of a birth date, the month-day number tested against the ranges of
// the twelve.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace horoskop {

struct PersonalData;

inline constexpr int kZodiacSignCount = 12;

// One of the twelve signs. Its number, 1 (Wassermann) to 12 (Steinbock), is
// its place in the order of the sign data files: sign k reads "k.vga".
class ZodiacSign {
 public:
  // `number` is 1..12.
  constexpr explicit ZodiacSign(int number) : number_(number) {}

  // The sign whose name is exactly `name` (same bytes, same letter case), if any.
  static std::optional<ZodiacSign> named(std::string_view name);
  // The twelve in the order of their numbers.
  static constexpr std::array<ZodiacSign, kZodiacSignCount> all();

  constexpr int number() const { return number_; }
  // The German name in code page 437 ("L\x94we", "Sch\x81tze").
  std::string_view name() const;
  // "1.vga" ... "12.vga".
  std::string dataFileName() const;

  bool operator==(const ZodiacSign&) const = default;

 private:
  int number_ = 1;
};

constexpr std::array<ZodiacSign, kZodiacSignCount> ZodiacSign::all() {
  return {ZodiacSign(1), ZodiacSign(2), ZodiacSign(3), ZodiacSign(4),  ZodiacSign(5),  ZodiacSign(6),
          ZodiacSign(7), ZodiacSign(8), ZodiacSign(9), ZodiacSign(10), ZodiacSign(11), ZodiacSign(12)};
}

// The fourth line of the personal data: one of the twelve signs, or a text
// that names none (empty after a birth date outside every range, or whatever
// a file edited by hand holds), which is kept and written back as it is.
class SignLine {
 public:
  SignLine() = default;
  SignLine(ZodiacSign sign) : sign_(sign) {}
  // A line as the file holds it: the sign it names exactly, or the text itself.
  SignLine(std::string_view text);
  SignLine(const std::string& text) : SignLine(std::string_view(text)) {}
  SignLine(const char* text) : SignLine(std::string_view(text)) {}

  const std::optional<ZodiacSign>& zodiacSign() const { return sign_; }
  // The line as it is written: the sign's name, or the text that names none.
  std::string_view text() const;

  bool operator==(const SignLine&) const = default;

 private:
  std::optional<ZodiacSign> sign_;
  std::string otherText_;  // only when the line names no sign
};

// Assigns personal.sign when the birth date falls in a range; otherwise leaves it.
void signFromBirthDate(PersonalData& personal);

}  // namespace horoskop
