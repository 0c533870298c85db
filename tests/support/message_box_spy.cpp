// Preloaded into the window program by its tests: takes the place of SDL's
// message box, adds the box's title with the character set it would be
// drawn in (that of the locale the environment names, as SDL takes it) and
// its text to the file that MESSAGE_BOX_SPY names, and returns as if the box
// had been closed.
#include <SDL.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

extern "C" DECLSPEC int SDLCALL SDL_ShowSimpleMessageBox(Uint32, const char* title, const char* message, SDL_Window*) {
  const char* log = std::getenv("MESSAGE_BOX_SPY");
  if (log == nullptr) return -1;
  FILE* out = std::fopen(log, "a");
  if (out == nullptr) return -1;
  std::setlocale(LC_ALL, "");
  std::fprintf(out, "%s [%s]\n%s\n", title, nl_langinfo(CODESET), message);
  std::fclose(out);
  return 0;
}
