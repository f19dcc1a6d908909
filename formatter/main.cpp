/*
 * Runs a Printor on the real console and disk; its result becomes the exit status.
 */
#include "formatter/printor.h"

int main(int argc, char** argv) {
  lit::StdConsole console;
  lit::DiskFileSystem files;
  lit::AmpleMemory memory;
  lit::formatter::Printor printor(console, files, memory, lit::Arguments::from_main(argc, argv));
  return printor.run();
}
