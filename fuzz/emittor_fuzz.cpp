// A whole extractor run on arbitrary bytes.
#include "fuzz/emittor_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lit::run_emittor_on_fuzz_input(data, size, 1 << 20);
  return 0;
}
