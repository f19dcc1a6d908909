#include "litmap/litmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/file_names.h"
#include "extractor/emittor.h"
#include "litmap/captured_files.h"
#include "litmap/origin_places.h"
#include "litmap/origin_recorder.h"
#include "platform/console.h"

namespace lit::litmap {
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
  extractor::Emittor e(console, fs, memory, Arguments({master}));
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

// With --capacity the extraction keeps its wide tokens, and every place is
// found as before.
TEST_F(LitmapRun, PlacesAreTheSameWithALargerCapacity) {
  for (const char* text : {"program", "i:=i+1", "10", "{1:}"}) {
    auto [l, c] = find_in(pas, text);
    std::string request = std::to_string(l) + "," + std::to_string(c + 1);
    Outcome usual = run_litmap(fs, {"t.lit", "--line", request});
    Outcome larger = run_litmap(fs, {"--capacity=3", "t.lit", "--line", request});
    EXPECT_EQ(larger.code, 0) << larger.err;
    EXPECT_EQ(larger.out, usual.out) << text;
  }
  EXPECT_EQ(line_of("i:=i+1", 1), "t.lit(2,14) [section 1, macro bump used at t.lit(6,13)]\n");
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

// A stream of messages whose end comes only when the compiler has ended,
// after it has written the program.
class MessagesThenEnd : public std::stringbuf {
 public:
  MessagesThenEnd(const std::string& text, std::function<void()> at_end)
      : std::stringbuf(text), at_end_(std::move(at_end)) {}

 protected:
  int_type underflow() override {
    int_type c = std::stringbuf::underflow();
    if (traits_type::eq_int_type(c, traits_type::eof()) && at_end_) {
      at_end_();
      at_end_ = nullptr;
    }
    return c;
  }

 private:
  std::function<void()> at_end_;
};

// In "fpc t.PAS | litmap t" the compiler links the program t beside the
// source while litmap starts; until it is whole it is not yet known as a
// compiled program. litmap reads the source only after the last message,
// so it reads t.LIT, not the half-written program.
TEST(Litmap, TheSourceIsReadAfterTheCompilerHasEnded) {
  MemoryFileSystem fs;
  fs.files["t.LIT"] = source;
  extract(fs, "t");
  auto [l, c] = find_in(fs.files["t.PAS"], "writeln");
  fs.files["t"] = "";  // the linker has created the program, nothing more
  MessagesThenEnd messages(
      "t.PAS(" + std::to_string(l) + "," + std::to_string(c) + ") Error: Identifier not found\n",
      [&fs] {
        fs.files["t"] = std::string(
            "\x7f"
            "ELF\x02\x01\x01\0",
            8);
      });
  std::istream in(&messages);
  std::ostringstream out, err;
  Litmap litmap(fs, Arguments({"t"}), in, out, err);
  EXPECT_EQ(litmap.run(), 0) << err.str();
  EXPECT_EQ(out.str(), "t.LIT(6,38) Error: Identifier not found [section 1]\n");
  EXPECT_EQ(err.str(), "");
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
  extractor::Emittor e(console, fs, memory, Arguments({"c.lit", "c.chg"}));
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

// An assembler block whose statements come from the master, a macro, an
// include file and a change file, with a label, a ";", an error and a jump
// to a label that is never defined (lines counted from 1).
constexpr const char* assembler_source =
    "@ Assembler in line.\r\n"                             // 1
    "@d twice==INC AX/INC AX\r\n"                          // 2
    "@p program a;\r\n"                                    // 3
    "begin inline(@[\r\n"                                  // 4
    "  MOV AX,1/ again: DEC AX; NOP/\r\n"                  // 5
    "JNZ again/ twice/\r\n"                                // 6
    "@i part.inc\r\n"                                      // 7
    "BAD AX/ JMP nowhere\r\n"                              // 8
    "@]); end.\r\n";                                       // 9
constexpr const char* assembler_include = "\tINT 3/\r\n";  // 1
constexpr const char* assembler_change =
    "@x\r\n"                   // 1
    "BAD AX/ JMP nowhere\r\n"  // 2
    "@y\r\n"                   // 3
    "BAD AX/\r\n"              // 4
    "  JMP nowhere\r\n"        // 5
    "@z\r\n";                  // 6

// Where each statement was written, by its place in the inputs.
const std::string mov_place = "a.lit(5,3) [section 1]\n";
const std::string dec_place = "a.lit(5,13) [section 1]\n";  // the label "again:"
const std::string nop_place = "a.lit(5,28) [section 1]\n";  // after the ";"
const std::string jnz_place = "a.lit(6,1) [section 1]\n";
const std::string first_inc_place = "a.lit(2,11) [section 1, macro twice used at a.lit(6,12)]\n";
const std::string second_inc_place = "a.lit(2,18) [section 1, macro twice used at a.lit(6,12)]\n";
const std::string int_place = "part.inc(1,2) [section 1]\n";
const std::string bad_place = "a.chg(4,1) [section 1]\n";
const std::string jmp_place = "a.chg(5,3) [section 1]\n";

class InlineStatements : public testing::Test {
 protected:
  void SetUp() override {
    fs.files["a.lit"] = assembler_source;
    fs.files["part.inc"] = assembler_include;
    fs.files["a.chg"] = assembler_change;
  }
  // Extracts with the options and returns the Pascal file's lines.
  std::vector<std::string> extract_with(const std::vector<std::string>& options) {
    args = {"a.lit", "a.chg"};
    args.insert(args.end(), options.begin(), options.end());
    CapturedConsole console;
    AmpleMemory memory;
    extractor::Emittor e(console, fs, memory, Arguments(args));
    EXPECT_EQ(e.run(), 0) << console.text();
    std::vector<std::string> lines;
    const std::string& pas = fs.files["a.PAS"];
    for (size_t pos = 0; pos < pas.size();) {
      size_t end = pas.find("\r\n", pos);
      lines.push_back(pas.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }
  std::string at(int line, int column) {
    std::vector<std::string> a = args;
    a.push_back("--line=" + std::to_string(line) + "," + std::to_string(column));
    Outcome r = run_litmap(fs, a);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }
  MemoryFileSystem fs;
  std::vector<std::string> args;
};

// Without comments the statements stand side by side on one line; each
// character maps to the statement whose object code it is.
TEST_F(InlineStatements, EachCharacterOfTheObjectCode) {
  std::vector<std::string> pas = extract_with({});
  ASSERT_EQ(pas.size(), 3u);
  ASSERT_EQ(pas[1],
            "$B8/$01/$00/$48/$90/$75/$FC/$40/$40/$CC/{!Error: Unknown Instruction}$E9/$00/$00 ");
  struct Piece {
    int first, last;  // columns of Pascal line 2
    const std::string& place;
  };
  const Piece pieces[] = {
      {1, 12, mov_place},  {13, 16, dec_place},       {17, 20, nop_place},
      {21, 28, jnz_place}, {29, 32, first_inc_place}, {33, 36, second_inc_place},
      {37, 40, int_place}, {41, 69, bad_place},       {70, 81, jmp_place},
  };
  for (const Piece& p : pieces)
    for (int c = p.first; c <= p.last; ++c) EXPECT_EQ(at(2, c), p.place) << "column " << c;
  // Around the block the text keeps its own places.
  EXPECT_EQ(at(1, 21), "a.lit(4,7) [section 1]\n");
  EXPECT_EQ(at(3, 1), "a.lit(9,3) [section 1]\n");
  Outcome all = run_litmap(fs, {"a.lit", "a.chg", "--all"});
  EXPECT_EQ(all.out,
            "1: a.lit(1) a.lit(3) a.lit(4)\n"
            "2: a.lit(5) a.lit(6) a.lit(2) part.inc(1) a.chg(4) a.chg(5)\n"
            "3: a.lit(9) a.lit(1)\n");
}

// With /c every statement has a line of its own, its comment note at the
// end; the whole line maps to the statement, note and tab included.
TEST_F(InlineStatements, CommentNotesAndErrorNotes) {
  std::vector<std::string> pas = extract_with({"-c"});
  const std::pair<std::string, const std::string&> lines[] = {
      {"$B8/$01/$00/\t{MOV AX,1}", mov_place},
      {"$48/\t{again:DEC AX;NOP}", dec_place},
      {"$90/\t{NOP}", nop_place},
      {"$75/$FC/\t{JNZ again}", jnz_place},
      {"$40/\t{INC AX}", first_inc_place},
      {"$40/\t{INC AX}", second_inc_place},
      {"$CC/\t{INT 3}", int_place},
      {"{!Error: Unknown Instruction}\t{BAD AX}", bad_place},
      {"$E9/$00/$00 \t{JMP nowhere}", jmp_place},
  };
  ASSERT_EQ(pas.size(), 11u);
  for (size_t k = 0; k < std::size(lines); ++k) {
    int l = static_cast<int>(k) + 2;
    ASSERT_EQ(pas[static_cast<size_t>(l - 1)], lines[k].first);
    for (int c = 1; c <= static_cast<int>(lines[k].first.size()); ++c)
      EXPECT_EQ(at(l, c), lines[k].second) << "line " << l << ", column " << c;
  }
  EXPECT_EQ(pas[10], ");end.{:1}");
  // The compiler's message on an object-code line names the statement.
  Outcome r = run_litmap(fs, {"a.lit", "a.chg", "-c"},
                         "a.PAS(9,2) Error: Illegal expression\na.PAS(4) Warning: x\n");
  EXPECT_EQ(r.out,
            "a.chg(4,1) Error: Illegal expression [section 1]\n"
            "a.lit(5) Warning: x [section 1]\n");
}

// A statement whose object code is longer than the line buffer is cut
// after a value, and the assembler ends the line after it, as it grew past
// 72 characters: both pieces keep the statement's place. NEW starts a block
// and writes nothing; after END nothing is assembled.
TEST(InlineStatementsCut, ALongStatementAndTheBlocks) {
  MemoryFileSystem fs;
  std::string values = "1";
  for (int v = 2; v <= 40; ++v) values.append(",").append(std::to_string(v));
  std::string lit = "@ Data.\r\n";                 // 1
  lit += "@p program d; begin inline(@[NOP/\r\n";  // 2
  lit += "  DB " + values + "/\r\n";               // 3
  lit += "NEW/ x: JMP x/END/ INC AX\r\n";          // 4
  lit += "@]) end.\r\n";                           // 5
  fs.files["d.lit"] = lit;
  extract(fs, "d.lit");
  std::vector<std::string> pas;
  const std::string& text = fs.files["d.PAS"];
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find("\r\n", pos);
    pas.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  ASSERT_EQ(pas.size(), 4u);
  // NOP and the values 1 to 35 ($01 to $23) fill 144 characters; the
  // value that follows would not fit in the line buffer. NEW turned the
  // separator after the last value of its block into a blank.
  ASSERT_EQ(pas[1].size(), 144u);
  EXPECT_EQ(pas[1].substr(0, 12), "$90/$01/$02/");
  EXPECT_EQ(pas[1].substr(136), "$22/$23/");
  ASSERT_EQ(pas[2], "$24/$25/$26/$27/$28 ");
  ASSERT_EQ(pas[3], "$EB/$FE )end.{:1}");
  auto at = [&](int l, int c) {
    return run_litmap(fs, {"d.lit", "--line", std::to_string(l) + "," + std::to_string(c)}).out;
  };
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(at(2, c), "d.lit(2,30) [section 1]\n");
  for (int c = 5; c <= 144; ++c) EXPECT_EQ(at(2, c), "d.lit(3,3) [section 1]\n") << c;
  for (int c = 1; c <= 20; ++c) EXPECT_EQ(at(3, c), "d.lit(3,3) [section 1]\n") << c;
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(at(4, c), "d.lit(4,6) [section 1]\n") << c;
  EXPECT_EQ(at(4, 9), "d.lit(5,3) [section 1]\n");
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

// --8bit is handed to EMITTOR, not refused as an unknown option of litmap;
// columns count bytes.
TEST(Litmap, EightBitOptionGoesToEmittor) {
  MemoryFileSystem fs;
  fs.files["u.lit"] = "@ x\n@p writeln('\xC3\xA9'); y\n";
  Outcome r = run_litmap(fs, {"u.lit", "--8bit"}, "u.PAS(1,19) Error: y\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "u.lit(2,19) Error: y [section 1]\n");
}

TEST(Litmap, AWrongCall) {
  MemoryFileSystem fs;
  EXPECT_EQ(run_litmap(fs, {}).code, 2);
  EXPECT_EQ(run_litmap(fs, {"t", "--lines"}).code, 2);
}

}  // namespace
}  // namespace lit::litmap
