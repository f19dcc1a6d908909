#include <iostream>

#include "litmap/litmap.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  lit::DiskFileSystem files;
  lit::Litmap litmap(files, lit::Arguments::from_main(argc, argv), std::cin, std::cout, std::cerr);
  return litmap.run();
}
