// The inline assembler on arbitrary statement text; the first byte chooses
// whether comment notes are written.
#include <cstddef>
#include <cstdint>

#include "assembler/inline_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  lit::CapturedConsole console;
  lit::assembler::InlineAssembler assembler(console);
  assembler.start_inline_input();
  for (size_t i = 1; i < size; ++i)
    if (!assembler.append_inline_input(static_cast<char>(data[i]))) break;
  try {
    assembler.assemble_inline(data[0] & 1);
  } catch (const lit::RunStop&) {
  }
  return 0;
}
