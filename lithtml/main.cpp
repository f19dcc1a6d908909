/*
 * Hands the arguments and both consoles to run_lithtml and returns its code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "lithtml/lithtml.h"

int main(int argc, char** argv) {
  return lithtml::run_lithtml(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
