// The two conversions between numbers and their text form, shared by every
// reader of a data file and by whatever writes a number.
#pragma once

#include <string>
#include <string_view>

namespace horoskop {

// The number at the start of a text ("&H1F", "-1.5E3", "12abc"); 0 when there is
// none. Values too large for a double come out as infinity, never as a fault.
double parseNumber(std::string_view text);
// Leading blanks, tabs and line feeds skipped, then parseNumber.
double numberFromText(std::string_view text);
// Whether numberFromText finds a number (at least one digit) rather than
// giving 0 for none.
bool holdsNumber(std::string_view text);
// A blank or a minus sign, then the digits; e.g. " 57", "-3", " 0". A number
// that is not whole is written in the shortest form that numberFromText reads
// back to the same value (" 0.5", " 1E-07"); infinity as " 1E+9999" or
// "-1E+9999", which reads back as infinity, and not-a-number as " NaN", which
// reads back as 0.
std::string numberToText(double value);

}  // namespace horoskop
