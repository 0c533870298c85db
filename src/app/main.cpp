// horoskop: the personal daily horoscope, run in the current directory.
#include <exception>
#include <iostream>
#include <new>

#include "app/program.h"
#include "hosts/sdl_host.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"

int main() {
  int status = 0;
  try {
    // The host lives in this scope only: its end restores the terminal before
    // anything below is printed.
    auto host = horoskop::makeSdlHost();
    status = static_cast<int>(horoskop::runProgram(*host, std::filesystem::current_path()));
  } catch (const std::bad_alloc&) {
    // Out of memory outside the program's operations (the host starting or
    // ending): the same report as inside them.
    std::cout << horoskop::fatalErrorReport({horoskop::ErrorNumber::OutOfMemory,
                                             horoskop::locationNumber(horoskop::SourceLocation::current())})
              << std::endl;
    return static_cast<int>(horoskop::ExitStatus::FatalError);
  } catch (const std::exception& error) {
    std::cerr << "horoskop: " << error.what() << "\n";
    return 1;
  }
  return status;
}
