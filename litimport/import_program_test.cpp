#include "litimport/import_program.h"

#include <gtest/gtest.h>

#include "litimport/round_trip.h"

namespace litimport {
namespace {

std::string without_cr(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

TEST(ImportProgram, AProgramInSectionsWithItsCommentsAsCommentary) {
  ImportResult r = import_program(
      "{ Greets. }\n"
      "program greet_all;\n"
      "const N = 2;\n"
      "\n"
      "{ Says hello. }\n"
      "procedure Hello(k: integer);\n"
      "  function Twice(x: integer): integer; begin Twice := x * 2 end;\n"
      "begin\n"
      "  WriteLn('hello ', Twice(k)); { the greeting }\n"
      "END;\n"
      "\n"
      "BEGIN Hello(N) END.\n",
      "greet");
  ASSERT_TRUE(r.written) << r.line << ": " << r.reason;
  EXPECT_EQ(r.sections, 5);
  EXPECT_EQ(without_cr(r.lit_source),
            "\\def\\title{greet}\n"
            "\n"
            "@*The program |greet_all|.\n"
            "Greets.\n"
            "\n"
            "EMITTOR leaves underscores out of names and cuts long names short, so\n"
            "each name of that kind is written out as it stands.\n"
            "@d greet_all==@= greet_all @>\n"
            "@p\n"
            "program greet_all;\n"
            "\n"
            "@ The constants.\n"
            "@p\n"
            "const N = 2;\n"
            "\n"
            "@ Says hello.\n"
            "@p\n"
            "procedure Hello(k: integer);\n"
            "  @<Routine |Hello.Twice|@>\n"
            "begin\n"
            "  WriteLn('hello ', Twice(k)); { the greeting }\n"
            "end;\n"
            "\n"
            "@ The function |Twice|.\n"
            "@<Routine |Hello.Twice|@>=\n"
            "function Twice(x: integer): integer; begin Twice := x * 2 end;\n"
            "\n"
            "@ The main program.\n"
            "@p\n"
            "begin Hello(N) end.\n"
            "\n");
  EXPECT_EQ(r.lit_source.find('\n'), r.lit_source.find("\r\n") + 1);
}

TEST(ImportProgram, RefusalsNameTheLine) {
  std::string long_sum = "1";
  for (int i = 0; i < 100; ++i) long_sum += " + x";
  struct {
    const char* name;
    std::string pascal;
    int line;
    const char* reason;
  } cases[] = {
      {"zero byte", std::string("program p;\0", 11), 0, "this is not a Pascal text: it holds a zero byte"},
      {"prose", "Dear reader,\nthis is a letter.", 1, "this is not a Pascal program or unit"},
      {"empty", "  { nothing }\n", 0, "this is not a Pascal program or unit: it holds no code"},
      {"open comment", "program p;\nbegin { not closed\nend.", 2, "the comment does not end"},
      {"open string", "program p;\nbegin\n  writeln('x);\nend.", 3, "the string does not end on its line"},
      // The first Assert takes three lines of the Pascal file, and no line
      // end between the two is there to be left out.
      {"line too long to keep", "program p;\n{$C+}\nbegin\n  Assert(" + long_sum + ");\n  Assert(true);\nend.",
       5, "the program puts the number of this line into itself (Assert, {$I %LINE%}), and EMITTOR would write it "
          "on line "},
  };
  for (const auto& c : cases) {
    ImportResult r = import_program(c.pascal, "p");
    EXPECT_FALSE(r.written) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_EQ(r.reason.substr(0, std::string(c.reason).size()), c.reason) << c.name;
  }
}

TEST(ImportProgram, LinesEndedByACarriageReturnAlone) {
  ImportResult r = import_program("program p;\r{ note }\rbegin\r  WriteLn('x') // c\rend.\r", "p");
  ASSERT_TRUE(r.written) << r.reason;
  EXPECT_NE(r.lit_source.find("\r\nbegin\r\n  WriteLn('x') { c}\r\nend.\r\n"), std::string::npos) << r.lit_source;
}

TEST(ImportProgram, AssertWithoutAssertionsIsBroughtIn) {
  EXPECT_TRUE(import_program("program p; begin Assert(true) end.", "p").written);
}

// With assertions on, Assert puts its line number into the program: the
// program is written line for line, and a line that EMITTOR breaks in two
// is joined to the line before it.
TEST(ImportProgram, AssertKeepsItsLine) {
  std::string sum = "1";
  for (int i = 0; i < 40; ++i) sum += " + x";
  std::string pascal = "program p;\n{$C+}\nvar x: integer;\nbegin\n  x := 1;\n  x := " + sum +
                       ";\n  Assert(x > 0);\nend.\n";
  ImportResult r = import_program(pascal, "p");
  ASSERT_TRUE(r.written) << r.line << ": " << r.reason;
  // Line for line: forced line ends, and one of them left out to make room
  // for the long line, which EMITTOR writes as two.
  std::string lit = without_cr(r.lit_source);
  EXPECT_NE(lit.find("begin@\\\n"), std::string::npos) << lit;
  EXPECT_NE(lit.find("x := 1@=;@>"), std::string::npos) << lit;
  EXPECT_NE(lit.find("\n  Assert(x > 0);@\\\n"), std::string::npos) << lit;
}

TEST(ImportProgram, ACapacityOfEmittorIsARefusal) {
  // A declaration part longer than one of EMITTOR's texts can hold.
  std::string pascal = "program p;\nvar\n";
  for (int i = 0; i < 5000; ++i) pascal += "  v" + std::to_string(i) + ": integer;\n";
  pascal += "begin end.\n";
  ImportResult r = import_program(pascal, "p");
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.reason.rfind("EMITTOR does not extract it cleanly: ! Sorry, token capacity exceeded", 0), 0u) << r.reason;
}

TEST(RoundTrip, ADifferenceIsFoundAndPlaced) {
  std::vector<Expected> expected = {{"w:program", 1, 0}, {"w:p", 1, 1}, {"y:;", 1, 2}, {"w:begin", 2, 3},
                                    {"w:end", 3, 4},     {"y:.", 3, 5}};
  RoundTrip same = check_round_trip("@ x\n@p program p; begin end.\n", expected);
  EXPECT_TRUE(same.same) << same.reason;
  RoundTrip folded = check_round_trip("@ x\n@p program p; begin 1+2 end.\n", expected);
  EXPECT_FALSE(folded.same);
  EXPECT_EQ(folded.line, 3);
  EXPECT_EQ(folded.reason, "EMITTOR's Pascal file has 3 where the program has end");
  RoundTrip broken = check_round_trip("@ x\n@p program p; begin ) end.\n", expected);
  EXPECT_FALSE(broken.same);
  EXPECT_EQ(broken.reason.rfind("EMITTOR does not extract it cleanly: ! Extra )", 0), 0u) << broken.reason;
}

}  // namespace
}  // namespace litimport

