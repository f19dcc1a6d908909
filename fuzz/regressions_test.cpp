// Inputs the fuzzers found, run again as whole runs on the in-memory file
// set: each must end, within the output limit, through the exit routine.
// The extractor's inputs lie in the folder itself, the formatter's in its
// printor folder, lithtml's in its lithtml folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/emittor_input.h"
#include "fuzz/lithtml_input.h"
#include "fuzz/printor_input.h"

namespace lit {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> found_inputs(const fs::path& dir) {
  std::vector<fs::path> paths;
  if (!fs::is_directory(dir)) return paths;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) paths.push_back(entry.path());
  return paths;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each found input runs as found and once more with a larger capacity
// factor, chosen by the bits of its first byte (K = 3 for both programs).
std::vector<std::string> as_found_and_larger(const fs::path& path, uint8_t capacity_bits) {
  std::string data = read_bytes(path);
  std::vector<std::string> runs = {data};
  if (!data.empty()) {
    data[0] = static_cast<char>(static_cast<uint8_t>(data[0]) | capacity_bits);
    runs.push_back(data);
  }
  return runs;
}

TEST(FuzzRegressions, EveryFoundExtractorInputEnds) {
  int seen = 0;
  for (const fs::path& path : found_inputs(LITPAS_REGRESSIONS_DIR))
    for (const std::string& data : as_found_and_larger(path, 0x40)) {
      auto start = std::chrono::steady_clock::now();
      std::string console;
      int code = run_emittor_on_fuzz_input(reinterpret_cast<const uint8_t*>(data.data()),
                                           data.size(), 1 << 20, &console);
      EXPECT_LT(seconds_since(start), 10.0) << path;
      // These grow their output without end: they stop at the full disk.
      EXPECT_EQ(code, 101) << path;
      EXPECT_NE(console.find("Internal error #101\n"), std::string::npos) << path;
      ++seen;
    }
  EXPECT_GT(seen, 0);
}

TEST(FuzzRegressions, EveryFoundFormatterInputEnds) {
  std::vector<fs::path> paths = found_inputs(fs::path(LITPAS_REGRESSIONS_DIR) / "printor");
  if (paths.empty()) GTEST_SKIP() << "no formatter inputs found so far";
  for (const fs::path& path : paths)
    for (const std::string& data : as_found_and_larger(path, 0x10)) {
      auto start = std::chrono::steady_clock::now();
      PrintorFuzzRun run = run_printor_on_fuzz_input(reinterpret_cast<const uint8_t*>(data.data()),
                                                     data.size(), 1 << 20);
      EXPECT_LT(seconds_since(start), 10.0) << path;
      // A normal end (with or without errors), a fatal stop, or a document
      // that filled the disk; never an unexpected failure.
      EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1 || run.exit_code == 3 ||
                  run.exit_code == 101)
          << path << " ended with " << run.exit_code << ":\n"
          << run.console;
      if (run.exit_code != 101) {
        EXPECT_TRUE(ends_with_outcome(run.console)) << path << run.console;
      }
    }
}

TEST(FuzzRegressions, EveryFoundLithtmlInputMakesAPage) {
  std::vector<fs::path> paths = found_inputs(fs::path(LITPAS_REGRESSIONS_DIR) / "lithtml");
  if (paths.empty()) GTEST_SKIP() << "no lithtml inputs found so far";
  for (const fs::path& path : paths) {
    std::string data = read_bytes(path);
    auto start = std::chrono::steady_clock::now();
    LithtmlFuzzRun run =
        run_lithtml_on_fuzz_input(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_LT(seconds_since(start), 10.0) << path;
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1)
        << path << " ended with " << run.exit_code;
    EXPECT_TRUE(run.page_written) << path;
    EXPECT_TRUE(is_utf8(run.page)) << path;
    EXPECT_LE(run.page.size(), largest_page(data.size())) << path;
  }
}

}  // namespace
}  // namespace lit
