#pragma once
// How the extractor's fuzz target reads its input: the first byte chooses
// the option letters and the capacity factor, the rest is the master file, a
// change file and an include file, split at the byte 0xFE.
//
// Bits 5 and 6 of the first byte choose --capacity=K with K = 1, 2, 3 or 8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extractor/emittor.h"
#include "fuzz/fuzz_input_parts.h"

namespace lit {

inline int run_emittor_on_fuzz_input(const uint8_t* data, size_t size, size_t max_output,
                                     std::string* console_text = nullptr) {
  if (size == 0) return 0;
  FuzzInputParts input = split_fuzz_input(data, size);
  uint8_t flags = input.flags;
  const auto& parts = input.files;
  MemoryFileSystem files;
  // Macros may expand exponentially; such a run ends when its output no
  // longer fits, as it would on a full disk.
  files.max_file_size = max_output;
  files.files["m.lit"] = parts[0];
  files.files["c.ch"] = parts[1];
  files.files["inc"] = parts[2];
  std::vector<std::string> args = {"m.lit", "c.ch"};
  if (flags & 1) args.push_back("/d");
  if (flags & 2) args.push_back("/m");
  if (flags & 4) args.push_back("/c");
  if (flags & 8) args.push_back("c.ch");
  if (flags & 16) args.push_back("/u");  // bytes 128 to 255 kept
  int k = fuzz_capacity_factor(flags >> 5);
  if (k > 1) args.push_back("--capacity=" + std::to_string(k));
  CapturedConsole console;
  AmpleMemory memory;
  extractor::Emittor emittor(console, files, memory, Arguments(args));
  int code = emittor.run();
  if (console_text) *console_text = console.text();
  return code;
}

}  // namespace lit
