// The stored user record: first and last name (upper-cased), birth date and
// zodiac sign, kept in "daten.vga" between runs.
#pragma once

#include <string>
#include <string_view>

#include "person/zodiac.h"
#include "platform/text_file.h"

namespace horoskop {

struct PersonalData {
  std::string firstName;
  std::string lastName;
  std::string birthDate;
  SignLine sign;
};

inline constexpr std::string_view kPersonalDataFile = "daten.vga";
// The file's line that holds the sign's name, from 1: the fields are its lines in the order above.
inline constexpr int kPersonalDataSignLine = 4;
// The spelling under which the first-run check looks for the file.
inline constexpr std::string_view kPersonalDataCheckedName = "Daten.vga";

// Letters a-z and the accented letters of the table to capitals; every other byte unchanged.
std::string upperCase(std::string_view text);

// Upper-cases the typed names into `personal` and writes the four fields.
void writePersonalData(TextFile& files, PersonalData& personal, std::string_view typedFirstName,
                       std::string_view typedLastName);
void readPersonalData(TextFile& files, PersonalData& personal);
void deletePersonalData(TextFile& files);

}  // namespace horoskop
