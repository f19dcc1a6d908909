#include "extractor/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/merger_location.h"
#include "extractor/extractor_names.h"

namespace lit::extractor {
namespace {

// A lexer over an in-memory master file; tokens are written as a readable
// string: printable characters stand for themselves, codes are named in
// angle brackets, identifiers as <id:text>, section names as <sec:text>.
class LexerTest : public ::testing::Test {
 protected:
  // Puts the lexer before the first line of a new source. The end flag, the line number and the
  // hex state are left over from the source before, and would spoil this one.
  void load(const std::string& text) {
    files.files["m"] = text;
    merger.master_top = 0;
    merger.input_ended = false;
    merger.line_number = 0;
    lexer.hex_digits_follow = false;
    inputs.open_on_stream(merger.master_top, "m");
    line.line_end = 0;
    line.line_pos = 1;
  }

  // Must be called before the next token is read, since identifier text is taken straight from the
  // line buffer and the section name from the lexer's current one.
  std::string name_of(int code) {
    switch (code) {
      case x_verbatim:
        return "<verb>";
      case x_force_line:
        return "<force>";
      case x_comment_open:
        return "<(*>";
      case x_comment_close:
        return "<*)>";
      case x_octal:
        return "<oct>";
      case x_hex:
        return "<hex>";
      case x_asm_begin:
        return "<asm>";
      case x_asm_end:
        return "<end asm>";
      case x_assign:
        return "<:=>";
      case x_unequal:
        return "<<>>";
      case x_at_most:
        return "<<=>";
      case x_at_least:
        return "<>=>";
      case x_double_equals:
        return "<==>";
      case x_range:
        return "<..>";
      case x_check_sum:
        return "<sum>";
      case x_join:
        return "<join>";
      case x_format:
        return "<f>";
      case x_definition:
        return "<d>";
      case x_program:
        return "<p>";
      case x_new_section:
        return "<new>";
      case x_identifier:
        return "<id:" +
               std::string(reinterpret_cast<const char*>(line.line_buf.data()) + lexer.lex_start,
                           static_cast<size_t>(lexer.lex_end - lexer.lex_start)) +
               ">";
      case x_section_name: {
        // A console of its own keeps the printed name out of the diagnostics that tests compare.
        CapturedConsole c;
        names.print_name(c, lexer.current_section_name);
        return "<sec:" + c.text() + ">";
      }
      default:
        return std::string(1, static_cast<char>(code));
    }
  }

  // All tokens up to the end of the input.
  std::string tokens(const std::string& text) {
    load(text);
    std::string out;
    // The bound turns a lexer that never reaches the end into a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 1000; ++guard) {
      int t = lexer.next_token();
      // x_new_section alone doesn't mean the end, as "@ " and "@*" give it too.
      if (t == x_new_section && merger.input_ended) break;
      out += name_of(t) + " ";
    }
    return out;
  }

