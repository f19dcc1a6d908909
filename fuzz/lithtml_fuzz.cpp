// A whole lithtml run on arbitrary bytes as its document. Besides the
// sanitizers' checks: the run writes its page and ends with 0 or 1 (a
// compiled program, which is not read, with 3 and no page), the
// page is whole and well-formed UTF-8, and it is no larger than the bound
// on what a document may make the page grow to.
#include <cstdlib>

#include "fuzz/lithtml_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lit::LithtmlFuzzRun run = lit::run_lithtml_on_fuzz_input(data, size);
  // A compiled program is no document: the file layer does not open it.
  if (lit::is_compiled_program(data, size)) {
    if (run.exit_code != 3 || run.page_written) std::abort();
    return 0;
  }
  if (run.exit_code != 0 && run.exit_code != 1) std::abort();
  if (!run.page_written) std::abort();
  if (run.page.size() < 8 || run.page.compare(run.page.size() - 8, 8, "</html>\n") != 0)
    std::abort();
  if (!lit::is_utf8(run.page)) std::abort();
  if (run.page.size() > lit::largest_page(size)) std::abort();
  return 0;
}
