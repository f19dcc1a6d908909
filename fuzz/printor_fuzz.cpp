// A whole formatter run on arbitrary bytes. Besides the sanitizers' checks,
// a run must end as the formatter's own runs end: never through an
// unexpected failure, with an outcome message once the exit routine ran,
// and after a normal end with a document whose first line loads the macros
// on its own.
#include <cstdlib>

#include "fuzz/printor_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lit::PrintorFuzzRun run = lit::run_printor_on_fuzz_input(data, size, 1 << 20);
  if (size == 0) return 0;
  // 102 and 103: an exception nobody expected (no memory on an ample
  // machine, or any other), caught by the run shell.
  if (run.exit_code == 102 || run.exit_code == 103) std::abort();
  bool normal_end = run.exit_code == 0 || run.exit_code == 1;
  if ((normal_end || run.exit_code == 3) && !lit::ends_with_outcome(run.console)) std::abort();
  if (normal_end && run.qel.rfind("\\input litmac\r\n", 0) != 0) std::abort();
  // A run that does not end normally leaves no document.
  if (!normal_end && !run.qel.empty()) std::abort();
  return 0;
}
