/*
 * Checks how token lists come out as Qel text by building them in a real TokenStore, running
 * TokenOutput over them and comparing the bytes that reach an in-memory file. In the fixture,
 * text() seals tokens into a numbered text, write() puts a reference to it in the list that
 * write_tokens walks, and finish() ends the output line, commits the buffer and reads the file
 * back. Tests of the open line, the overflow stop or finish_code_part call the writer directly
 * instead. Store, stack and output line are shared within a fixture, so a test with several cases
 * resets them in between.
 */
#include "formatter/token_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/merger_location.h"
#include "common/run_stop.h"
#include "formatter/formatter_parts.h"
#include "formatter/word_categories.h"

namespace lit::formatter {
namespace {

// The formatter's pieces over an in-memory master, writing into an
// in-memory Qel file; texts are built token by token.
class TokenOutputTest : public ::testing::Test {
 protected:
  // k is the capacity factor of the run.
  explicit TokenOutputTest(int k = 1) : reporter(console) {
    files.files["m"] = "@ x\n";
    p = std::make_unique<FormatterParts>(reporter, files, 5, k);
    where.set_merger(&p->merger);
    reporter.set_location(&where);
    p->inputs.open_on_stream(p->merger.master_top, "m");
    p->merger.start_pass();
    // Pascal text in a section name is copied behind the current input line, so a line has to be
    // loaded before such a name is written.
    p->lexer.get_line();
    qel = std::make_unique<WriteBuffer>(files.create("t.QEL"), 8192);
    p->out.set_file(qel.get());
    p->out.qel_len = 0;
    p->output.reset_stack();
  }

  NameRef name(const std::string& s, uint16_t category = wc_ordinary) {
    return p->names.lookup_name(category, reinterpret_cast<const uint8_t*>(s.data()),
                                static_cast<int>(s.size()));
  }
  // A text of the given tokens; its number.
  int text(const std::vector<TokenValue>& tokens) {
    for (TokenValue v : tokens) p->store.append_token(v);
    // The number is taken before sealing, because seal_text moves text_top on to the next text.
    int t = p->store.text_top;
    p->store.seal_text();
    return t;
  }
  // Writes the tokens as one list, as the writers do.
  std::string write(const std::vector<TokenValue>& tokens) {
    int t = text(tokens);
    // write_tokens adds ctl_list_end to the text being built and seals it, so the outermost list
    // holds just this reference and the end token.
    p->store.append_token(p->store.text_token(t));
    p->output.write_tokens();
    return finish();
  }
  std::string finish() {
    p->out.end_output_line();
    qel->commit();
    return files.files["t.QEL"];
  }

