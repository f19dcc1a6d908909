/*
 * Drives the formatter's first pass over small sources held in memory and checks the reference
 * lists, change marks, console text and state it leaves behind. A typical test calls run, which
 * stores the master and perhaps a change file and starts the pass; the pass calls back to restart,
 * which opens them for the merger. Afterwards refs_of and list turn a name's chain of references
 * into a short string to compare. GoogleTest builds the fixture anew for each test, so names,
 * references and marks do not carry over, but what a test enters or sets before run is seen by the
 * pass.
 */
#include "formatter/phase_one.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/run_stop.h"
#include "formatter/formatter_test_parts.h"
#include "formatter/word_categories.h"

namespace lit::formatter {
namespace {

// The first pass over small whole sources, read through the real merger
// and lexer, with the merger's location display behind the reporter. Lists
// are written as their section numbers, a definition marked with "d".
class PhaseOneTest : public ::testing::Test, protected FormatterTestParts {
 protected:
  void SetUp() override {
    reporter.set_location(&where);
    // The few reserved words the sources below use.
    const struct {
      const char* word;
      WordCategory category;
    } words[] = {{"begin", wc_begin},    {"end", wc_end},          {"function", wc_proc},
                 {"procedure", wc_proc}, {"program", wc_proc},     {"var", wc_var},
                 {"const", wc_const},    {"or", wc_symbol + tk_or}};
    for (const auto& w : words) word(w.word, w.category);
  }

  // Looking a name up also finds a reserved word under the ordinary category, which is how tests
  // get hold of begin and end after SetUp has entered them.
  NameRef word(const std::string& text, uint16_t category = wc_ordinary) {
    return names.lookup_name(category, reinterpret_cast<const uint8_t*>(text.data()),
                             static_cast<int>(text.size()));
  }

  // The lookup reads the name from index 1 of the shared name buffer and takes its length as the
  // argument, so no terminator is copied. A name not yet in the tree is entered, without
  // references.
  NameRef section_name(const std::string& text) {
    std::memcpy(sections.section_name_buf.data() + 1, text.data(), text.size());
    return sections.lookup_section_full(static_cast<int>(text.size()));
  }

  std::string list(NameRef p) {
    std::string out;
    // Reference 0 ends the chain, so a name without references gives an empty string.
    for (int r = refs.first_ref(p); r != 0; r = refs.next_ref(r)) {
      uint32_t tag = refs.section_tag(r);
      if (!out.empty()) out += " ";
      // A definition carries its section number raised by definition_tag(), so a definition in
      // section 2 has the tag definition_tag() + 2 and comes out as "2d".
      out += tag >= refs.definition_tag() ? std::to_string(tag - refs.definition_tag()) + "d"
                                          : std::to_string(tag);
    }
    return out;
  }
  std::string refs_of(const std::string& text, uint16_t category = wc_ordinary) {
    return list(word(text, category));
  }

  void run(const std::string& master, const std::string& change = "") {
    files.files["m"] = master;
    // Without change text no file "c" exists, and restart then leaves the merger with a change
    // count of 0.
    if (!change.empty()) files.files["c"] = change;
    phase_one.run_first_pass();
  }

  // What the driver does to start a pass.
  void restart() {
    ++restarts;
    // The slots of an earlier pass are given back and both tops cleared before the streams are
    // opened; start_pass comes last because it works on the open inputs.
    inputs.free_all_slots();
    merger.master_top = 0;
    merger.change_top = 0;
    inputs.open_on_stream(merger.master_top, "m");
    merger.change_count = files.files.count("c") ? 1 : 0;
    if (merger.change_count) inputs.open_on_stream(merger.change_top, "c");
    merger.start_pass();
  }

