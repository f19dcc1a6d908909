#pragma once
// A watcher of the inline assembler, for tools that need to know which
// statement each character of the object code came from. Its hook is
// compiled only into the observed build of the assembler library
// (assembler_observed), which litmap links through the observed extractor;
// EMITTOR's build has none, so its code is what it was without it.
#include <cstdint>

namespace lit::assembler {

class AssemblyObserver {
 public:
  virtual ~AssemblyObserver() = default;
  // A statement begins: its first character that is not a blank stands at
  // position input_pos of the input text (from 0), and the object code it
  // appends (bytes, comment note, error note, line end) begins at position
  // object_pos of the object code. Every character of the object code
  // belongs to the statement that began last before it.
  virtual void statement_started(int input_pos, int object_pos) = 0;
};

}  // namespace lit::assembler
