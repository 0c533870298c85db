// Scans over many bytes that the data files make hot on every main screen:
// the carriage returns of a whole block of a sign data file, and a date
// inside each of thousands of message entries. Both use the widest
// comparisons the processor offers and give what a plain loop would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace horoskop {

// The positions of the carriage returns among bytes[0, count), in order, at
// the start of `positions` (enlarged as needed, never shrunk: entries beyond
// the result are left as they are); how many there are.
std::size_t listCarriageReturns(const unsigned char* bytes, std::size_t count, std::vector<std::uint32_t>& positions);

// Whether `part` occurs in `text` (the empty part occurs in every text).
bool containsText(std::string_view text, std::string_view part);

}  // namespace horoskop