  // Members are built in this order and destroyed in reverse, so the console outlives the reporter
  // made from it, and both the reporter and the files outlive the parts.
  CapturedConsole console;
  Reporter reporter;
  MemoryFileSystem files;
  MergerLocation<SingleChangeMerger> where;
  std::unique_ptr<FormatterParts> p;
  std::unique_ptr<WriteBuffer> qel;
};

// A name of length 1 takes its macro and the bare letter, a longer one takes braces. The token
// kind, not the word category, selects the reserved-word macro for begin.
TEST_F(TokenOutputTest, NamesAreWrittenByLengthAndKind) {
  NameRef x = name("x");
  NameRef count = name("count");
  NameRef ab = name("a_b");
  NameRef begin = name("begin", wc_begin);
  EXPECT_EQ(write({p->store.identifier_token(x), ' ', p->store.identifier_token(count), ' ',
                   p->store.identifier_token(ab), ' ', p->store.reserved_word_token(begin)}),
            "\\|x \\\\{count} \\\\{a\\_b} \\&{begin}\r\n");
}

// The run starts at 141, rises to 142 and ignores the later 140, so \7 is written; the line ends
// because 'b' and not the list end follows.
TEST_F(TokenOutputTest, ARunOfBreaksWritesItsStrongestAndEndsTheLine) {
  EXPECT_EQ(write({'a', ctl_line_break, ' ', ctl_wide_break, ctl_stmt_break, 'b'}),
            "a\\7\r\nb\r\n");
}

// finish_code_part edits the last two characters of the open line, which works only if a final
// break does not end that line.
TEST_F(TokenOutputTest, ABreakRunEndedByTheListEndLeavesTheLineOpen) {
  int t = text({'a', ctl_stmt_break});
  p->store.append_token(p->store.text_token(t));
  p->output.write_tokens();
  EXPECT_EQ(p->out.qel_len, 3);
  EXPECT_EQ(finish(), "a\\5\r\n");
}

TEST_F(TokenOutputTest, CancelTokensDropTheBreaksBeforeAndAfterThem) {
  struct Case {
    const char* what;
    std::vector<TokenValue> tokens;
    std::string want;
  };
  // ctl_cancel_breaks skips 139 to 142, so a blank stops it and the break behind the blank is
  // written. ctl_cancel_all skips blanks as well, but ctl_tab_in is 136, below that range, and
  // survives.
  const Case cases[] = {
      {"a cancel ends the look-ahead of a run",
       {'a', ctl_line_break, ctl_cancel_breaks, 'b'},
       "ab\r\n"},
      {"breaks after a cancel are skipped",
       {'a', ctl_cancel_breaks, ctl_line_break, ctl_step_back, ctl_wide_break, 'b'},
       "ab\r\n"},
      {"cancel_breaks stops at a blank",
       {'a', ctl_cancel_breaks, ' ', ctl_line_break, 'b'},
       "a \\6\r\nb\r\n"},
      {"cancel_all skips the blank too", {'a', ctl_cancel_all, ' ', ctl_line_break, 'b'}, "ab\r\n"},
      {"cancel_all keeps a layout token below the breaks",
       {'a', ctl_cancel_all, ctl_tab_in, 'b'},
       "a\\1b\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TokenOutputTest::TearDown();
    // The cases share one fixture, so the file, output line, store and stack return to their
    // start; otherwise a case would see the output of the one before.
    files.files.erase("t.QEL");
    qel = std::make_unique<WriteBuffer>(files.create("t.QEL"), 8192);
    p->out.set_file(qel.get());
    p->out.qel_len = 0;
    p->store.empty();
    p->output.reset_stack();
    EXPECT_EQ(write(c.tokens), c.want);
  }
}

TEST_F(TokenOutputTest, LayoutTokensInOuterMode) {
  EXPECT_EQ(write({ctl_tab_in, 'a', ctl_tab_out, ctl_soft_break, '7', ctl_step_back, 'b'}),
            "\\1a\\2\\37\\4b\r\n");
}

// The last break of the inner text looks ahead to ']', by which time the walk is back in outer
// mode, so no blank is written before the bracket. The soft break takes its digit '5' away with
// it.
TEST_F(TokenOutputTest, InnerModeTurnsBreakRunsIntoOneBlankAndDropsLayout) {
  int inner = text({ctl_tab_in, 'a', ctl_line_break, ' ', ctl_stmt_break, 'b', ctl_soft_break, '5',
                    'c', ctl_line_break});
  EXPECT_EQ(write({'[', p->store.inner_text_token(inner), ']'}), "[a bc]\r\n");
}

// The four characters put here just pass the qel_len > 3 test, and the run then drops both its
// macro and its line end.
TEST_F(TokenOutputTest, NoBreakMacroDirectlyAfterTheStartOfACodePart) {
  p->out.put_text("\\Y\\P");
  EXPECT_EQ(write({ctl_line_break, 'x'}), "\\Y\\Px\r\n");
}

TEST_F(TokenOutputTest, OperatorTokensOpenMathGroups) {
  EXPECT_EQ(write({ctl_infix_op, 'a', '}', ctl_relation, 'b', '}', ctl_operator, 'c', '}'}),
            "\\mathbin{a}\\mathrel{b}\\mathop{c}\r\n");
}

// finish_code_part appends a ctl_line_break of its own, which leaves \6 at the end of the line;
// those two characters are dropped before \par.
TEST_F(TokenOutputTest, TheEndOfACodePartLosesAFinalLineBreak) {
  p->store.append_token(p->store.identifier_token(name("x")));
  p->store.make_scrap(cat_plain);
  p->output.finish_code_part();
  EXPECT_EQ(finish(), "\\P\\|x\\par\r\n");
}

// The wide break, 142, outranks the line break, 141, that finish_code_part adds, so the line ends
// in \7 and only its last character is changed, giving \Y.
TEST_F(TokenOutputTest, TheEndOfACodePartTurnsAFinalWideBreakIntoAGap) {
  p->store.append_token(p->store.identifier_token(name("x")));
  p->store.make_scrap(cat_plain);
  p->store.append_token(ctl_wide_break);
  p->scanner.attach_comment();
  p->output.finish_code_part();
  EXPECT_EQ(finish(), "\\P\\|x\\Y\\par\r\n");
  EXPECT_EQ(p->store.token_top, 1);
  EXPECT_EQ(p->store.scrap_top, 0);
}

TEST_F(TokenOutputTest, SectionNamesShowTheirFirstDefinitionOrAllInTheIndexPhase) {
  NameRef named = name("Named");  // stands in for a section name: only its text is read
  NameRef unknown = name("Unknown");
  // The mark is set before each reference that is to count as a definition: 3 and 7 become
  // definitions, while 9 and the reference to Unknown are uses. A name without a definition shows
  // 0.
  p->refs.mark_section_names_defined(true);
  p->refs.add_section_ref(named, 3);
  p->refs.mark_section_names_defined(true);
  p->refs.add_section_ref(named, 7);
  p->refs.add_section_ref(named, 9);
  p->refs.add_section_ref(unknown, 4);
  p->state.section_changed[7] = true;
  EXPECT_EQ(write({p->store.section_name_token(named), ' ', p->store.section_name_token(unknown)}),
            "\\X3:Named\\X \\X0:Unknown\\X\r\n");
}

TEST_F(TokenOutputTest, InTheIndexPhaseEveryDefiningSectionIsListed) {
  NameRef named = name("Named");
  p->refs.mark_section_names_defined(true);
  p->refs.add_section_ref(named, 3);
  p->refs.mark_section_names_defined(true);
  p->refs.add_section_ref(named, 7);
  p->refs.add_section_ref(named, 9);
  p->state.section_changed[7] = true;
  p->state.index_phase = true;
  EXPECT_EQ(write({p->store.section_name_token(named)}), "\\X3, 7\\*:Named\\X\r\n");
  // The writer stops at the first use.
  EXPECT_EQ(p->refs.section_tag(p->output.current_ref()), 9);
}

TEST_F(TokenOutputTest, PascalTextInASectionNameIsTypesetAndTheInputIsKept) {
  NameRef named = name("Set |x_max| to |a+1|");
  // If the line ends at e, the copy of |x_max| fills e + 1 to e + 7 and is scanned from e + 2.
  // Both bounds must come back afterwards, or the input would go on in the copy.
  int pos = p->line.line_pos;
  int end = p->line.line_end;
  EXPECT_EQ(write({p->store.section_name_token(named)}),
            "\\X0:Set \\\\{x\\_max} to $\\|a+1$\\X\r\n");
  EXPECT_EQ(p->line.line_pos, pos);
  EXPECT_EQ(p->line.line_end, end);
  EXPECT_EQ(console.text(), "");
}

// The character after a single at sign is swallowed, so "@x" leaves "@", and an unclosed bar takes
// the rest of the name as Pascal text. Both are reported while writing goes on.
TEST_F(TokenOutputTest, FaultsInStoredSectionNamesAreReportedWithTheName) {
  NameRef at = name("Bad @x here");
  NameRef open = name("Open |x");
  EXPECT_EQ(write({p->store.section_name_token(at), ' ', p->store.section_name_token(open)}),
            "\\X0:Bad @ here\\X \\X0:Open \\|x\\X\r\n");
  EXPECT_EQ(console.text(),
            "\n! Illegal control code in section name:\n<Bad @x here> "
            "\n! Pascal text in section name didn't end:\n<Open |x> ");
  EXPECT_EQ(reporter.run_status(), RunStatus::error);
}

TEST_F(TokenOutputTest, MoreThanThreeHundredNestedTextsStopTheRun) {
  int t = text({'x'});
  // The outermost list is at depth 1, so the nth nested reference is tested at depth n, and the
  // 300th meets the limit. This chain holds 301 of them.
  for (int i = 0; i < 300; ++i) t = text({p->store.text_token(t)});
  p->store.append_token(p->store.text_token(t));
  try {
    p->output.write_tokens();
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_code, 3);
  }
  // Only the message, 34 characters with its leading line break, is compared.
  EXPECT_EQ(console.text().substr(0, 34), "\n! Sorry, stack capacity exceeded.");
}

// One run of the fixture, for tests that need a fresh one per case.
class OneRun : public TokenOutputTest {
 public:
  // TestBody is pure virtual in ::testing::Test, so this empty one lets a test create OneRun as a
  // plain local object.
  void TestBody() override {}
  TokenValue identifier(const std::string& s) { return p->store.identifier_token(name(s)); }
  // Writes a chain of `levels` texts around the innermost one; whether the
  // run stopped at the stack's capacity.
  bool stops(int levels, const std::vector<TokenValue>& innermost, bool inner) {
    int t = text(innermost);
    for (int i = 0; i < levels; ++i) t = text({p->store.text_token(t)});
    // One inner reference on the outside is enough, since the text tokens below it keep the mode
    // they are read in.
    p->store.append_token(inner ? p->store.inner_text_token(t) : p->store.text_token(t));
    try {
      p->output.write_tokens();
    } catch (const RunStop&) {
      return true;
    }
    return false;
  }
};

// A text of one character or name is read where it stands rather than on a
// level of its own; the stack still runs out at the very depth at which it
// runs out for a text of two characters, in either mode.
TEST(TokenOutputDepth, TheStackRunsOutAtTheSameDepthWhateverTheInnermostText) {
  auto pattern = [](bool inner, auto innermost) {
    std::string stops;
    for (int levels = 296; levels <= 300; ++levels) {
      // Each depth needs its own fixture, since a stopped run leaves its unread tokens in the
      // store. The innermost text is made from that run, because an identifier token refers to its
      // name table.
      OneRun run;
      stops += run.stops(levels, innermost(run), inner) ? 'S' : '-';
    }
    return stops;
  };
  for (bool inner : {false, true}) {
    std::string two = pattern(inner, [](OneRun&) { return std::vector<TokenValue>{'x', 'y'}; });
    // These two checks show that the limit falls inside the tried depths; without them, patterns
    // of all '-' or all 'S' would match and prove nothing.
    EXPECT_EQ(two.front(), '-');
    EXPECT_EQ(two.back(), 'S');
    EXPECT_EQ(pattern(inner, [](OneRun&) { return std::vector<TokenValue>{'x'}; }), two);
    EXPECT_EQ(pattern(inner, [](OneRun&) { return std::vector<TokenValue>{ctl_tab_in}; }), two);
    EXPECT_EQ(pattern(inner, [](OneRun& r) { return std::vector<TokenValue>{r.identifier("ab")}; }),
              two);
  }
}

class TokenOutputTwice : public TokenOutputTest {
 protected:
  TokenOutputTwice() : TokenOutputTest(2) {}
};

// Every kind of token is told by its range of values, with the kind base
// of the capacity factor: bytes above 127, names, reserved words and a text
// in inner mode, nested in texts of one token and of several.
TEST_F(TokenOutputTwice, EveryKindOfTokenIsToldWithTheLargerKindBase) {
  NameRef count = name("count");
  NameRef begin = name("begin", wc_begin);
  int inner = text({'a', ctl_line_break, 'b'});
  // 0xE9 becomes 256 + 233 = 489, and the cast to a byte on output gives 233 back. 0xFF becomes
  // 511, the last value below the 512 that bounds characters.
  int one = text({character_token(0xE9)});
  int two = text({p->store.text_token(one), character_token(0xFF), ' '});
  EXPECT_EQ(write({p->store.text_token(two), p->store.identifier_token(count), ' ',
                   p->store.reserved_word_token(begin), ' ', p->store.inner_text_token(inner)}),
            "\xE9\xFF \\\\{count} \\&{begin} a b\r\n");
}

// With --capacity=2 the stack takes a level per text of the store, so texts
// nested far deeper than 600 are written.
TEST_F(TokenOutputTwice, TextsNestedAsDeepAsTheStoreHoldsAreWritten) {
  int t = text({'x'});
  for (int i = 0; i < 20000; ++i) t = text({p->store.text_token(t)});
  p->store.append_token(p->store.text_token(t));
  p->output.write_tokens();
  EXPECT_EQ(finish(), "x\r\n");
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(output_level_capacity(1, 3000), 300);
  // The text count is ignored for a factor of 1. For 2, the larger of 600 and 48000 + 2 is taken,
  // where 48000 is 3000 times code_part_factor(2), or 16.
  EXPECT_EQ(output_level_capacity(2, 48000), 48002);
}

}  // namespace
}  // namespace lit::formatter
