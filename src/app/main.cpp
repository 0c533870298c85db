// horoskop: the personal daily horoscope, run in the current directory.
// `horoskop --message TEXT` shows only a message box, for the horoskop command
// and for this program's own reports to a reader without a terminal.
// `horoskop --text` and `--json` print the day's horoscope instead of showing
// it, and need no display.
#include <exception>
#include <iostream>
#include <new>
#include <string_view>

#include "app/program.h"
#include "app/text_program.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/steady_clock.h"
#include "hosts/posix/standard_streams.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_message_box.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/replacement_file.h"

int main(int argc, char** argv) {
  horoskop::prepareStandardStreams();
  if (argc == 3 && std::string_view(argv[1]) == "--message") return horoskop::runMessageBoxProgram(argv[2]);
  if (argc == 2 && (std::string_view(argv[1]) == "--text" || std::string_view(argv[1]) == "--json")) {
    const auto format = std::string_view(argv[1]) == "--json" ? horoskop::TextFormat::Json : horoskop::TextFormat::Text;
    return horoskop::runTextProgram(format, std::filesystem::current_path(),
                                    {horoskop::localToday(), horoskop::localeCountryCode()}, std::cout, std::cerr);
  }
  int status = 0;
  try {
    // What a write that was killed left behind goes before anything is read.
    horoskop::removeAbandonedTemporaries(std::filesystem::current_path());
    // The host lives in this scope only: its end restores the terminal before
    // anything below is printed.
    auto host = horoskop::makeSdlHost();
    status = static_cast<int>(horoskop::runProgram(*host, std::filesystem::current_path()));
  } catch (const std::bad_alloc&) {
    // Out of memory outside the program's operations (the host starting or
    // ending): the same report as inside them.
    std::cout << horoskop::fatalErrorReport({horoskop::ErrorNumber::OutOfMemory,
                                             horoskop::locationNumber(horoskop::SourceLocation::current()), {}})
              << std::endl;
    return static_cast<int>(horoskop::ExitStatus::FatalError);
  } catch (const std::exception& error) {
    std::cerr << "horoskop: " << error.what() << "\n";
    return 1;
  }
  return status;
}
