/*
 * Asks the X server whether a window manager has announced itself when SDL runs the window on X11
 * and the build has Xlib; in the remaining cases the answer is yes.
 */
#include "hosts/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(HOROSKOP_WITH_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define HOROSKOP_HAS_X11 1
#endif

namespace horoskop {

#ifdef HOROSKOP_HAS_X11
namespace {

// A running manager that follows the desktop conventions names its own window
// in this property of the root window.
bool supportingWindowManagerCheck(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The True above asks for an existing atom only, so None means that no client has ever used the
  // name.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &remaining, &data);
  // A missing property also returns Success, but with type None and no items.
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace
#endif

bool windowManagerRuns(SDL_Window* window) {
#ifdef HOROSKOP_HAS_X11
  SDL_SysWMinfo info;
  // SDL fills the structure only for a caller that states its version first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return supportingWindowManagerCheck(info.info.x11.display);
#else
  (void)window;
#endif
  return true;
}

}  // namespace horoskop
