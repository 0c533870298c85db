// What a fatal run-time error means, in one German sentence for a reader who
// sees only the report's number: shown beside the report where there is room
// for it (the window program's message box, the web page).
#pragma once

#include <string>
#include <string_view>

#include "platform/fatal_error.h"

namespace horoskop {

// UTF-8. `folder` is the folder of the program's files as the reader knows
// it; empty where the reader has no folder (a web page), and it is then left
// out of the sentence.
std::string explainFatalError(const FatalError& error, std::string_view folder);

}  // namespace horoskop
