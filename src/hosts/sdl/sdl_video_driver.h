// Whether the SDL host can show a window: a display must be named, and the
// video driver SDL chose must show its window to somebody.
#pragma once

namespace horoskop {

// A display is named (X11, Wayland), or SDL_VIDEODRIVER names SDL's own choice.
bool displayNamed();

// With SDL's video opened: the driver it chose shows a window. The drivers
// that show nothing count only when SDL_VIDEODRIVER asks for them.
bool videoDriverShowsAWindow();

}  // namespace horoskop
