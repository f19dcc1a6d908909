// Whole runs of the extractor on an in-memory file set: the start-up's
// memory messages and sizing, and a run whose output does not fit.
#include "extractor/emittor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lit::extractor {
namespace {

// Memory in which no single block above a given size can be had.
class FragmentedMemory final : public Memory {
 public:
  explicit FragmentedMemory(size_t max_block) : max_block_(max_block) {}
  bool obtain(size_t bytes) override { return bytes <= max_block_; }
  size_t largest_free_block() const override { return max_block_; }

 private:
  size_t max_block_;
};

struct RunResult {
  std::string console;
  int exit_code;
};

RunResult run(MemoryFileSystem& files, Memory& memory, std::vector<std::string> args) {
  CapturedConsole console;
  Emittor emittor(console, files, memory, Arguments(std::move(args)));
  int code = emittor.run();
  return {console.text(), code};
}

const std::string fatal = "\n(That was a fatal error, my friend.)";

TEST(EmittorStartUp, MemoryMessages) {
  struct Case {
    size_t budget;
    std::string console;
  } cases[] = {
      {2 * slot_bytes - 1, "\nNo memory for the litfile and a changefile." + fatal},
      {6 * slot_bytes + 8191, "\nNo buffer for the pascal file." + fatal},
      {6 * slot_bytes + 8192 + 15999, "\n! no memory for byte_mem" + fatal},
      {6 * slot_bytes + 8192 + 16000 + 15999, "\n! no memory for tok_mem" + fatal},
  };
  // A stop at the start leaves no output file, and the files of an
  // earlier run as they were.
  for (const auto& c : cases) {
    for (bool earlier : {false, true}) {
      MemoryFileSystem files;
      files.files["p.lit"] = "@ x\n@p y\n";
      if (earlier) files.files["p.PAS"] = "old\r\n";
      LimitedMemory memory(c.budget);
      RunResult r = run(files, memory, {"p.lit", "p.lit"});
      EXPECT_EQ(r.console, c.console) << c.budget;
      EXPECT_EQ(r.exit_code, 3);
      EXPECT_EQ(files.files.count("p.PAS"), earlier ? 1u : 0u) << c.budget;
      if (earlier) {
        EXPECT_EQ(files.files["p.PAS"], "old\r\n");
      }
      EXPECT_EQ(files.files.count("p.lit.POO"), 0u);
    }
  }
}

// With --capacity=2 the sizing starts, steps and stops at twice the usual
// bank sizes, so the smallest stores ask for twice as much.
TEST(EmittorStartUp, MemoryMessagesWithTwiceTheCapacity) {
  struct Case {
    size_t budget;
    std::string console;
  } cases[] = {
      {6 * slot_bytes + 8192 + 31999, "\n! no memory for byte_mem" + fatal},
      {6 * slot_bytes + 8192 + 32000 + 31999, "\n! no memory for tok_mem" + fatal},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["p.lit"] = "@ x\n@p y\n";
    LimitedMemory memory(c.budget);
    RunResult r = run(files, memory, {"p.lit", "--capacity=2", "p.lit"});
    EXPECT_EQ(r.console, c.console) << c.budget;
    EXPECT_EQ(r.exit_code, 3);
  }
  MemoryFileSystem files;
  files.files["p.lit"] = "@ x\n@p y\n";
  LimitedMemory memory(6 * slot_bytes + 8192 + 64000);
  RunResult r = run(files, memory, {"p.lit", "--capacity=2", "p.lit"});
  EXPECT_EQ(r.exit_code, 0) << r.console;
}

TEST(EmittorStartUp, SmallMemoryGivesFewerSlotsAndSmallerBanks) {
  // Blocks of at most 16000 bytes: three slots, and banks of 1000 characters.
  FragmentedMemory memory(16000);
  MemoryFileSystem files;
  files.files["p.lit"] = "@ x\n@i a\n";
  files.files["p.ch"] = "";  // exhausted at once, so its slot is free again
  files.files["a"] = "@i b\n";
  files.files["b"] = "@i c\n";
  files.files["c"] = "";
  RunResult r = run(files, memory, {"p.lit", "p.ch"});
  EXPECT_EQ(r.console,
            "This is EMITTOR, Version 4/ZR33 1.1\n\n@i c: no more than 3 open files." + fatal);
  EXPECT_EQ(r.exit_code, 3);

  // Entries 1, 17, 33 and 49 share bank 1, which now holds 1000 characters:
  // four names of 250 fill it exactly, the next one in it does not fit.
  std::string source = "@ x\n@p\n";
  for (int i = 1; i <= 65; ++i) {
    if (i % 16 == 1 && i < 65)
      source += std::string(249, static_cast<char>('a' + i / 16)) + std::to_string(i % 10) + "\n";
    else
      source.append("n").append(std::to_string(i)).append("\n");
  }
  files.files["p.lit"] = source;
  r = run(files, memory, {"p.lit", "p.ch"});
  EXPECT_EQ(r.console.find("! Sorry"),
            r.console.find("! Sorry, byte memory capacity exceeded. (l.67)"))
      << r.console;
  EXPECT_NE(r.console.find("! Sorry"), std::string::npos);
  EXPECT_EQ(r.exit_code, 3);
}

TEST(EmittorOutput, OutputThatDoesNotFitIsAnInternalError) {
  // Each macro doubles the one below it: the output grows to 2^40 words.
  MemoryFileSystem files;
  files.max_file_size = 1 << 16;
  std::string source = "@ x\n";
  for (int i = 0; i < 40; ++i)
    source.append("@d m")
        .append(std::to_string(i))
        .append("==m")
        .append(std::to_string(i + 1))
        .append(" m")
        .append(std::to_string(i + 1))
        .append("\n");
  source += "@d m40==word\n@p m0\n";
  files.files["p.lit"] = source;
  AmpleMemory memory;
  RunResult r = run(files, memory, {"p.lit", "p.lit"});
  EXPECT_EQ(r.exit_code, 101);
  ASSERT_GE(r.console.size(), 20u);
  EXPECT_EQ(r.console.substr(r.console.size() - 20), "Internal error #101\n");
}

// Output files are written out before the outcome message: a disk that
// fills during the last writes gives an internal error and no outcome, and
// the files of an earlier run stay as they were.
TEST(EmittorOutput, AFullDiskAtTheEndIsNeverShownAsSuccess) {
  struct Case {
    const char* what;
    std::string source;
    size_t max_file_size;
  } cases[] = {
      // The Pascal file "{1:}a:=bcdefgh;{:1}" and its line end do not fit.
      {"Pascal file", "@ x\n@p a:=bcdefgh;\n", 20},
      // The Pascal file "{1:}s:=256;{:1}" fits; the pool's "03abc" line
      // with its check-sum line does not.
      {"pool file", "@ x\n@p s:=\"abc\";\n", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.max_file_size = c.max_file_size;
    files.files["p.lit"] = c.source;
    files.files["p.PAS"] = "earlier Pascal";
    files.files["p.lit.POO"] = "earlier pool";
    AmpleMemory memory;
    RunResult r = run(files, memory, {"p.lit", "p.lit"});
    EXPECT_EQ(r.console,
              "This is EMITTOR, Version 4/ZR33 1.1\n\nWriting the output file\nDone."
              "Internal error #101\n");
    EXPECT_EQ(r.exit_code, 101);
    EXPECT_EQ(files.files["p.PAS"], "earlier Pascal");
    EXPECT_EQ(files.files["p.lit.POO"], "earlier pool");
    EXPECT_EQ(files.files.size(), 3u);
  }
}

}  // namespace
}  // namespace lit::extractor
