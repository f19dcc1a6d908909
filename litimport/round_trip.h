#pragma once
// The proof that a LIT source means what the program meant: EMITTOR runs
// on it in memory, and its Pascal file must hold the tokens the writer
// planned, in order (comments aside, which the compiler does not read).
#include <string>
#include <vector>

#include "litimport/code_writer.h"

namespace litimport {

struct RoundTrip {
  bool same = false;
  int line = 0;         // the program's line where the Pascal file first differs
  std::string reason;   // what differs, or what EMITTOR reported
  std::string pascal;   // EMITTOR's Pascal file
  int pascal_line = 0;  // for a token that must keep its line: the line it has there
};

RoundTrip check_round_trip(const std::string& lit_source, const std::vector<Expected>& expected);

}  // namespace litimport
