// horoskop on a web page: the program runs in a working directory in memory,
// its data fetched from the site and its entry kept in the browser.
#include <filesystem>

#include "app/program.h"
#include "hosts/web/web_host.h"

int main() {
  const std::filesystem::path directory = "/horoskop";
  std::filesystem::create_directories(directory);
  const auto page = horoskop::makeWebPage();
  page->restoreKeptFiles(directory);
  horoskop::runProgram(page->host(), directory, &page->store());
  page->finish();
  return 0;
}
