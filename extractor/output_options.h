#pragma once
// The command-line options that change what the Pascal output writes.

namespace lit::extractor {

struct OutputOptions {
  bool optimise_div = false;         // /d: division by a power of two becomes a shift
  bool optimise_mod = false;         // /m: remainder by a power of two becomes a mask
  bool comments_in_inlines = false;  // /c: assembler lines copied as comments
};

}  // namespace lit::extractor
