// `horoskop --text` and `horoskop --json`: the program sequence on a host that
// shows nothing, up to the main screen and its ticker, then the exit routine;
// the day's horoscope read back from that screen goes to standard output.
#pragma once

#include <filesystem>
#include <ostream>

#include "platform/host.h"

namespace horoskop {

enum class TextFormat { Text, Json };

// What the text program is told of the machine: what the window would take
// from its clock and locale.
struct TextProgramSetting {
  CalendarDate today;
  int countryCode = 49;
};

// Status 0 with the horoscope on `out`; 1 with a German sentence on `err`
// when no entry is stored yet (nothing is written then), at a date error and
// at a fatal run-time error (its report and what it means).
int runTextProgram(TextFormat format, const std::filesystem::path& directory, const TextProgramSetting& setting,
                   std::ostream& out, std::ostream& err);

}  // namespace horoskop