  MemoryFileSystem files;
  CapturedConsole console;
  Reporter reporter{console};
  LineBuffer line;
  InputFiles inputs{files, reporter, 6};
  ChangeMerger merger{inputs, reporter, line};
  ExtractorNames names{reporter, extractor_bank_capacity};
  SectionNameTree sections{names, reporter};
  int current_section = 0;
  Lexer lexer{line, merger, reporter, sections, current_section};
  MergerLocation<ChangeMerger> where{merger};
  void SetUp() override { reporter.set_location(&where); }
};

// Every row is one source and its full token list. Neighbours on a row show where a rule stops:
// "1e5" splits at its exponent, whereas "x1e5" and "e5" stay whole.
TEST_F(LexerTest, TokenCodes) {
  struct Case {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"a ab _ x_1", "a <id:ab> _ <id:x_1> "},
      {"1e5 x1e5 e5", "1 E 5 <id:x1e5> <id:e5> "},
      {"1E5 2.5E3 x1E5 E5", "1 E 5 2 . 5 E 3 <id:x1E5> <id:E5> "},
      {"$1F $1f", "<hex> 1 F <hex> 1 f "},
      {"@\"7F @'17", "<hex> 7 F <oct> 1 7 "},
      {":= <> <= >= == .. (. .) (* *)", "<:=> <<>> <<=> <>=> <==> <..> [ ] <(*> <*)> "},
      {": = < > ( * . ;", ": = < > ( * . ; "},
      {"@{ @} @@ @& @\\ @= @[ @] @$", "<(*> <*)> @ <join> <force> <verb> <asm> <end asm> <sum> "},
      {"@d @D @f @F @p @P", "<d> <d> <f> <f> <p> <p> "},
      {"a@q@>b", "a b "},           // ignored control codes
      {"a { b {c} d } e", "a e "},  // braced comments vanish
      {"a@^index@>b @.x@>c @:y@>d @ty@>e", "a b c d e "},
      {"x}", "x <sum> "},  // the same code as @$
      {"'it''s' #", "' <id:it> ' ' s ' # "},
      {"\x80\xff"
       "a",
       "a "},  // translated to blanks on input
      {"\"str\" \"a\"\"b\" \"\"", "<id:\"str> <id:\"a\"\"b> <id:\"> "},
      {"@<Name@> @<  Two   words  @>", "<sec:Name> <sec:Two words> "},
      {"@<Zz...@>", "<sec:> "},  // no such name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
  }
}

// The blank is what makes BC an identifier; without it, A and B are both digits of the number.
TEST_F(LexerTest, HexDigitsEndAtTheFirstOtherCharacter) {
  EXPECT_EQ(tokens("$A BC"), "<hex> A <id:BC> ");
  EXPECT_EQ(tokens("$AB"), "<hex> A B ");
}

// The string holds one doubled quote and one doubled "@", hence 2. The empty console shows that
// "@@" is not reported as a single "@".
TEST_F(LexerTest, DoubledPairsInStrings) {
  load("\"a\"\"b@@c\"");
  EXPECT_EQ(lexer.next_token(), x_identifier);
  EXPECT_EQ(lexer.double_count, 2);
  EXPECT_EQ(console.text(), "");
}

TEST_F(LexerTest, Diagnostics) {
  struct Case {
    const char* source;
    const char* console;
  } cases[] = {
      {"\"a@b\"", "\n! Double @ sign missing. (l.1)\n\"a@\n   b\" "},
      {"\"abc", "\n! String constant didn't end. (l.1)\n\"abc\n     "},
      {"{ abc", "\n! Input ended in mid-comment. (l.2)\n\n "},
      {"{ abc @ x", "\n! Section ended in mid-comment. (l.1)\n{ abc @\n        x "},
      {"@<abc", "\n! Input ended in section name. (l.2)\n\n "},
      {"@<abc@ x", "\n! Section name didn't end. (l.1)\n@<abc\n     @ x "},
      {"@^abc@d", "\n! Improper @ within control text. (l.1)\n@^abc@d\n        "},
  };
  for (const auto& c : cases) {
    // Messages pile up in the console, so each case needs it empty.
    console.clear();
    tokens(c.source);
    EXPECT_EQ(console.text(), c.console) << c.source;
  }
}

// Follows one source through four calls: "@<", "@>", then "@*" on the second line after the plain
// text is skipped, and last the end of the input. The third call also prints the section number,
// 1, as current_section is 0.
TEST_F(LexerTest, SkipToControl) {
  load("text @< and @> more\nnext line @* star\n");
  EXPECT_EQ(lexer.skip_to_control(), x_section_name);
  EXPECT_EQ(lexer.skip_to_control(), 0);  // @> stops the skip too
  EXPECT_EQ(lexer.skip_to_control(), x_new_section);
  EXPECT_EQ(console.text(), "*1");
  EXPECT_EQ(lexer.skip_to_control(), x_new_section);  // the end of the input
  EXPECT_TRUE(merger.input_ended);
}

