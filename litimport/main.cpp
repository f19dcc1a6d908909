/*
 * Hands the command-line arguments, without the program name, to run_litimport.
 */
#include <iostream>
#include <string>
#include <vector>

#include "litimport/litimport.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return litimport::run_litimport(args, std::cout, std::cerr);
}
