/*
 * Joins the disk files, the command-line arguments and the standard streams in one Litmap, whose
 * run() result becomes the exit code.
 */
#include <iostream>

#include "litmap/disk_names.h"
#include "litmap/litmap.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  lit::DiskFileSystem files;
  lit::litmap::Litmap litmap(files, lit::Arguments::from_main(argc, argv), std::cin, std::cout,
                             std::cerr);
  litmap.set_name_display(lit::litmap::name_on_disk);
  return litmap.run();
}
