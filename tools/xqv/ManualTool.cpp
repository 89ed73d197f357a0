// xqv_manual PAGE: prints the manual page PAGE with its option lists made
// again from xqv's command tables, so that the page never lists other
// options than the program takes: docs/xqv.1 is what this prints for it.
#include <fstream>
#include <iostream>
#include <sstream>

#include "CommandLine.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: xqv_manual PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream page;
  page << in.rdbuf();
  if (!in) {
    std::cerr << "xqv_manual: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::cout << xqv_tool::manualWithOptions(page.str());
  return std::cout.flush() ? 0 : 1;
}
