// A whole litimport conversion on arbitrary bytes: the Pascal reader, the
// joints, the LIT writer and the round trip through EMITTOR in memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "litimport/import_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  litimport::import_program(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  return 0;
}