  int restarts = 0;
  PhaseOne phase_one{
      lexer, merger, line, names, sections, refs, state, reporter, [this] { restart(); }};
};

// A one-letter name is recorded only where it is defined, so b leaves nothing while beta gets "2".
// For identifiers the newest reference comes first, hence "2 1" for integer.
TEST_F(PhaseOneTest, VarMarksOnlyTheFirstName) {
  run("@ @p var a, b: integer;\n@ @p var alpha, beta: integer;\n");
  EXPECT_EQ(refs_of("a"), "1d");
  EXPECT_EQ(refs_of("b"), "");
  EXPECT_EQ(refs_of("alpha"), "2d");
  EXPECT_EQ(refs_of("beta"), "2");
  EXPECT_EQ(refs_of("integer"), "2 1");
  EXPECT_EQ(refs_of("var"), "");
  EXPECT_EQ(state.current_section, 2);
}

TEST_F(PhaseOneTest, ProcedureFunctionAndProgramMarkTheirNames) {
  run("@ @p procedure p(x: integer);\n"
      "@ @p function ff(xy: integer): integer;\n"
      "@ @p program prog; begin p(1); ff(2) end.\n");
  // The call p(1) in section 3 adds nothing because p has one letter, while ff(2) puts a 3 ahead
  // of the definition in section 2.
  EXPECT_EQ(refs_of("p"), "1d");
  EXPECT_EQ(refs_of("x"), "");
  EXPECT_EQ(refs_of("ff"), "3 2d");
  EXPECT_EQ(refs_of("xy"), "2");
  EXPECT_EQ(refs_of("prog"), "3d");
  EXPECT_EQ(refs_of("integer"), "2 1");
}

TEST_F(PhaseOneTest, FormatDefinition) {
  NameRef begin = word("begin");
  run("@ @f foo == begin\n@ @p foo\n");
  NameRef foo = word("foo", wc_begin);
  // foo is now formatted like begin and found as a reserved word.
  EXPECT_EQ(names.name_category(foo), wc_begin);
  EXPECT_EQ(names.name_category(begin), wc_begin);
  // The use in section 2 is missing because foo is by then a reserved word, and Pascal text
  // records none of those. The format definition itself does record its right side, reserved or
  // not, so begin gets "1".
  EXPECT_EQ(list(foo), "1d");
  EXPECT_EQ(list(begin), "1");
}

TEST_F(PhaseOneTest, IncompleteFormatDefinitionsLeaveTheNameOrdinary) {
  NameRef begin = word("begin");
  NameRef end = word("end");
  // In section 1 the right side is a number, in section 3 the == is missing. The left name still
  // counts as defined but loses its reserved category, so the begin in section 2 is recorded like
  // any identifier.
  run("@ @f begin == 5\n@ @p begin\n@ @f end xx\n");
  EXPECT_EQ(names.name_category(begin), wc_ordinary);
  EXPECT_EQ(list(begin), "2 1d");
  EXPECT_EQ(names.name_category(end), wc_ordinary);
  EXPECT_EQ(list(end), "3d");
  EXPECT_EQ(refs_of("xx"), "3");
}

TEST_F(PhaseOneTest, MacroDefinitions) {
  run("@ @d maxx = 10\n@d ab(#) == cd(#)\n@ @p maxx\n");
  EXPECT_EQ(refs_of("maxx"), "2 1d");
  EXPECT_EQ(refs_of("ab"), "1d");
  EXPECT_EQ(refs_of("cd"), "1");
}

TEST_F(PhaseOneTest, DefinitionsInsideThePascalPartArePassedOver) {
  run("@ @p xx\n@d yy = 1\n@f zz == begin\n");
  // The codes @d and @f are skipped here but the names after them are still read as Pascal text,
  // so yy and zz become plain uses and zz takes no new category.
  EXPECT_EQ(refs_of("xx"), "1");
  EXPECT_EQ(refs_of("yy"), "1");
  EXPECT_EQ(names.name_category(word("zz")), wc_ordinary);
  EXPECT_EQ(refs_of("zz"), "1");
}

TEST_F(PhaseOneTest, DefinitionMarksInPascalTextAndCommentary) {
  // The mark set by @! waits for the next recorded name: plain commentary such as "more" does not
  // use it up, so it reaches yy. A following @? cancels it, which leaves ww a plain use.
  run("@ Text @! more |yy| and |@!zz| and |@!@?ww|.\n"
      "@ @p @!vv @?uu\n"
      "@ @p vv yy\n");
  EXPECT_EQ(refs_of("yy"), "3 1d");
  EXPECT_EQ(refs_of("zz"), "1d");
  EXPECT_EQ(refs_of("ww"), "1");
  EXPECT_EQ(refs_of("vv"), "3 2d");
  EXPECT_EQ(refs_of("uu"), "2");
  EXPECT_EQ(refs_of("more"), "");
}

TEST_F(PhaseOneTest, IndexEntries) {
  // The mark from @! applies to an index entry as to an identifier, so the typewriter entry q is
  // kept as "2d" while the unmarked roman q in section 1 is dropped.
  run("@ Text @^Roman entry@> @.mono@> @:cust@> @^q@>.\n"
      "@ @p xx @^Roman entry@> @!@.q@>\n");
  EXPECT_EQ(refs_of("Roman entry", wc_index_roman), "2 1");
  EXPECT_EQ(refs_of("mono", wc_index_mono), "1");
  EXPECT_EQ(refs_of("cust", wc_index_custom), "1");
  // One-letter entries only as definitions.
  EXPECT_EQ(refs_of("q", wc_index_roman), "");
  EXPECT_EQ(refs_of("q", wc_index_mono), "2d");
  // An index entry stays apart from the identifier written the same way.
  EXPECT_EQ(refs_of("mono"), "");
}

TEST_F(PhaseOneTest, PascalTextInComments) {
  // Names have two letters throughout, since a one-letter use would leave no reference and prove
  // nothing. Braces nest, and inside them only text between bars counts.
  run("@ @p aa {text bb |cc| dd {ee |ff| gg} hh} ii\n"
      "{ |jj| } kk (* ll *)\n"
      "@ In commentary { |mm| } nn.\n");
  EXPECT_EQ(refs_of("aa"), "1");
  EXPECT_EQ(refs_of("bb"), "");
  EXPECT_EQ(refs_of("cc"), "1");
  EXPECT_EQ(refs_of("dd"), "");
  EXPECT_EQ(refs_of("ee"), "");
  EXPECT_EQ(refs_of("ff"), "1");
  EXPECT_EQ(refs_of("gg"), "");
  EXPECT_EQ(refs_of("hh"), "");
  EXPECT_EQ(refs_of("ii"), "1");
  EXPECT_EQ(refs_of("jj"), "1");
  EXPECT_EQ(refs_of("kk"), "1");
  // A parenthesised comment is Pascal text to the formatter.
  EXPECT_EQ(refs_of("ll"), "1");
  EXPECT_EQ(refs_of("mm"), "2");
  EXPECT_EQ(refs_of("nn"), "");
}

TEST_F(PhaseOneTest, SectionNameList) {
  run("@ Intro.\n"
      "@ @<Name@>= xx\n"
      "@ @p @<Name@>\n"
      "@ Nothing.\n"
      "@ @<Name@>=\n"
      "@ Nothing.\n"
      "@ @p @<Name...@>\n"
      "@ Nothing.\n"
      "@ @<Name@>=\n");
  // Definitions stay ahead of uses, and the first definition keeps the front. Step by step: 2d; 2d
  // 3; 2d 5d 3; 2d 5d 7 3; then the definition in section 9 goes in right after 2d. The shortened
  // name in section 7 counts as a use of the full one.
  EXPECT_EQ(list(section_name("Name")), "2d 9d 5d 7 3");
  EXPECT_EQ(console.text(), "");
}

TEST_F(PhaseOneTest, SectionNamesInCommentaryAndDefinitionsStartThePascalPart) {
  run("@ Text |aa| @<First@>= @<Second@> @<Second@>\n"
      "@ @d xx == yy\n@<Second@>= bb\n"
      "@ @p cc @<First@> {|@<Third@>|}\n"
      "@ @<Third@>= @<First@>\n");
  EXPECT_EQ(list(section_name("First")), "1d 4 3");
  // Section 1 uses Second twice but holds one reference, as a repeated use in the same section is
  // not added again. The later definition still goes in front.
  EXPECT_EQ(list(section_name("Second")), "2d 1");
  EXPECT_EQ(list(section_name("Third")), "4d 3");
  EXPECT_EQ(refs_of("aa"), "1");
  EXPECT_EQ(refs_of("bb"), "2");
  EXPECT_EQ(refs_of("cc"), "3");
  EXPECT_EQ(console.text(), "");
}

TEST_F(PhaseOneTest, SectionNameClearsAPendingDefinition) {
  // The word var makes the next identifier a definition, but the section name in between drops
  // that, so xx is "1" and not "1d".
  run("@ @p var @<Name@> xx\n@ @<Name@>=\n");
  EXPECT_EQ(refs_of("xx"), "1");
}

TEST_F(PhaseOneTest, NeverDefinedAndNeverUsedInTreeOrder) {
  // Entered as Mid, Bee, Zed, Ant: the tree order is Ant, Bee, Mid, Zed.
  run("@ @p @<Mid@> @<Bee@>\n"
      "@ @<Zed@>= @<Ant@>\n"
      "@ @<Bee@>=\n");
  // Bee is silent because section 1 uses it and section 3 defines it. The messages follow the
  // tree, so the two kinds can mix.
  EXPECT_EQ(console.text(),
            "\n! Never defined: <Ant>"
            "\n! Never defined: <Mid>"
            "\n! Never used: <Zed>");
  EXPECT_EQ(reporter.run_status(), RunStatus::warning);
}

TEST_F(PhaseOneTest, NameWithoutReferencesGetsBothWarnings) {
  // Looking the name up enters it with an empty list, which fails both checks at once, and no pass
  // is needed.
  NameRef p = section_name("Lonely");
  phase_one.check_section_names(p);
  EXPECT_EQ(console.text(), "\n! Never defined: <Lonely>\n! Never used: <Lonely>");
  EXPECT_EQ(reporter.run_status(), RunStatus::warning);
}

TEST_F(PhaseOneTest, WarningsDoNotLowerAnError) {
  reporter.report_error("! Earlier");
  console.clear();
  phase_one.check_section_names(section_name("Lonely"));
  EXPECT_EQ(reporter.run_status(), RunStatus::error);
}

TEST_F(PhaseOneTest, TheLexerIsQuietDuringThePass) {
  // Set beforehand so that the check below shows the pass itself clearing it.
  state.index_phase = true;
  run("@ @p x @q 'abc\n@ @<Print the totals@>= @<Print@>\n@ @^unended\n");
  // Only the check at the end speaks.
  EXPECT_EQ(console.text(), "\n! Never used: <Print the totals>");
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(state.first_pass);
  EXPECT_FALSE(state.index_phase);
  EXPECT_FALSE(reporter.front_end_quiet());
  // The reporter is loud again for the second pass.
  reporter.report_front_end_error("! Later");
  EXPECT_NE(console.text().find("! Later"), std::string::npos);
}

TEST_F(PhaseOneTest, StarredSectionsOnTheConsole) {
  // The doubled @ in the preamble starts no section. A blank, a tab, a star or the end of the line
  // after @ does, and only the starred ones, 1, 3 and 5, show on the console.
  run("Preamble @@ here.\n@* Intro.\n@ Two.\n@*Three.\n@\tFour\n@*\n");
  EXPECT_EQ(console.text(), "*1*3*5");
  EXPECT_EQ(state.current_section, 5);
}

TEST_F(PhaseOneTest, NoSections) {
  run("Only a preamble.\n");
  EXPECT_EQ(state.current_section, 0);
  EXPECT_FALSE(state.any_change);
  EXPECT_EQ(console.text(), "");
}

// Ten sections of two lines each: "@ s1", "line 1" to "@ s10", "line 10".
std::string ten_sections() {
  std::string s;
  for (int k = 1; k <= 10; ++k)
    s += "@ s" + std::to_string(k) + "\nline " + std::to_string(k) + "\n";
  return s;
}

// Which sections a change marks. The master has four sections, each started
// in one of the ways a section can start:
//   Preamble. / @ s1 a1 b1 / @* s2 a2 b2 / @ (alone) a3 / @<tab>s4 a4
struct MarkCase {
  // Serves as the last part of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  const char* change;
  // Numbers are those of the merged input, so added or deleted sections shift the later ones.
  // NewSectionBeforeAFirstLine gives "2 3" of 5: the new section is 2 and the master's s2, also
  // inside the replacement, becomes 3.
  const char* marked;  // the sections marked, in order
  int sections;        // the sections of the merged input
};

const MarkCase mark_cases[] = {
    {"MiddleOfASection", "@x\na2\n@y\nA2\n@z\n", "2", 4},
    {"LastLineBecomesANewSection", "@x\nb1\n@y\n@ new\n@z\n", "1 2", 5},
    {"LastLineBecomesALineAndANewSection", "@x\nb1\n@y\nB1\n@ new\nnew text\n@z\n", "1 2", 5},
    {"FirstLineOfAStarredSection", "@x\n@* s2\n@y\n@* S2\n@z\n", "2", 4},
    {"FirstLineOfALoneAtSection", "@x\n@\n@y\n@ s3\n@z\n", "3", 4},
    {"FirstLineOfATabSection", "@x\n@\ts4\n@y\n@ S4\n@z\n", "4", 4},
    {"FirstLineReplacedByTextOfTheSectionBefore", "@x\n@* s2\n@y\nmore of s1\n@z\n", "1", 3},
    {"SectionStartingInsideAReplacementLine", "@x\n@* s2\n@y\nmore of s1 @* s2\n@z\n", "1 2", 4},
    {"NewSectionBeforeAFirstLine", "@x\n@* s2\n@y\n@ new\n@* s2\n@z\n", "2 3", 5},
    {"OnlyDeletesInTheMiddle", "@x\na2\n@y\n@z\n", "2", 4},
    {"OnlyDeletesTheLastLine", "@x\nb1\n@y\n@z\n", "1", 4},
    {"OnlyDeletesAWholeSection", "@x\n@* s2\na2\nb2\n@y\n@z\n", "", 3},
    {"SpansTwoSections", "@x\nb1\n@* s2\na2\n@y\nX\n@z\n", "1", 3},
    {"TheLastSection", "@x\na4\n@y\nA4\n@z\n", "4", 4},
    {"TwoChanges", "@x\na1\n@y\nA1\n@z\n@x\na3\n@y\nA3\n@z\n", "1 3", 4},
    {"OnlyThePreamble", "@x\nPreamble.\n@y\nNew preamble.\n@z\n", "", 4},
    {"PreambleEndsInANewSection", "@x\nPreamble.\n@y\nPre.\n@ s0\n@z\n", "1", 5},
    {"NeverMatched", "@x\nnever there\n@y\n@z\n", "", 4},
};

class ChangeMarks : public PhaseOneTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ChangeMarks, MarkTheSectionsGivenOrLosingALine) {
  const MarkCase& c = GetParam();
  run("Preamble.\n@ s1\na1\nb1\n@* s2\na2\nb2\n@\na3\n@\ts4\na4\n", c.change);
  std::string marked;
  // Counting starts at 1 because the preamble belongs to no section.
  for (int k = 1; k <= state.current_section; ++k) {
    if (!state.section_changed[static_cast<size_t>(k)]) continue;
    if (!marked.empty()) marked += " ";
    marked += std::to_string(k);
  }
  EXPECT_EQ(marked, c.marked);
  EXPECT_EQ(state.current_section, c.sections);
  // A change confined to the preamble, or one that removes a whole section, marks nothing and so
  // leaves any_change false as well.
  EXPECT_EQ(state.any_change, *c.marked != 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeMarks, ::testing::ValuesIn(mark_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhaseOneTest, OnlyTheChangedSectionOfTen) {
  run(ten_sections(), "@x\nline 3\n@y\nLINE 3\n@z\n");
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(state.section_changed[static_cast<size_t>(k)], k == 3) << k;
  EXPECT_TRUE(state.any_change);
}

TEST_F(PhaseOneTest, NothingChanged) {
  // A stale mark on section 4 shows that the pass clears the entries of the sections it meets.
  state.section_changed[4] = true;
  run(ten_sections(), "@x\nnever there\n@y\n@z\n");
  for (int k = 1; k <= 10; ++k) EXPECT_FALSE(state.section_changed[static_cast<size_t>(k)]) << k;
  EXPECT_FALSE(state.any_change);
  // The entry that never matched is reported at the very end of the run.
  EXPECT_EQ(console.text(), "");
}

// One line per section makes the line number equal to the section number, which the capacity
// message below relies on.
std::string sections_of(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "@ x\n";
  return s;
}

TEST_F(PhaseOneTest, NineteenNinetyNineSections) {
  // The largest number of sections that still passes; one more stops the run.
  run(sections_of(1999));
  EXPECT_EQ(state.current_section, 1999);
  EXPECT_EQ(console.text(), "");
}

TEST_F(PhaseOneTest, TheTwoThousandthSectionStops) {
  try {
    run(sections_of(2000));
    // FAIL leaves the test at once, so the checks after the catch run only when the stop was
    // thrown.
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_code, 3);
  }
  // The location display breaks the input line where reading stood: "@ " was already read, and the
  // rest follows on a new line, indented by the same two columns.
  EXPECT_EQ(console.text(), "\n! Sorry, section number capacity exceeded. (l.2000)\n@ \n  x ");
  EXPECT_EQ(reporter.run_status(), RunStatus::fatal);
}

}  // namespace
}  // namespace lit::formatter
