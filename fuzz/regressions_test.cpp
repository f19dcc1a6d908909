// Inputs the fuzzers found, run again as whole runs on the in-memory file
// set: each must end, within the output limit, through the exit routine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/emittor_input.h"

namespace lit {
namespace {

TEST(FuzzRegressions, EveryFoundInputEnds) {
  namespace fs = std::filesystem;
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(LITPAS_REGRESSIONS_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto start = std::chrono::steady_clock::now();
    std::string console;
    int code = run_emittor_on_fuzz_input(reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                                         1 << 20, &console);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << entry.path();
    // These grow their output without end: they stop at the full disk.
    EXPECT_EQ(code, 101) << entry.path();
    EXPECT_NE(console.find("Internal error #101\n"), std::string::npos) << entry.path();
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace lit
