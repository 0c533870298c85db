// horoskop: the personal daily horoscope, run in the current directory.
#include <exception>
#include <iostream>

#include "app/program.h"
#include "hosts/sdl_host.h"

int main() {
  int status = 0;
  try {
    // The host lives in this scope only: its end restores the terminal before
    // anything below is printed.
    auto host = horoskop::makeSdlHost();
    status = static_cast<int>(horoskop::runProgram(*host, std::filesystem::current_path()));
  } catch (const std::exception& error) {
    std::cerr << "horoskop: " << error.what() << "\n";
    return 1;
  }
  return status;
}