// The name is spread over two lines, 200 and 220 letters, which also takes the lexer through a
// line fetch in mid-name. The message quotes the first 25 characters and gives no location.
TEST_F(LexerTest, SectionNameTooLong) {
  std::string name(420, 'n');
  tokens("@<" + name.substr(0, 200) + "\n" + name.substr(200) + "@>");
  EXPECT_EQ(console.text(), "\n! Section name too long: nnnnnnnnnnnnnnnnnnnnnnnnn...");
  EXPECT_EQ(reporter.run_status(), RunStatus::warning);
}

// With the eight-bit option, bytes of 128 or more are letters inside a
// comment of a text and are passed over everywhere else.
TEST_F(LexerTest, EightBitBytesAreLettersInComments) {
  reporter.set_character_table(eight_bit_char_table);
  lexer.keep_eight_bit = true;
  struct Case {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"a\xC3\xA9"
       "b",
       "a b "},
      {"(* caf\xC3\xA9 \xC3\xA9t\xC3\xA9 1e5 *) \xC3\xA9",
       "<(*> <id:caf\xC3\xA9> <id:\xC3\xA9t\xC3\xA9> 1 E 5 <*)> "},
      {"@{ (* \xE2 *) \x82 @} \xAC", "<(*> <(*> <id:\xE2> <*)> <id:\x82> <*)> "},
      {"(* \xC3\n@ x\n@p \xA9", "<(*> <id:\xC3> <new> x <p> "},  // a new section closes it
      {"(* @^\xC3@> \xA9 *)", "<(*> <id:\xA9> <*)> "},           // a control text leaves it open
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
  }
}

// The run of letters, digits and underscores ends at the first other byte,
// whatever follows it, for every length across the blocks of sixteen and
// every place the run starts at.
TEST(IdentifierEndTest, StopsAtTheFirstOtherByte) {
  const std::string body = "abcdfgh0123_XYZ";
  auto identifier_char = [](int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  LineBuffer line;
  for (int start = 0; start < 17; ++start) {
    for (int length = 0; length <= 40; ++length) {
      for (int stop = 0; stop < 256; ++stop) {
        if (identifier_char(stop)) continue;
        line.line_buf.fill('q');
        for (int i = 0; i < length; ++i)
          line[start + i] = static_cast<uint8_t>(body[static_cast<size_t>(i) % body.size()]);
        line[start + length] = static_cast<uint8_t>(stop);
        ASSERT_EQ(identifier_end(line.line_buf.data(), start), start + length)
            << "start " << start << " length " << length << " byte " << stop;
      }
    }
  }
}

// Tokens at the ends of lines and after empty lines, and the colon, which
// looks at the byte after it, there too.
TEST_F(LexerTest, TokensAroundLineEnds) {
  struct Case {
    std::string source;
    std::string tokens;
  } cases[] = {
      {"ab:\n=cd", "<id:ab> : = <id:cd> "},
      {"x :=\n\n\t y", "x <:=> y "},
      {"ab :\n:= cd\n", "<id:ab> : <:=> <id:cd> "},
      {"\n\n  \t\nab\n\n", "<id:ab> "},
      {":=::= : =", "<:=> : <:=> : = "},
      {"a:b:=c", "a : b <:=> c "},
      {std::string(254, ' ') + ":", ": "},
      {std::string(253, ' ') + ":=\n:", "<:=> : "},
      {"(* a\n:= *)", "<(*> a <:=> <*)> "},
      {"$A\n:B", "<hex> A : B "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
  }
}

// Names that fill the longest line, or end just before its end, are taken
// whole, and the blank after the line ends them.
TEST_F(LexerTest, NamesUpToTheEndOfTheLongestLine) {
  std::string longest(255, 'n');
  EXPECT_EQ(tokens(longest), "<id:" + longest + "> ");
  EXPECT_EQ(tokens(std::string(253, 'x') + ";a"), "<id:" + std::string(253, 'x') + "> ; a ");
  EXPECT_EQ(tokens(std::string(253, ' ') + "ab\ncd"), "<id:ab> <id:cd> ");
  EXPECT_EQ(tokens("xy" + std::string(251, ' ') + "1e"), "<id:xy> 1 E ");
}

}  // namespace
}  // namespace lit::extractor
