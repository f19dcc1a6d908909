/*
 * Checks the Pascal-to-LIT writer on short fragments: each is lexed, handed whole to a CodeWriter,
 * and what comes out is compared character for character. Two tables drive most of it, one of
 * fragments with the LIT text they must become, one of fragments that must be refused with the
 * exact message. The tests that look at the writer's macros or expected tokens build it
 * themselves, since those are filled in by write and must be read after it.
 */
#include "litimport/code_writer.h"

#include <gtest/gtest.h>

namespace litimport {
namespace {


// Writes all tokens with nothing skipped or replaced. A refusal gives back an empty string, and
// its reason goes to `refusal` as "l.<line>: <reason>"; success empties `refusal`, so a case that
// waits for a reason fails if the code was written after all.
std::string write_code(std::string_view pascal, std::string* refusal = nullptr, bool code_page = false) {
  LexResult r = lex_pascal(pascal, CommentNesting::flat);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has one to return.
  EXPECT_TRUE(r.error.empty()) << r.error;
  // The writer keeps a reference to the token vector, so `r` must outlive it.
  CodeWriter w(r.tokens, code_page);
  std::string out;
  bool ok = w.write(0, r.tokens.size(), {}, {}, out);
  if (refusal) *refusal = ok ? std::string() : "l." + std::to_string(w.refusal().line) + ": " + w.refusal().reason;
  return ok ? out : std::string();
}

// `name` becomes part of the gtest test name: letters, digits and underscores, and no two alike in
// a table.
struct WriteCase {
  const char* name;
  const char* pascal;
  const char* lit;
};

class CodeWriterTable : public ::testing::TestWithParam<WriteCase> {};

// No refusal pointer is passed here, so a fragment refused by mistake shows up as an empty string
// without its reason.
TEST_P(CodeWriterTable, LitText) { EXPECT_EQ(write_code(GetParam().pascal), GetParam().lit); }

// Codes come out in decimal: #$263A is 2*4096 + 6*256 + 3*16 + 10 = 9786, and byte \xE9 is 233. In
// the last case the string has 74 characters, over string_piece_width; it is cut after a blank
// into 65 and 9, and the blank stays in the first piece, so that the joined text is unchanged.
INSTANTIATE_TEST_SUITE_P(
    CodeWriter, CodeWriterTable,
    ::testing::Values(
        WriteCase{"ReservedWordsInLowerCase", "IF X THEN Begin END", "if X then begin end"},
        WriteCase{"OtherWordsKeepTheirCase", "WriteLn(Count)", "WriteLn(Count)"},
        WriteCase{"HexInCapitals", "x := $ff", "x := $FF"},
        WriteCase{"HexTooBigIsVerbatim", "x := $FFFFFFFF", "x := @= $FFFFFFFF @>"},
        WriteCase{"DecimalTooBigIsVerbatim", "x := 4000000000", "x := @= 4000000000 @>"},
        WriteCase{"RadixIsVerbatim", "x := %101", "x := @= %101 @>"},
        WriteCase{"NumbersJoinedBySignsAreKeptApart", "a := 1 + 2 - 3", "a := 1 + @&2 - @&3"},
        WriteCase{"AfterAWordThereIsNothingToFold", "a := x + 1", "a := x + 1"},
        WriteCase{"TwoSignsAreKeptApart", "a := x - -1", "a := x - @&-@&1"},
        WriteCase{"AtSignsDoubled", "p := @x; s := 'a@b'", "p := @@x; s := 'a@@b'"},
        WriteCase{"BytesAboveAsciiAsCodes", "s := 'caf\xE9!'", "s := 'caf'#233'!'"},
        WriteCase{"ControlCharactersAsCodes", "s := 'a\tb'", "s := 'a'#9'b'"},
        WriteCase{"WideCharacterCodes", "w := #$263A'a'", "w := #9786'a'"},
        WriteCase{"StringPiecesKept", "s := #13#10'x'''", "s := #13#10'x'''"},
        WriteCase{"DirectiveVerbatim", "{$I-} reset(f); {$I+}", "@={$I-}@> reset(f); @={$I+}@>"},
        WriteCase{"DirectiveWithAtSign", "{$define a@b}", "@={$define a@@b}@>"},
        WriteCase{"CommentsAsBraces", "a; // it's\nb; (* x } y *)", "a; { it's}\nb; { x \\} y }"},
        WriteCase{"BracketPairs", "a(.1.)", "a[1]"},
        WriteCase{"NamesWithUnderscoresStayNames", "my_name := 1", "my_name := 1"},
        WriteCase{"UnderscoreAloneIsVerbatim", "_ := 1", "@= _ @> := 1"},
        WriteCase{"LeadingUnderscoreIsVerbatim", "_x := 1", "@= _x @> := 1"},
        WriteCase{"SymbolsThatWouldJoin", "TList<T> =class", "TList<T> @= @>=class"},
        WriteCase{"DigitBeforeAWord", "x:=2else", "x:=2 else"},
        WriteCase{"AsmLinesVerbatim", "asm\n mov eax, $1\nend", "asm\n@\\@=mov eax, $1@>@\\\nend"},
        WriteCase{"LongStringInWritelnSplitAtABlank",
                  "writeln('aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa')",
                  "writeln('aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa '+\n"
                  "    'aaaa aaaa')"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(CodeWriter, NamesEmittorWouldChangeBecomeMacros) {
  LexResult r = lex_pascal("my_name := A_very_long_identifier_name_x + short", CommentNesting::flat);
  CodeWriter w(r.tokens, false);
  std::string out;
  ASSERT_TRUE(w.write(0, r.tokens.size(), {}, {}, out));
  // The whole map is compared, so an entry for `short`, which needs no macro, would fail the test
  // too.
  std::map<std::string, std::string> want = {{"A_very_long_identifier_name_x", "@= A_very_long_identifier_name_x @>"},
                                             {"my_name", "@= my_name @>"}};
  EXPECT_EQ(w.macros(), want);
}

TEST(CodeWriter, ExpectedTokensAreThoseOfTheProgram) {
  LexResult r = lex_pascal("X := $FF + 'a'#10; { c }", CommentNesting::flat);
  CodeWriter w(r.tokens, false);
  std::string out;
  ASSERT_TRUE(w.write(0, r.tokens.size(), {}, {}, out));
  std::vector<std::string> keys;
  for (const Expected& e : w.expected()) keys.push_back(e.key);
  // Keys hold values, not spelling: X is lowered, $FF becomes 255, and 'a'#10 is a single string
  // with a real line feed in it. The comment leaves no key.
  std::vector<std::string> want = {"w:x", "y::=", "n:255", "y:+", "s:a\n", "y:;"};
  EXPECT_EQ(keys, want);
}

struct RefusalCase {
  const char* name;
  const char* pascal;
  const char* refusal;
};

class CodeWriterRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The returned text is ignored; only the message counts, line number included.
TEST_P(CodeWriterRefusals, Reason) {
  std::string refusal;
  write_code(GetParam().pascal, &refusal);
  EXPECT_EQ(refusal, GetParam().refusal);
}

// The directive and the asm line have 75 characters each, against a limit of 70. The long string
// is the one that the first table splits inside writeln: a constant declaration, or {$H+} before
// the writeln, is enough to have it refused.
INSTANTIATE_TEST_SUITE_P(
    CodeWriter, CodeWriterRefusals,
    ::testing::Values(
        RefusalCase{"LongDirective",
                    "{$define a_name_that_is_very_long_indeed_and_then_some_more_words_too_long}",
                    "l.1: the directive is longer than a verbatim string of EMITTOR (70 characters)"},
        RefusalCase{"DoubleQuote", "x := \"a\"", "l.1: EMITTOR cannot write the character \" in code"},
        RefusalCase{"LongStringOutsideWriteln",
                    "const s = 'aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa';",
                    "l.1: the string is longer than a line of the Pascal file, and joined with + its pieces "
                    "would be another kind of constant here"},
        RefusalCase{"LongStringWithLongStrings",
                    "{$H+} writeln('aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa')",
                    "l.1: the string is longer than a line of the Pascal file, and joined with + its pieces "
                    "would be another kind of constant here"},
        RefusalCase{"LongAsmLine",
                    "asm\n mov eax, 1 { a comment that makes this line longer than a verbatim string }\nend",
                    "l.2: the asm line is longer than a verbatim string of EMITTOR (70 characters)"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Passing true for the code page is what brings the refusal; without it the first table has a byte
// above 127 written as a `#` code.
TEST(CodeWriter, BytesAboveAsciiWhereTheSourceNamesItsCodePage) {
  std::string refusal;
  write_code("s := 'caf\xC3\xA9'", &refusal, true);
  EXPECT_EQ(refusal,
            "l.1: the string holds bytes above 127 and the source names its code page; written as codes they would "
            "mean something else");
}

}  // namespace
}  // namespace litimport
