// horoskop: the personal daily horoscope, run in the current directory.
#include "app/program.h"
#include "hosts/sdl_host.h"

int main() {
  auto host = horoskop::makeSdlHost();
  return static_cast<int>(horoskop::runProgram(*host, std::filesystem::current_path()));
}