namespace litimport {
namespace {

// Long statement parts are cut into named sections; two routines without a
// name of their own (operators) must not share those names, or EMITTOR
// would join their code.
TEST(ImportProgram, LongStatementPartsOfTwoOperatorsHaveNamesOfTheirOwn) {
  std::string body;
  for (int i = 0; i < 400; ++i) body += "  r := r + " + std::to_string(i) + ";\n";
  std::string pascal = "program p;\n{$mode objfpc}\ntype T = record x: integer; end;\n";
  pascal += "operator + (a, b: T) r: integer;\nbegin\n  r := 0;\n" + body + "end;\n";
  pascal += "operator - (a, b: T) r: integer;\nbegin\n  r := 0;\n" + body + "end;\n";
  pascal += "var a: T;\nbegin\n  writeln(a + a, a - a);\nend.\n";
  ImportResult r = import_program(pascal, "p");
  ASSERT_TRUE(r.written) << r.line << ": " << r.reason;
  EXPECT_NE(r.lit_source.find("\r\n@<Statements 1 of the operator@>=\r\n"), std::string::npos);
  EXPECT_NE(r.lit_source.find("\r\n@<Statements 1 of routine 2, the operator@>=\r\n"), std::string::npos);
}

}  // namespace
}  // namespace litimport

namespace litimport {
namespace {

// One statement longer than a section (a long case) is cut between the
// statements inside it, outside parentheses.
TEST(ImportProgram, ALongCaseIsCutInsideIt) {
  std::string pascal = "program p;\nvar k, r: integer;\nbegin\n  case k of\n";
  for (int i = 0; i < 300; ++i) pascal += "    " + std::to_string(i) + ": r := (r + " + std::to_string(i) + ");\n";
  pascal += "  end;\nend.\n";
  ImportResult r = import_program(pascal, "p");
  ASSERT_TRUE(r.written) << r.line << ": " << r.reason;
  EXPECT_NE(r.lit_source.find("\r\n@<Statements 2 of the main block@>=\r\n"), std::string::npos);
}

}  // namespace
}  // namespace litimport
