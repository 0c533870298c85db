// The message box in which the window program tells a reader without a
// terminal why it ended, or why the horoskop command did not start it. The
// box is a program of its own (the window program started as
// `horoskop --message TEXT`), so that it never outlives the program that
// shows it.
#pragma once

#include <functional>
#include <string_view>

namespace horoskop {

// `horoskop --message TEXT`: shows TEXT (UTF-8) in an error box titled
// "Horoskop" until it is closed. 0 when it was shown, 3 when there is no
// display to show it on. SIGTERM, SIGINT, SIGHUP and SIGQUIT end it, and so
// does the end of the program that started it.
int runMessageBoxProgram(std::string_view text);

// Shows TEXT in such a box and returns once it is closed, or once
// `endRequested` says so, which closes it.
void showMessageBox(std::string_view text, const std::function<bool()>& endRequested);

}  // namespace horoskop
