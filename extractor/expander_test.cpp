/*
 * Builds small macro and section texts in memory, expands them and compares the flattened token
 * stream and the console output with what is expected. The fixture owns the name table, the token
 * memory and the expander, which all report to one captured console. A test first defines its
 * texts, then starts the program and draws tokens until 0 comes or a RunStop is thrown. Most
 * expansions stand in one table, which runs at capacity factors 1 and 2; the tests after it look
 * at freed memory, stack overflow and damaged or empty names.
 */
#include "extractor/expander.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extractor/pascal_writer.h"
#include "extractor/phase_two_texts.h"

namespace lit::extractor {
namespace {

using testing_texts::code;
using testing_texts::OutputLocation;
using testing_texts::TextBuilder;

class ExpanderTest : public ::testing::Test {
 protected:
  // k is the capacity factor; with k > 1 the texts hold the wide tokens.
  explicit ExpanderTest(int k = 1)
      : location(line_number, no_writer),
        names(reporter, extractor_bank_capacity * k, k),
        tokens(reporter, names, tok_bank_default_capacity * k, k),
        expander(reporter, names, tokens, k) {
    reporter.set_location(&location);
  }

  // The expanded stream: one-byte tokens as themselves, identifiers in
  // backticks, numbers in brackets, section marks as {n:} and {:n}.
  std::string expand() {
    // Starts the expander anew, so one fixture can expand many programs in turn.
    expander.start_program();
    std::string out;
    for (int c = expander.next_output_token(); c != 0; c = expander.next_output_token()) {
      if (c == x_identifier) {
        // output_value belongs to the token just returned and must be read before the next one is
        // asked for.
        NameRef p = static_cast<NameRef>(expander.output_value);
        out += "`" +
               std::string(reinterpret_cast<const char*>(names.chars(p)),
                           static_cast<size_t>(names.length(p))) +
               "`";
      } else if (c == x_number) {
        out += "[" + std::to_string(expander.output_value) + "]";
      } else if (c == x_section_mark) {
        // The sign tells the two marks apart: 2 gives {2:} and -2 gives {:2}.
        int32_t v = expander.output_value;
        out += v > 0 ? "{" + std::to_string(v) + ":}" : "{:" + std::to_string(-v) + "}";
      } else {
        // Codes without a case above, such as x_verbatim, enter the string as their raw byte, so
        // expected texts spell them with code().
        out += static_cast<char>(c);
      }
    }
    return out;
  }
  // Every case of the table below.
  void check_expansion_cases();

