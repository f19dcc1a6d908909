/*
 * Pins down where find_parts cuts Pascal source, by comparing its result, flattened to text, with
 * a literal. Source goes through shape_of, which lexes it, asks find_parts for the shape and lets
 * show print the tree of parts, or gives "not found" when no shape came back. The last test skips
 * that path and puts its tokens straight to looks_like_program.
 */
#include "litimport/program_parts.h"

#include <gtest/gtest.h>

namespace litimport {
namespace {

// The parts as "word name" lines, locals indented by their depth.
void show(const std::vector<Part>& parts, int depth, std::string& out) {
  for (const Part& p : parts) {
    out += std::string(depth * 2, ' ') + p.word + (p.name.empty() ? "" : " " + p.name);
    if (p.kind == PartKind::routine_heading) out += " (heading)";
    out += "\n";
    // Locals print below their owner, two blanks deeper per level, so a routine hung on the wrong
    // parent changes the text.
    show(p.locals, depth + 1, out);
  }
}

std::string shape_of(std::string_view text) {
  LexResult r = lex_pascal(text, CommentNesting::flat);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a lexing
  // error is recorded and the cut is still tried.
  EXPECT_TRUE(r.error.empty()) << r.error;
  ProgramShape s = find_parts(r.tokens);
  if (!s.found) return "not found";
  std::string out;
  show(s.parts, 0, out);
  return out;
}

// Words that could pass for joints are hidden here: `procedure` in a type and in a class body, and
// a variant `case` that shares its `end` with the record. None of them may add a line to the
// result.
TEST(ProgramParts, AProgramAtItsJoints) {
  EXPECT_EQ(shape_of("program p(output); uses crt;\n"
                     "const a = 1; b = 2;\n"
                     "type TProc = procedure(x: integer);\n"
                     "  TObj = class(TObject) procedure Run; virtual; end;\n"
                     "  TRec = record case k: integer of 1: (x: integer); end;\n"
                     "var v: TProc;\n"
                     "procedure Early; forward;\n"
                     "procedure TObj.Run; begin end;\n"
                     "function Outer(a: integer): integer;\n"
                     "  var t: integer;\n"
                     "  procedure Inner; begin case a of 1: ; end; end;\n"
                     "begin try Inner; finally end; Outer := 1 end;\n"
                     "procedure Early; begin end;\n"
                     "begin Outer(1) end."),
            "program p\n"
            "const\n"
            "type\n"
            "var\n"
            "procedure Early (heading)\n"
            "procedure TObj.Run\n"
            "function Outer\n"
            "  procedure Inner\n"
            "procedure Early\n"
            "begin\n");
}

// `interface` occurs as a unit part and as a type. The unit part, `uses` and `finalization` get no
// line of their own, while `implementation` does.
TEST(ProgramParts, AUnit) {
  EXPECT_EQ(shape_of("unit u; interface uses sysutils;\n"
                     "type IThing = interface procedure X; end;\n"
                     "procedure A; function B: integer;\n"
                     "implementation\n"
                     "procedure A; begin end;\n"
                     "function B: integer; begin B := 0 end;\n"
                     "initialization A; finalization A; end."),
            "unit u\n"
            "type\n"
            "procedure A (heading)\n"
            "function B (heading)\n"
            "implementation\n"
            "procedure A\n"
            "function B\n"
            "initialization\n");
}

TEST(ProgramParts, AProgramWithoutHeading) {
  EXPECT_EQ(shape_of("var i: integer; begin i := 1 end."), "var\nbegin\n");
}

// One `end` too many in the first text, a routine without `begin` in the second. Both stand on a
// single line, so the layout offers no joints either.
TEST(ProgramParts, WhatCannotBeCutStaysWhole) {
  EXPECT_EQ(shape_of("program p; begin if x then end; end."), "not found");
  EXPECT_EQ(shape_of("program p; procedure q; x := 1; begin end."), "not found");
}

// With directives not counted as code, two headings for b come before one body. Both are expected
// as plain routines, without the "(heading)" mark.
TEST(ProgramParts, AlternativeHeadingsAreCutByLayout) {
  EXPECT_EQ(shape_of("program p;\n"
                     "procedure a;\nbegin\nend;\n"
                     "{$ifdef x}\nprocedure b(i: integer);\n{$else}\nprocedure b(i: longint);\n{$endif}\n"
                     "begin\nend;\n"
                     "begin\n  a\nend.\n"),
            "program p\n"
            "procedure a\n"
            "procedure b\n"
            "procedure b\n"
            "begin\n");
}

TEST(ProgramParts, WhatIsAProgram) {
  struct {
    const char* text;
    bool program;
  } cases[] = {{"{c} program p;", true}, {"unit u;", true}, {"begin end.", true}, {"uses crt; begin end.", true},
               {"hello world", false},   {"{ only a comment }", false}, {"12", false}};
  for (const auto& c : cases)
    EXPECT_EQ(looks_like_program(lex_pascal(c.text, CommentNesting::flat).tokens), c.program) << c.text;
}

}  // namespace
}  // namespace litimport
