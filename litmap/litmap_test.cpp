#include "litmap/litmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/file_names.h"
#include "extractor/emittor.h"
#include "litmap/captured_files.h"
#include "litmap/origin_places.h"
#include "litmap/origin_recorder.h"
#include "platform/console.h"

namespace lit {
namespace {

// A small program with a parametric and a numeric macro, a preprocessed
// string and a named section (lines counted from 1, columns from 1).
constexpr const char* source =
    "@ Program.\r\n"                                                 // 1
    "@d bump(#)==#:=#+1\r\n"                                         // 2
    "@d limit=10\r\n"                                                // 3
    "@p program t;\r\n"                                              // 4
    "var i:integer;\r\n"                                             // 5
    "begin i:=0; bump(i); if i<limit then writeln(\"ab\") end.\r\n"  // 6
    "@ Inc.\r\n"                                                     // 7
    "@<Nothing@>=\r\n"                                               // 8
    "  i:=i;\r\n";                                                   // 9

struct Outcome {
  int code;
  std::string out, err;
};

Outcome run_litmap(MemoryFileSystem& fs, std::vector<std::string> args,
                   const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Litmap litmap(fs, Arguments(std::move(args)), in, out, err);
  int code = litmap.run();
  return {code, out.str(), err.str()};
}

// Writes the Pascal file as EMITTOR does, so that it belongs to the source.
void extract(MemoryFileSystem& fs, const std::string& master) {
  CapturedConsole console;
  AmpleMemory memory;
  Emittor e(console, fs, memory, Arguments({master}));
  ASSERT_EQ(e.run(), 0) << console.text();
}

// Line and column (from 1) of the first occurrence of text in the file.
std::pair<int, int> find_in(const std::string& file, const std::string& text) {
  size_t at = file.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  int line = 1;
  size_t start = 0;
  for (size_t i = 0; i < at; ++i)
    if (file[i] == '\n') {
      ++line;
      start = i + 1;
    }
  return {line, static_cast<int>(at - start) + 1};
}

class LitmapRun : public testing::Test {
 protected:
  void SetUp() override {
    fs.files["t.lit"] = source;
    extract(fs, "t.lit");
    pas = fs.files["t.PAS"];
  }
  std::string line_of(const std::string& text, int offset = 0) {
    auto [l, c] = find_in(pas, text);
    Outcome r =
        run_litmap(fs, {"t.lit", "--line", std::to_string(l) + "," + std::to_string(c + offset)});
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }
  MemoryFileSystem fs;
  std::string pas;
};

TEST_F(LitmapRun, TokensOfTheProgramText) {
  EXPECT_EQ(line_of("program"), "t.lit(4,4) [section 1]\n");
  EXPECT_EQ(line_of("writeln"), "t.lit(6,38) [section 1]\n");
  // The folded numeric macro and the string's pool number point at the
  // token they came from.
  EXPECT_EQ(line_of("10"), "t.lit(6,27) [section 1]\n");
  EXPECT_EQ(line_of("256"), "t.lit(6,46) [section 1]\n");
  // A section mark stands for its section's start.
  EXPECT_EQ(line_of("{1:}"), "t.lit(1,1) [section 1]\n");
}

TEST_F(LitmapRun, MacroTextAndItsArgument) {
  // i:=i+1 comes from bump(i): the argument where the call wrote it, the
  // rest where the macro's text was written, with the place of the use.
  EXPECT_EQ(line_of("i:=i+1"), "t.lit(6,18) [section 1]\n");
  EXPECT_EQ(line_of("i:=i+1", 1), "t.lit(2,14) [section 1, macro bump used at t.lit(6,13)]\n");
  EXPECT_EQ(line_of("i:=i+1", 3), "t.lit(6,18) [section 1]\n");
  // The folded "+1" points at its sign.
  EXPECT_EQ(line_of("i:=i+1", 4), "t.lit(2,17) [section 1, macro bump used at t.lit(6,13)]\n");
}

TEST_F(LitmapRun, FilterRewritesMessagesOnThePascalFile) {
  auto [l, c] = find_in(pas, "writeln");
  std::string in = "Compiling t.PAS\nt.PAS(" + std::to_string(l) + "," + std::to_string(c) +
                   ") Error: Identifier not found \"writeln\"\nt.PAS(999) Fatal: stop\n";
  Outcome r = run_litmap(fs, {"t.lit"}, in);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Compiling t.PAS\nt.lit(6,38) Error: Identifier not found \"writeln\" [section 1]\n"
            "t.PAS(999) Fatal: stop\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(LitmapRun, AllLinesListTheirSourceLines) {
  Outcome r = run_litmap(fs, {"t.lit", "--all"});
  EXPECT_EQ(r.code, 0);
  // The first line is cut after its last semicolon; the unused section is
  // not written, and the end mark stands for the section's start.
  EXPECT_EQ(r.out, "1: t.lit(1) t.lit(4) t.lit(5) t.lit(6) t.lit(2)\n2: t.lit(6) t.lit(1)\n");
}

TEST_F(LitmapRun, APascalFileThatDoesNotBelongPassesUnchanged) {
  fs.files["t.PAS"] = pas + "{edited}\r\n";
  Outcome r = run_litmap(fs, {"t.lit"}, "t.PAS(1,1) Error: x\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "t.PAS(1,1) Error: x\n");
  EXPECT_EQ(r.err,
            "litmap: t.PAS does not belong to t.lit as it stands now (run EMITTOR again); "
            "positions are left unchanged\n");
}

TEST_F(LitmapRun, PositionsOutsideThePascalFile) {
  Outcome r =
      run_litmap(fs, {"t.lit"},
                 "t.PAS(0,1) a\nt.PAS(3,1) b\nt.PAS(1,0) c\nt.PAS(2,1) d\nt.PAS(99999,99999) e");
  EXPECT_EQ(r.out,
            "t.PAS(0,1) a\nt.PAS(3,1) b\nt.lit(1,1) c [section 1]\nt.lit(6,22) d [section 1]\n"
            "t.PAS(99999,99999) e");
  Outcome l = run_litmap(fs, {"t.lit", "--line", "3"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.out, "");
  EXPECT_EQ(l.err, "litmap: t.PAS has no position 3 (2 lines)\n");
  Outcome bad = run_litmap(fs, {"t.lit", "--line=x,1"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.err, "litmap: --line takes N or N,COL, not \"x,1\"\n");
}

TEST_F(LitmapRun, GarbageOnStandardInputPassesUnchanged) {
  const char raw[] = "\0\xfe\xff t.PAS(\r\n\x1a(1,1)t.PAS:1:\n\n";
  std::string garbage(raw, sizeof raw - 1);
  Outcome r = run_litmap(fs, {"t.lit"}, garbage);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, garbage);
}

// A macro used in another macro's text: each use is named, from the
// innermost outwards, and the section is that of the outermost use.
TEST(Litmap, MacroInsideAMacro) {
  MemoryFileSystem fs;
  fs.files["n.lit"] =
      "@ Definitions.\r\n"                   // 1
      "@d inner==bad_name\r\n"               // 2
      "@d outer==x:=inner\r\n"               // 3
      "@ Code.\r\n"                          // 4
      "@p program n; begin outer end.\r\n";  // 5
  extract(fs, "n.lit");
  auto [l, c] = find_in(fs.files["n.PAS"], "badname");
  Outcome r = run_litmap(fs, {"n.lit", "--line", std::to_string(l) + "," + std::to_string(c)});
  EXPECT_EQ(r.out,
            "n.lit(2,11) [section 2, macro inner used at n.lit(3,14), macro outer used at "
            "n.lit(5,21)]\n");
}

// A replacement part of a change file that includes a file: the included
// lines count in the change file's stream, and their places are in the
// included file. Lines end in every way the reader knows.
TEST(Litmap, IncludeInsideAChangeFile) {
  MemoryFileSystem fs;
  fs.files["c.lit"] =
      "@ Only.\n"        // 1
      "@p program c;\r"  // 2
      "begin\r\n"        // 3
      "old_line;\n"      // 4
      "end.\n";          // 5
  fs.files["c.chg"] =
      "@x\r\n"                                   // 1
      "old_line;\r\n"                            // 2
      "@y\r\n"                                   // 3
      "first_new;\r\n"                           // 4
      "@i part.inc\r\n"                          // 5
      "last_new;\r\n"                            // 6
      "@z\r\n";                                  // 7
  fs.files["part.inc"] = "\tfrom_include;\r\n";  // 1
  CapturedConsole console;
  AmpleMemory memory;
  Emittor e(console, fs, memory, Arguments({"c.lit", "c.chg"}));
  ASSERT_EQ(e.run(), 0);
  const std::string& pas = fs.files["c.PAS"];
  auto at = [&](const std::string& text) {
    auto [l, c] = find_in(pas, text);
    return run_litmap(fs, {"c.lit", "c.chg", "--line", std::to_string(l) + "," + std::to_string(c)})
        .out;
  };
  EXPECT_EQ(at("program"), "c.lit(2,4) [section 1]\n");
  EXPECT_EQ(at("firstnew"), "c.chg(4,1) [section 1]\n");
  EXPECT_EQ(at("frominclude"), "part.inc(1,2) [section 1]\n");
  EXPECT_EQ(at("lastnew"), "c.chg(6,1) [section 1]\n");
  EXPECT_EQ(at("end."), "c.lit(5,1) [section 1]\n");
}

TEST(Litmap, NothingIsWritten) {
  MemoryFileSystem fs;
  fs.files["t.lit"] = source;
  Outcome r = run_litmap(fs, {"t.lit", "--all"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(fs.files.size(), 1u);
}

TEST(Litmap, ASourceThatCannotBeExtracted) {
  MemoryFileSystem fs;
  Outcome r = run_litmap(fs, {"none"}, "none.PAS(1,1) x\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "none.PAS(1,1) x\n");
  EXPECT_EQ(r.err.rfind("litmap: EMITTOR writes no Pascal file for none; its messages:\n"
                        "LIT file not found",
                        0),
            0u)
      << r.err;
}

TEST(Litmap, AWrongCall) {
  MemoryFileSystem fs;
  EXPECT_EQ(run_litmap(fs, {}).code, 2);
  EXPECT_EQ(run_litmap(fs, {"t", "--lines"}).code, 2);
}

}  // namespace
}  // namespace lit
