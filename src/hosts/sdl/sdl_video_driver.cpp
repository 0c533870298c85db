#include "hosts/sdl/sdl_video_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "hosts/common/name_list.h"

namespace horoskop {
namespace {

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether SDL_VIDEODRIVER (one name, or several separated by commas) names the driver.
bool driverAskedFor(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return nameListHolds(asked ? asked : "", driver);
}

}  // namespace

// A window needs a display; SDL's own choice is respected when one is named.
bool displayNamed() {
  return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY") || environmentSet("SDL_VIDEODRIVER");
}

// When no display can be opened, SDL falls back to drivers that show nothing
// to anybody; a window there would wait for keys that never come.
bool videoDriverShowsAWindow() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  return (driver != "offscreen" && driver != "dummy") || driverAskedFor(driver);
}

}  // namespace horoskop
