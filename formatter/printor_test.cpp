// Whole runs of the formatter on an in-memory file set: the usage stop,
// the start-up's slot message, the first words of the Qel file after a
// fatal stop, and a run whose output does not fit.
#include "formatter/printor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/input_files.h"
#include "platform/exit_codes.h"

namespace lit::formatter {
namespace {

struct RunResult {
  std::string console;
  int exit_code;
};

RunResult run(MemoryFileSystem& files, Memory& memory, std::vector<std::string> args) {
  CapturedConsole console;
  Printor printor(console, files, memory, Arguments(std::move(args)));
  int code = printor.run();
  return {console.text(), code};
}

const std::string banner = "This is PRINTOR, Version 4/ZR33 0.2\n";

// The exit routine runs at the usage stop too, so the outcome follows.
TEST(PrintorRun, WithoutArgumentsPrintsTheUsageAndCreatesNothing) {
  MemoryFileSystem files;
  AmpleMemory memory;
  RunResult r = run(files, memory, {});
  EXPECT_EQ(
      r.console,
      banner + "Usage: PRINTOR <LIT file> [<CHG file>] [--8bit]\n\n\n(No errors were found.)");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(files.files.empty());
}

// --8bit stands anywhere and is no file name, unless a file of that name
// exists; alone it leaves no file name, so the usage text follows.
TEST(PrintorRun, EightBitOptionAmongTheFileNames) {
  const std::string usage =
      banner + "Usage: PRINTOR <LIT file> [<CHG file>] [--8bit]\n\n\n(No errors were found.)";
  const std::string done = banner +
                           "\nWriting the output file...\nWriting the index...Done.\n"
                           "(No errors were found.)";
  struct Case {
    std::vector<std::string> args;
    bool file_named_8bit;
    std::string console;
    const char* qel;
    const char* text;  // the commentary as written in the Qel file
  } cases[] = {
      {{"--8bit"}, false, usage, nullptr, nullptr},
      {{"p", "--8bit"}, false, done, "p.QEL", "\xC3\xA9"},
      {{"--8bit", "p", "c"}, false, done, "p.QEL", "\xC3\xA9!"},
      {{"p", "c"}, false, done, "p.QEL", "  !"},
      {{"--8bit"}, true, done, "--8bit.QEL", "\\M1.\r\n"},  // the blanks are trailing
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["p.LIT"] = "@ \xC3\xA9\n";
    files.files["c.CHG"] = "@x\n@ \xC3\xA9\n@y\n@ \xC3\xA9!\n@z\n";
    if (c.file_named_8bit) files.files["--8bit.LIT"] = "@ \xC3\xA9\n";
    AmpleMemory memory;
    RunResult r = run(files, memory, c.args);
    EXPECT_EQ(r.console, c.console) << c.args.size();
    if (!c.qel) {
      EXPECT_EQ(files.files.size(), 2u + c.file_named_8bit);
      continue;
    }
    ASSERT_EQ(files.files.count(c.qel), 1u) << c.qel;
    const std::string& qel = files.files[c.qel];
    EXPECT_NE(qel.find(c.text), std::string::npos) << c.qel;
    bool kept = std::string(c.text).find('\xC3') != std::string::npos;
    EXPECT_EQ(qel.find('\xC3') != std::string::npos, kept) << c.qel;
  }
}

TEST(PrintorRun, FewerThanTwoSlotsStopBeforeTheQelFileIsCreated) {
  MemoryFileSystem files;
  files.files["p.lit"] = "@ x\n";
  LimitedMemory memory(2 * slot_bytes - 1);
  RunResult r = run(files, memory, {"p.lit"});
  EXPECT_EQ(r.console,
            "\nNo memory for the litfile and a changefile.\n(That was a fatal error, my friend.)");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(files.files.count("p.QEL"), 0u);
}

TEST(PrintorRun, AMissingLitFileLeavesNoDocumentAndKeepsAnEarlierOne) {
  for (bool earlier : {false, true}) {
    MemoryFileSystem files;
    if (earlier) files.files["p.QEL"] = "earlier\r\n";
    AmpleMemory memory;
    RunResult r = run(files, memory, {"p.lit"});
    EXPECT_EQ(r.console, banner + "\nLIT file not found\n(That was a fatal error, my friend.)");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(files.files.count("p.QEL"), earlier ? 1u : 0u);
    if (earlier) {
      EXPECT_EQ(files.files["p.QEL"], "earlier\r\n");
    }
  }
}

TEST(PrintorRun, TheQelFileIsNamedFromTheFirstArgumentAsGiven) {
  MemoryFileSystem files;
  files.files["p.LIT"] = "";
  AmpleMemory memory;
  // The master is found with the LIT extension; the Qel name comes from
  // the argument itself.
  RunResult r = run(files, memory, {"p"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(files.files.count("p.QEL"), 1u);
  EXPECT_EQ(r.console, banner +
                           "\nWriting the output file...\nWriting the index...Done.\n"
                           "(No errors were found.)");
  EXPECT_EQ(files.files["p.QEL"], "\\input litmac\r\n\r\n\r\n\r\n\\inx\r\n\\fin\r\n\\con\r\n");
}

TEST(PrintorRun, OutputThatDoesNotFitEndsAsAnInternalError) {
  MemoryFileSystem files;
  std::string source = "@ ";
  for (int i = 0; i < 2000; ++i) source += "Some words of commentary. ";
  files.files["p.lit"] = source + "\n";
  files.files["p.QEL"] = "earlier document";
  files.max_file_size = 100;
  AmpleMemory memory;
  RunResult r = run(files, memory, {"p.lit"});
  EXPECT_EQ(r.exit_code, internal_write_failure);
  EXPECT_NE(r.console.find("Internal error #101\n"), std::string::npos);
  EXPECT_EQ(files.files["p.QEL"], "earlier document");
}

}  // namespace
}  // namespace lit::formatter
