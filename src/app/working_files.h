// The working files that the exit routine deletes when they are present:
// "temp.dat", which nothing writes, and the average file.
#pragma once

#include <array>
#include <string_view>

#include "daily/daily_record.h"

namespace horoskop {

inline constexpr std::string_view kTemporaryFileName = "temp.dat";
inline constexpr std::array<std::string_view, 2> kExitRoutineDeletes = {kTemporaryFileName, kAverageFileName};

}  // namespace horoskop
