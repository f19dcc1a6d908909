#pragma once
// How the formatter's fuzz target reads its input: the first byte chooses
// the command line, the rest is the master file, a change file and an
// include file, split at the byte 0xFE.
//
// Bit 0 of the first byte leaves out the change-file argument, so the
// formatter takes the master's own name for its change file and merges the
// master with itself. Bit 1 names the master without its extension, so it
// is found through the LIT default. Bit 2 adds --8bit, which keeps the
// bytes 128 to 255. Bits 3 and 4 choose --capacity=K with K = 1, 2, 3 or 8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formatter/printor.h"
#include "fuzz/fuzz_input_parts.h"

namespace lit {

struct PrintorFuzzRun {
  int exit_code = 0;
  std::string console;
  std::string qel;
};

inline PrintorFuzzRun run_printor_on_fuzz_input(const uint8_t* data, size_t size,
                                                size_t max_output) {
  PrintorFuzzRun result;
  if (size == 0) return result;
  FuzzInputParts input = split_fuzz_input(data, size);
  uint8_t flags = input.flags;
  const auto& parts = input.files;
  MemoryFileSystem files;
  // A run whose document grows past the limit ends as on a full disk.
  files.max_file_size = max_output;
  bool bare_master = (flags & 2) != 0;
  std::string master = bare_master ? "m" : "m.lit";
  files.files[bare_master ? "m.LIT" : "m.lit"] = parts[0];
  files.files["c.ch"] = parts[1];
  files.files["inc"] = parts[2];
  std::vector<std::string> args = {master};
  if (!(flags & 1)) args.push_back("c.ch");
  if (flags & 4) args.push_back("--8bit");
  int k = fuzz_capacity_factor(flags >> 3);
  if (k > 1) args.push_back("--capacity=" + std::to_string(k));
  CapturedConsole console;
  AmpleMemory memory;
  formatter::Printor printor(console, files, memory, Arguments(args));
  result.exit_code = printor.run();
  result.console = console.text();
  auto qel = files.files.find("m.QEL");
  if (qel != files.files.end()) result.qel = qel->second;
  return result;
}

// The four outcome messages; every run that reaches the exit routine ends
// its console output with one of them.
inline bool ends_with_outcome(const std::string& console) {
  static const char* const outcomes[] = {"(No errors were found.)",
                                         "(Did you see the warning message above?)",
                                         "(Pardon me, but I think I spotted something wrong.)",
                                         "(That was a fatal error, my friend.)"};
  std::string text = console;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (const char* outcome : outcomes) {
    std::string o(outcome);
    if (text.size() >= o.size() && text.compare(text.size() - o.size(), o.size(), o) == 0)
      return true;
  }
  return false;
}

}  // namespace lit
