// The standard streams as the window program needs them, whatever it was
// started with: a closed or failing output is a write that fails, never the
// end of the program, so the message box still shows why it ended.
#pragma once

namespace horoskop {

// Gives each of the three standard descriptors that is closed /dev/null, so
// that no file the program opens takes its number and receives the console's
// text; and ignores SIGPIPE, so that a pipe nobody reads fails the write
// (EPIPE) instead of ending the program.
void prepareStandardStreams();

}  // namespace horoskop
