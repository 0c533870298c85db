// Whether a window manager looks after the window: full screen, frames and
// stacking are its to give, and without one the window must do them itself.
#pragma once

#include <SDL.h>

namespace horoskop {

// True where the window system has a manager (always on systems other than
// X11, where the compositor is the manager); false on an X display without one.
bool windowManagerRuns(SDL_Window* window);

}  // namespace horoskop
