/*
 * Runs the server between standard input and output over disk files.
 */
#include <iostream>

#include "litls/server.h"

int main() {
  std::ios::sync_with_stdio(false);
  lit::DiskFileSystem disk;
  lit::litls::Server server(disk, std::cout);
  return server.run(std::cin);
}
