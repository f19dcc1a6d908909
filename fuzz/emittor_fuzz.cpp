// A whole extractor run on arbitrary bytes: the master file, a change file
// and an include file, split at the byte 0xFE, with the option letters
// chosen by the first byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extractor/emittor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t flags = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string parts[3];
  size_t part = 0;
  for (char c : rest) {
    if (static_cast<uint8_t>(c) == 0xFE && part < 2) {
      ++part;
      continue;
    }
    parts[part].push_back(c);
  }
  lit::MemoryFileSystem files;
  // Macros may expand exponentially; such a run ends when its output no
  // longer fits, as it would on a full disk.
  files.max_file_size = 1 << 20;
  files.files["m.lit"] = parts[0];
  files.files["c.ch"] = parts[1];
  files.files["inc"] = parts[2];
  std::vector<std::string> args = {"m.lit", "c.ch"};
  if (flags & 1) args.push_back("/d");
  if (flags & 2) args.push_back("/m");
  if (flags & 4) args.push_back("/c");
  if (flags & 8) args.push_back("c.ch");
  lit::CapturedConsole console;
  lit::AmpleMemory memory;
  lit::Emittor emittor(console, files, memory, lit::Arguments(args));
  emittor.run();
  return 0;
}
