// The daily message file "water.vga": the last line that names today becomes
// the ticker line.
#pragma once

#include <cstddef>

namespace horoskop {

struct Program;

inline constexpr std::size_t kMessageListCapacity = 2000;
inline constexpr std::size_t kMessageLineLength = 155;  // a line is kept up to here

// Reads the whole file into the message list, then keeps the last entry that
// contains the ticker's date text; without one the ticker line stays as it was.
void loadTickerLine(Program& program);

}  // namespace horoskop
