/*
 * Checks the reader through its public functions. Most token cases are rows of one table: shown
 * runs lex_pascal and writes the tokens, or the error, as one string to compare. The tests after
 * the table look at what that string cannot show, such as line numbers, the text after the final
 * `end.`, decoded characters and integer values.
 */
#include "litimport/pascal_lexer.h"

#include <gtest/gtest.h>

namespace litimport {
namespace {

// The tokens of a text, each as kind letter and text: "w:x y::=".
std::string shown(std::string_view text, CommentNesting nesting = CommentNesting::flat) {
  LexResult r = lex_pascal(text, nesting);
  if (!r.error.empty()) return "error l." + std::to_string(r.error_line) + ": " + r.error;
  // One letter for each TokenKind, indexed by its number, so the letters must keep the order of
  // the enum: `w` for word first, `a` for asm_line last. `R` is radix and `r` is real.
  static const char* kinds = "wnrhRsycda";
  std::string out;
  for (const Token& t : r.tokens) {
    if (!out.empty()) out += ' ';
    out += kinds[static_cast<int>(t.kind)];
    out += ':';
    out += t.text;
  }
  return out;
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct LexCase {
  const char* name;
  const char* text;
  const char* tokens;
};

class LexerTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, Tokens) { EXPECT_EQ(shown(GetParam().text), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(
    PascalLexer, LexerTable,
    ::testing::Values(
        LexCase{"Words", "Total_Count:=x1", "w:Total_Count y::= w:x1"},
        LexCase{"EscapedWord", "&begin", "w:&begin"},
        LexCase{"Numbers", "12 1.5 2e-3 3.0E4 $ff %101 &17", "n:12 r:1.5 r:2e-3 r:3.0E4 h:$ff R:%101 R:&17"},
        LexCase{"RangeIsNoFraction", "1..10", "n:1 y:.. n:10"},
        LexCase{"TouchingStringPieces", "'it''s'#13#$0A'x' 'y'", "s:'it''s'#13#$0A'x' s:'y'"},
        LexCase{"CodesAlone", "#27", "s:#27"},
        LexCase{"TwoCharacterSymbols", "a<>b<=c>=d(.1.)**", "w:a y:<> w:b y:<= w:c y:>= w:d y:(. n:1 y:.) y:**"},
        LexCase{"Comments", "{a}(*b*)//c\nx", "c:{a} c:(*b*) c://c w:x"},
        LexCase{"Directives", "{$I-}(*$R+*)", "d:{$I-} d:(*$R+*)"},
        LexCase{"AtSign", "@x", "y:@ w:x"},
        LexCase{"ByteTwentySixEndsTheText", "x\x1ay 'unterminated", "w:x"},
        LexCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBFx", "w:x"},
        LexCase{"AsmLinesAsWritten", "asm\n  mov eax, $1 // c\n  ret\nend;",
                "w:asm a:mov eax, $1 // c a:ret w:end y:;"},
        LexCase{"AsmOnOneLine", "asm nop end", "w:asm a:nop w:end"},
        LexCase{"UnterminatedComment", "x\n{ open", "error l.2: the comment does not end"},
        LexCase{"UnterminatedString", "x\ny:='abc\n", "error l.2: the string does not end on its line"},
        LexCase{"ControlByte", "x\x01", "error l.1: this is not a Pascal text: it holds a byte the compiler does not read"},
        LexCase{"ByteAboveAsciiInCode", "x\xE9", "error l.1: this is not a Pascal text: it holds a byte the compiler does not read"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

// Read flat, the comment ends at the first `}`, which leaves `c` and a lone `}` as code. Mode
// names are matched in either case.
TEST(PascalLexer, CommentsNestOnlyInTheCompilersOwnModes) {
  EXPECT_EQ(shown("{ a { b } c }"), "c:{ a { b } w:c y:}");
  EXPECT_EQ(shown("{ a { b } c }", CommentNesting::nested), "c:{ a { b } c }");
  EXPECT_EQ(nesting_asked_for("{$mode objfpc} x"), CommentNesting::nested);
  EXPECT_EQ(nesting_asked_for("{$MODE FPC} x"), CommentNesting::nested);
  EXPECT_EQ(nesting_asked_for("{$mode delphi} x"), CommentNesting::flat);
  EXPECT_EQ(nesting_asked_for("x"), CommentNesting::flat);
}

TEST(PascalLexer, ReadingStopsAfterTheProgramsLastEnd) {
  LexResult r = lex_pascal("begin end. notes ' and { all", CommentNesting::flat);
  ASSERT_TRUE(r.error.empty()) << r.error;
  // The three tokens are `begin`, `end` and the dot; the open quote and brace after them are never
  // scanned, so they raise no error.
  EXPECT_EQ(r.tokens.size(), 3u);
  EXPECT_EQ(r.after_end, " notes ' and { all");
  // Inside a conditional part an `end.` may end only one variant.
  r = lex_pascal("{$ifdef a} begin end. {$else} begin x end. {$endif}", CommentNesting::flat);
  // Three directives, `begin end .` and `begin x end .` make ten tokens, as neither dot stops the
  // reading.
  EXPECT_EQ(r.tokens.size(), 10u);
  EXPECT_TRUE(r.after_end.empty());
}

TEST(PascalLexer, LinesAndLineStarts) {
  LexResult r = lex_pascal("a\n  { two\n lines } b\nc", CommentNesting::flat);
  ASSERT_EQ(r.tokens.size(), 4u);
  EXPECT_EQ(r.tokens[1].line, 2);
  EXPECT_EQ(r.tokens[1].end_line, 3);
  EXPECT_TRUE(r.tokens[1].first_on_line);
  EXPECT_FALSE(r.tokens[2].first_on_line);
  EXPECT_EQ(r.tokens[3].space_before, "\n");
}

TEST(PascalLexer, StringRunsDecodeToTheirCharacters) {
  std::u32string codes;
  ASSERT_TRUE(decode_string_run("'it''s'#13#$0A''", codes));
  EXPECT_EQ(codes, U"it's\r\n");
  // A wide code and a raw byte above 127 both come out as a single code each.
  ASSERT_TRUE(decode_string_run("#$263A'\xE9'", codes));
  EXPECT_EQ(codes, (std::u32string{0x263A, 0xE9}));
  // 1114112 is 0x110000, one more than the highest code allowed.
  EXPECT_FALSE(decode_string_run("#1114112", codes));
}

TEST(PascalLexer, IntegerValues) {
  struct {
    const char* text;
    unsigned long long value;
    bool fits;
  } cases[] = {{"$FF", 255, true},  {"%1010", 10, true}, {"&17", 15, true}, {"007", 7, true},
               {"18446744073709551615", 18446744073709551615ull, true}, {"18446744073709551616", 0, false}};
  for (const auto& c : cases) {
    LexResult r = lex_pascal(c.text, CommentNesting::flat);
    ASSERT_EQ(r.tokens.size(), 1u) << c.text;
    unsigned long long v = 0;
    EXPECT_EQ(integer_value(r.tokens[0], v), c.fits) << c.text;
    // The value is compared only when it fits, because a refused number may leave a partial result
    // in v.
    if (c.fits) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace litimport
