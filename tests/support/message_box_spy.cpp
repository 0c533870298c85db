// Preloaded into the window program by its tests: takes the place of SDL's
// message box, adds the box's title and text to the file that
// MESSAGE_BOX_SPY names, and returns as if the box had been closed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

extern "C" DECLSPEC int SDLCALL SDL_ShowSimpleMessageBox(Uint32, const char* title, const char* message, SDL_Window*) {
  const char* log = std::getenv("MESSAGE_BOX_SPY");
  if (log == nullptr) return -1;
  FILE* out = std::fopen(log, "a");
  if (out == nullptr) return -1;
  std::fprintf(out, "%s\n%s\n", title, message);
  std::fclose(out);
  return 0;
}