  CapturedConsole console;
  // Members are initialized in the order of their declaration, whatever the constructor's list
  // says, so each must stand below those it is built from: console, reporter, names, tokens,
  // expander.
  Reporter reporter{console};
  int32_t line_number = 1;
  const PascalWriter* no_writer = nullptr;
  OutputLocation<PascalWriter> location;
  ExtractorNames names;
  TokenMemory tokens;
  Expander expander;
  TextBuilder texts{names, tokens};
};

class WideExpanderTest : public ExpanderTest {
 protected:
  WideExpanderTest() : ExpanderTest(2) {}
};

// The texts of one program and what its expansion must give. An empty console string demands that
// nothing at all is reported.
struct ExpansionCase {
  const char* what;
  std::function<void(TextBuilder&)> define;
  std::string expected;
  std::string console;
};

const std::string loc = ". (l.1)\n... ";

const ExpansionCase expansion_cases[] = {
    {"simple macros are entered in place",
     [](TextBuilder& t) {
       // The text of aa names bb before bb is defined, which works because names are resolved
       // during expansion. cc has no definition and so comes out as an identifier.
       t.macro("aa", kind_simple, "`bb`+1");
       t.macro("bb", kind_simple, "`cc`");
       t.program("x:=`aa`;");
     },
     "x:=`cc`+1;", ""},
    {"a numeric macro becomes its value",
     [](TextBuilder& t) {
       t.numeric("nn", -5);
       t.numeric("mm", 32767);
       t.program("`nn`,`mm`");
     },
     "[-5],[32767]", ""},
    {"a parameter stands for the argument",
     [](TextBuilder& t) {
       t.macro("twice", kind_parametric, "#+#");
       t.program("`twice`(a);");
     },
     "a+a;", ""},
    {"a nested call is copied whole and expanded twice",
     [](TextBuilder& t) {
       t.macro("twice", kind_parametric, "#+#");
       // The argument of the outer call is the unexpanded text `twice`(b). It is put in twice, and
       // each copy then gives b+b.
       t.program("`twice`(`twice`(b))");
     },
     "b+b+b+b", ""},
    {"the caller's parameter inside an inner argument",
     [](TextBuilder& t) {
       // The # handed to gg must still mean the argument of ff, x+1, while gg is being expanded.
       // No parentheses are added around an argument.
       t.macro("ff", kind_parametric, "`gg`(#)");
       t.macro("gg", kind_parametric, "#*#");
       t.program("`ff`(x+1)");
     },
     "x+1*x+1", ""},
    {"brackets count only for their own sort",
     [](TextBuilder& t) {
       // Only square brackets are counted for an array macro, so the open parenthesis is plain
       // text and the argument is "(i".
       t.macro("elt", kind_array_parametric, "a[#+1]");
       t.program("`elt`[(i]");
     },
     "a[(i+1]", ""},
    {"brackets in a string inside an argument do not count",
     [](TextBuilder& t) {
       // The first ] lies between quotes, so the argument is the whole string and ends at the
       // second ].
       t.macro("elt", kind_array_parametric, "a[#]");
       t.program("`elt`[']'];");
     },
     "a[']'];", ""},
    {"a verbatim string inside an argument is copied whole",
     [](TextBuilder& t) {
       // Between the verbatim marks neither the parenthesis ends the argument nor does the single
       // quote open a string.
       t.macro("ff", kind_parametric, "[#]");
       t.program("`ff`(" + code(x_verbatim) + "a)'b" + code(x_verbatim) + ");");
     },
     "[" + code(x_verbatim) + "a)'b" + code(x_verbatim) + "];", ""},
    {"an argument left open takes the rest of its text",
     [](TextBuilder& t) {
       // The argument becomes "a;" with the semicolon, and the expansion goes on after the
       // message.
       t.macro("ee", kind_array_parametric, "(#)");
       t.program("`ee`[a;");
     },
     "(a;)", "\n! Argument didn't end" + loc},
    {"section marks frame each piece of a section",
     [](TextBuilder& t) {
       // Two texts under one name are joined in the order of definition, and the mark closing 2
       // comes before the one opening 3.
       t.section("Sec", "@2@z");
       t.section("Sec", "@3@w");
       t.program("@1@x<Sec>y");
     },
     "{1:}x{2:}z{:2}{3:}w{:3}y{:1}", ""},
    {"every section number has its token, however large",
     [](TextBuilder& t) {
       // The largest number is the greatest int32_t, whose negative, needed for the closing mark,
       // still fits.
       t.section("Big", "@12287@z");
       t.section("Bigger", "@70000@w<Big>");
       t.program("@12286@x<Bigger>y@2147483647@v");
     },
     "{12286:}x{70000:}w{12287:}z{:12287}{:70000}y{2147483647:}v{:2147483647}", ""},
    {"a macro at the end of a section with a large number takes its argument",
     [](TextBuilder& t) {
       t.macro("twice", kind_parametric, "#+#");
       t.section("Tail", "@65536@`twice`");
       t.program("@1@<Tail>(q);");
     },
     "{1:}{65536:}q+q;{:1}", ""},
    {"a section used twice is written twice",
     [](TextBuilder& t) {
       t.section("Sec", "@2@z");
       t.program("<Sec>;<Sec>");
     },
     "{2:}z{:2};{2:}z{:2}", ""},
    {"a section without text is reported and skipped",
     [](TextBuilder& t) {
       // The name is entered but gets no text, unlike the empty name tested further down, which
       // brings no message.
       t.section_entry("Missing");
       t.program("a<Missing>b");
     },
     "ab", "\n! Not present: <Missing>" + loc},
    {"a macro at the end of a section takes its argument after the reference",
     [](TextBuilder& t) {
       // The macro is the last token of its section, so its argument is found only in the program
       // text. The stream then has no {:2}, while {:1} still comes.
       t.macro("twice", kind_parametric, "#+#");
       t.section("Tail", "@2@`twice`");
       t.program("@1@<Tail>(q);");
     },
     "{1:}{2:}q+q;{:1}", ""},
    {"calls without argument are dropped",
     [](TextBuilder& t) {
       // Parentheses are no argument for an array macro, so "(i)" stays in the output as ordinary
       // text. The last call meets the end of the program instead of a wrong token.
       t.macro("twice", kind_parametric, "#+#");
       t.macro("elt", kind_array_parametric, "a[#]");
       t.program("`twice`;`elt`(i);`twice`");
     },
     ";(i);",
     "\n! No parameter given for twice" + loc + "\n! No array parameter given for elt" + loc +
         "\n! No parameter given for twice" + loc},
    {"an array macro at the very end of the program",
     [](TextBuilder& t) {
       // At the end of the program the message has the general wording, even for an array macro.
       t.macro("elt", kind_array_parametric, "a[#]");
       t.program("x`elt`");
     },
     "x", "\n! No parameter given for elt" + loc},
};

void ExpanderTest::check_expansion_cases() {
  // Cases reuse names such as twice and Sec, so the tables and the console are emptied before each
  // one. EXPECT rather than ASSERT lets the remaining cases run after a failure.
  for (const ExpansionCase& c : expansion_cases) {
    SCOPED_TRACE(c.what);
    names.reset();
    tokens.reset();
    texts.reset();
    console.clear();
    c.define(texts);
    EXPECT_EQ(expand(), c.expected);
    EXPECT_EQ(console.text(), c.console);
  }
}

TEST_F(ExpanderTest, ExpandsAsDescribed) {
  check_expansion_cases();
}

// The same expansions from texts that hold the wide tokens of a run with
// larger capacities: arguments copy them whole.
TEST_F(WideExpanderTest, ExpandsAsDescribed) {
  check_expansion_cases();
}

// Arguments are entered on top of the name table and the token memory, so all counts must return
// to their values from before the expansion. The nested call makes arguments overlap: `twice`(a)
// passes through ff to twice and ends as a+a+a+a.
TEST_F(ExpanderTest, ArgumentsAreFreedWhenTheirMacroEnds) {
  texts.macro("twice", kind_parametric, "#+#");
  texts.macro("ff", kind_parametric, "`twice`(#)");
  texts.program("`ff`(`twice`(a));`ff`(b)");
  int names_before = names.name_count;
  int texts_before = tokens.text_count;
  auto fill_before = tokens.tok_fill;
  EXPECT_EQ(expand(), "a+a+a+a;b+b");
  EXPECT_EQ(names.name_count, names_before);
  EXPECT_EQ(tokens.text_count, texts_before);
  // The bank being filled follows from the number of texts, so it has to step back together with
  // that number.
  EXPECT_EQ(tokens.fill_bank, texts_before % zz);
  EXPECT_EQ(tokens.tok_fill, fill_before);
}

TEST_F(ExpanderTest, ASectionThatRefersToItselfExhaustsTheStack) {
  texts.section("Loop", "@2@<Loop>");
  texts.program("@1@<Loop>");
  expander.start_program();
  std::string marks;
  try {
    // Only the RunStop or a failed assertion, which returns from the test, ends this loop.
    for (;;) {
      int c = expander.next_output_token();
      ASSERT_EQ(c, x_section_mark);
      marks += std::to_string(expander.output_value);
    }
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_code, 3);
  }
  // The program level and 49 levels of the section fill the 50.
  EXPECT_EQ(marks, "1" + std::string(49, '2'));
  EXPECT_EQ(console.text(), "\n! Sorry, stack capacity exceeded" + loc);
  EXPECT_EQ(reporter.run_status(), RunStatus::fatal);
}

// With --capacity=2 the stack holds 100 levels.
TEST_F(WideExpanderTest, TheStackGrowsWithTheCapacity) {
  texts.section("Loop", "@2@<Loop>");
  texts.program("@1@<Loop>");
  expander.start_program();
  std::string marks;
  EXPECT_THROW(
      for (;;) {
        ASSERT_EQ(expander.next_output_token(), x_section_mark);
        marks += std::to_string(expander.output_value);
      },
      RunStop);
  // One program level and 99 levels of the section make 100.
  EXPECT_EQ(marks, "1" + std::string(99, '2'));
  EXPECT_EQ(console.text(), "\n! Sorry, stack capacity exceeded" + loc);
}

TEST_F(ExpanderTest, ANameOfUnknownKindIsAnInternalInconsistency) {
  NameRef p = texts.name("odd");
  // The kinds run from 0 to 4; 7 is written straight into the table. The failure comes when the
  // token is read, not at start_program.
  names.name_kind[p] = 7;
  texts.program("`odd`");
  expander.start_program();
  EXPECT_THROW(expander.next_output_token(), RunStop);
  EXPECT_EQ(console.text(), "\n! This can't happen (output)" + loc);
}

TEST_F(ExpanderTest, AReferenceToTheEmptyNameIsSkippedSilently) {
  texts.program("a<>b");
  EXPECT_EQ(expand(), "ab");
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(reporter.run_status(), RunStatus::clean);
}

}  // namespace
}  // namespace lit::extractor
