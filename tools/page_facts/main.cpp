// horoskop-page-facts FILE: writes what the web page knows of the program's
// screen into FILE, an ES module.
#include <fstream>
#include <iostream>

#include "page_facts/page_facts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: horoskop-page-facts FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  horoskop::writePageFacts(out, horoskop::corePageFacts());
  out.close();
  if (!out) {
    std::cerr << "horoskop-page-facts: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
