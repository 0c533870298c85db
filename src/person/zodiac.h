// The zodiac sign from the birth date: the month-day number tested against
// the 24 ranges of the twelve signs.
#pragma once

#include <array>
#include <string_view>

namespace horoskop {

struct PersonalData;

// The twelve sign names in code page 437; sign k (1-based) uses the file "k.vga".
extern const std::array<std::string_view, 12> kZodiacSigns;

// Assigns personal.sign when the birth date falls in a range; otherwise leaves it.
void signFromBirthDate(PersonalData& personal);

}  // namespace horoskop
