/*
 * Runs the extractor on the real console and disk; its result becomes the exit status.
 */
#include "extractor/emittor.h"

int main(int argc, char** argv) {
  lit::StdConsole console;
  lit::DiskFileSystem files;
  lit::AmpleMemory memory;
  lit::extractor::Emittor emittor(console, files, memory, lit::Arguments::from_main(argc, argv));
  return emittor.run();
}
