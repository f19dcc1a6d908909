#include "formatter/formatter_lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/char_table.h"
#include "formatter/formatter_state.h"
#include "formatter/formatter_test_parts.h"

namespace lit::formatter {
namespace {

// A lexer over an in-memory master file read through the real merger, with
// the merger's location display behind the reporter. Tokens are written as
// a readable string: characters stand for themselves, codes are named in
// angle brackets, scanned texts follow a colon.
class FormatterLexerTest : public ::testing::Test, protected FormatterTestParts {
 protected:
  void SetUp() override { reporter.set_location(&where); }

  void load(const std::string& master) {
    files.files["m"] = master;
    inputs.free_all_slots();
    merger.master_top = 0;
    merger.change_top = 0;
    inputs.open_on_stream(merger.master_top, "m");
    merger.start_pass();
  }

  std::string scanned() const {
    return std::string(reinterpret_cast<const char*>(line.line_buf.data()) + lexer.lex_start,
                       static_cast<size_t>(lexer.lex_end - lexer.lex_start));
  }

  std::string name_of(NameRef p) {
    CapturedConsole c;
    names.print_name(c, p);
    return c.text();
  }

  std::string show(TokenCode code) {
    switch (code) {
      case tk_none:
        return "<none>";
      case tk_verbatim:
        return "<verb:" + scanned() + ">";
      case tk_forced_break:
        return "<\\>";
      case tk_comment_open:
        return "<(*>";
      case tk_comment_close:
        return "<*)>";
      case tk_octal_mark:
        return "<oct>";
      case tk_hex_mark:
        return "<hex>";
      case tk_assign:
        return "<:=>";
      case tk_unequal:
        return "<<>>";
      case tk_at_most:
        return "<<=>";
      case tk_at_least:
        return "<>=>";
      case tk_double_equals:
        return "<==>";
      case tk_range:
        return "<..>";
      case tk_at_sign:
        return "<@>";
      case tk_exp_letter:
        return "<E>";
      case tk_string:
        return "<str:" + scanned() + ">";
      case tk_ident:
        return "<id:" + scanned() + ">";
      case tk_index_roman:
        return "<^:" + scanned() + ">";
      case tk_index_custom:
        return "<::" + scanned() + ">";
      case tk_index_mono:
        return "<.:" + scanned() + ">";
      case tk_qel_string:
        return "<t:" + scanned() + ">";
      case tk_section_name:
        return "<sec:" + name_of(lexer.current_section_name) + ">";
      case tk_section_start:
        return "<new>";
      default:
        if (code >= 128) return "<" + std::to_string(code) + ">";
        return std::string(1, static_cast<char>(code));
    }
  }

  // Every token up to the end of the input.
  std::string tokens(const std::string& master) {
    load(master);
    std::string out;
    for (int guard = 0; guard < 2000; ++guard) {
      TokenCode t = lexer.next_token();
      if (t == tk_section_start && merger.input_ended) break;
      if (!out.empty()) out += " ";
      out += show(t);
    }
    return out;
  }

  static bool looked_at_by_refs(TokenCode t) {
    return t == tk_ident || (t >= tk_index_roman && t <= tk_index_mono) || t >= tk_format_def ||
           t == '|' || t == '{';
  }

  // The tokens that next_ref_token stops at, up to the end of the input;
  // with plain, those of next_token that it should stop at.
  std::string ref_tokens(const std::string& master, bool plain) {
    load(master);
    std::string out;
    for (int guard = 0; guard < 2000; ++guard) {
      TokenCode t = plain ? lexer.next_token() : lexer.next_ref_token();
      if (plain && !looked_at_by_refs(t)) continue;
      if (t == tk_section_start && merger.input_ended) break;
      if (!out.empty()) out += " ";
      out += show(t) + "@" + std::to_string(line.line_pos);
    }
    return out;
  }
};

TEST_F(FormatterLexerTest, CodeAfterAtCoversEveryCharacterOfTheTable) {
  struct Row {
    char c;
    TokenCode code;
  } rows[] = {
      {'@', tk_at_sign},        {'\'', tk_octal_mark},    {'"', tk_hex_mark},
      {'$', tk_checksum},       {' ', tk_section_start},  {'\t', tk_section_start},
      {'*', tk_section_start},  {'=', tk_verbatim},       {'\\', tk_forced_break},
      {'D', tk_macro_def},      {'d', tk_macro_def},      {'F', tk_format_def},
      {'f', tk_format_def},     {'{', tk_comment_open},   {'}', tk_comment_close},
      {'P', tk_pascal_part},    {'p', tk_pascal_part},    {'&', tk_glue},
      {'<', tk_section_name},   {'T', tk_qel_string},     {'t', tk_qel_string},
      {'!', tk_def_ref},        {'?', tk_plain_ref},      {'^', tk_index_roman},
      {':', tk_index_custom},   {'.', tk_index_mono},     {',', tk_small_space},
      {'|', tk_optional_break}, {'/', tk_break_here},     {'#', tk_break_gap},
      {'+', tk_keep_line},      {';', tk_invisible_semi},
  };
  for (const Row& r : rows)
    EXPECT_EQ(lexer.code_after_at(static_cast<uint8_t>(r.c)), r.code) << "@" << r.c;
  // None of them reports anything; "@*" prints no progress here either.
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(reporter.run_status(), RunStatus::clean);
}

TEST_F(FormatterLexerTest, CodeAfterAtReportsExtraAndUnknownCodes) {
  struct Row {
    char c;
    const char* message;
  } rows[] = {
      {'>', "! Extra @>"},
      {'x', "! Unknown control code"},
      {'[', "! Unknown control code"},
      {'z', "! Unknown control code"},
      {'E', "! Unknown control code"},
  };
  for (const Row& r : rows) {
    console.clear();
    EXPECT_EQ(lexer.code_after_at(static_cast<uint8_t>(r.c)), tk_none) << r.c;
    EXPECT_EQ(console.text().substr(0, 1 + std::string(r.message).size()),
              std::string("\n") + r.message)
        << r.c;
  }
  EXPECT_EQ(reporter.run_status(), RunStatus::error);
}

TEST_F(FormatterLexerTest, TokenSequences) {
  struct Case {
    const char* source;
    const char* tokens;
  } cases[] = {
      // Identifiers and the exponent letter.
      {"a ab x_1 _b", "<id:a> <id:ab> <id:x_1> _ <id:b>"},
      {"1E5 2e+3", "1 <E> 5 2 <E> + 3"},
      {"x1E", "<id:x1E>"},
      {"e1 E", "<id:e1> <id:E>"},
      {"1.5E", "1 . 5 <E>"},
      {"Begin begin", "<id:Begin> <id:begin>"},
      // Hex digits after "$" and after the hex mark.
      {"@\"7FF", "<hex> 7 F F"},
      {"$1a", "$ 1 <id:a>"},
      {"$1AG", "$ 1 A <id:G>"},
      {"$ FF", "$ <id:FF>"},
      {"@'17", "<oct> 1 7"},
      // Two-character symbols.
      {"x..y", "<id:x> <..> <id:y>"},
      {"a:=b<>c<=d>=e==f", "<id:a> <:=> <id:b> <<>> <id:c> <<=> <id:d> <>=> <id:e> <==> <id:f>"},
      {"(*x*) (.1.)", "<(*> <id:x> <*)> [ 1 ]"},
      {"= = < > : .", "= = < > : ."},
      {"a.\n.b", "<id:a> . . <id:b>"},
      {"x<\n>y", "<id:x> < > <id:y>"},
      // Characters for themselves.
      {"{ } | ; , ( ) [ ] # ^ + - / \\ ` ~ !", "{ } | ; , ( ) [ ] # ^ + - / \\ ` ~ !"},
      // Strings; a doubled quote ends one string and starts the next.
      {"'abc' \"x y\"", "<str:'abc'> <str:\"x y\">"},
      {"'it''s'", "<str:'it'> <str:'s'>"},
      {"'a\"b' \"c'd\"", "<str:'a\"b'> <str:\"c'd\">"},
      // Verbatim strings hold at least one character.
      {"@=abc@> x", "<verb:abc> <id:x>"},
      {"@=@>@>", "<verb:@>>"},
      // Control texts.
      {"@^Foo bar@> @.mono@> @:cust@> @tq@> @T r@>", "<^:Foo bar> <.:mono> <::cust> <t:q> <t: r>"},
      {"@^@>", "<^:>"},
      // Control codes.
      {"@@ @\\ @{ @} @$ @& @, @| @/ @# @+ @;",
       "<@> <\\> <(*> <*)> <135> <136> <137> <138> <139> <140> <141> <142>"},
      {"@d @D @f @F @p @P", "<144> <144> <143> <143> <145> <145>"},
      {"@* a @ b @\tc", "<new> <id:a> <new> <id:b> <new> <id:c>"},
      // An at sign at the end of a line meets the blank that ends it.
      {"a @\nb", "<id:a> <new> <id:b>"},
      // "@!" and "@?" are consumed.
      {"@!x @?y", "<id:x> <id:y>"},
      // Section names.
      {"@<  Foo   bar @>", "<sec:Foo bar>"},
      {"@<Foo\nbar@>", "<sec:Foo bar>"},
      {"@<\tx\t\ty@>=", "<sec:x y> ="},
      {"@<a@@b@>", "<sec:a@@b>"},
      {"@<...@>", "<sec:...>"},
      {"@<Foo bar@> @<Foo...@>", "<sec:Foo bar> <sec:Foo bar>"},
      // Blanks and tabs between tokens.
      {"a \t  b\t", "<id:a> <id:b>"},
  };
  for (const Case& c : cases) {
    console.clear();
    EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
    EXPECT_EQ(console.text(), "") << c.source;
  }
}

// The first pass skips the tokens it does not look at; what it stops at,
// and where, is what it would find token by token, the comment depth (which
// decides whether an eight-bit byte is a letter) included.
TEST_F(FormatterLexerTest, RefTokensAreThoseOfTheFullScan) {
  const char* sources[] = {
      "a := b + 1E5; x1e $FFx @\"7Fg @'17 9e",
      "(*x*) (.1.) (*) y *) z (**) w",
      "'it''s' \"a b\" 'x",
      "@^Foo@> @.mono@> @:c@> @tq@> @=v@> @<Sec@> k",
      "a @{ b @} c { d } e | f @| g",
      "@!x @?y @d z @f u == v @p w",
      "@* a @ b",
      "(* \xe9t\xe9 *) \xe9x (* (* \xe0 *) \xe1 *) \xe2 | (* \xe3",
      "@{ \xe9" "a @} \xe9" "b",
      "x.\n.y (\n*z *\n) w",
  };
  for (bool eight_bit : {false, true}) {
    lexer.keep_eight_bit = eight_bit;
    if (eight_bit) reporter.set_character_table(eight_bit_char_table);
    for (const char* s : sources) {
      std::string plain = ref_tokens(s, true);
      EXPECT_EQ(ref_tokens(s, false), plain) << s << " eight-bit " << eight_bit;
    }
  }
}

// The same on random text over the characters that matter to either scan.
TEST_F(FormatterLexerTest, RefTokensAreThoseOfTheFullScanOnRandomText) {
  const std::string alphabet =
      "aeExF0159  \t$'\"@@(*).:=<>|{}_;^d?!t\xe9\xff\n";
  std::mt19937 random(20270104);
  for (bool eight_bit : {false, true}) {
    lexer.keep_eight_bit = eight_bit;
    if (eight_bit) reporter.set_character_table(eight_bit_char_table);
    for (int n = 0; n < 3000; ++n) {
      std::string source(random() % 48, ' ');
      for (char& c : source) c = alphabet[random() % alphabet.size()];
      std::string plain = ref_tokens(source, true);
      ASSERT_EQ(ref_tokens(source, false), plain) << source << " eight-bit " << eight_bit;
    }
  }
}

TEST_F(FormatterLexerTest, LexPositions) {
  struct Case {
    const char* source;
    TokenCode code;
    int lex_start, lex_end, line_pos;
  } cases[] = {
      // First character to one past the last.
      {"  abc_1+", tk_ident, 2, 7, 7},
      // Opening quote to one past the closing quote.
      {" 'ab'x", tk_string, 1, 5, 5},
      // First character of the text to its closing at sign.
      {"@^ab@>x", tk_index_roman, 2, 4, 6},
      {"@tq@>", tk_qel_string, 2, 3, 5},
      {"@=ab@>x", tk_verbatim, 2, 4, 6},
  };
  for (const Case& c : cases) {
    load(c.source);
    EXPECT_EQ(lexer.next_token(), c.code) << c.source;
    EXPECT_EQ(lexer.lex_start, c.lex_start) << c.source;
    EXPECT_EQ(lexer.lex_end, c.lex_end) << c.source;
    EXPECT_EQ(line.line_pos, c.line_pos) << c.source;
  }
}

// A line whose last position is not a blank, as when Pascal text is placed
// after the current line: a pair is formed only inside the line.
TEST_F(FormatterLexerTest, TwoCharacterSymbolsNeedTheSecondWithinTheLine) {
  const char* pairs[] = {"..", ".)", ":=", "==", ">=", "<=", "<>", "(*", "(.", "*)"};
  for (const char* pair : pairs) {
    load("");
    line[0] = static_cast<uint8_t>(pair[0]);
    line[1] = static_cast<uint8_t>(pair[1]);
    line.line_end = 0;
    line.line_pos = 0;
    EXPECT_EQ(lexer.next_token(), pair[0]) << pair;
    EXPECT_EQ(line.line_pos, 1) << pair;
  }
}

// An identifier runs to the first character that is not a letter, a digit
// or an underscore, or to the line end when that comes first: for every
// length across the scan's blocks of sixteen, every byte after it, and line
// ends before, at and after that byte (what lies past the line end is
// identifier characters, as a sentinel or an earlier line may leave).
TEST_F(FormatterLexerTest, IdentifierEndsAtAnyOtherByteOrTheLineEnd) {
  const std::string body = "abcdfgh0123_XYZ";
  auto identifier_char = [](int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (int length = 1; length <= 40; ++length) {
    for (int stop = 0; stop < 256; ++stop) {
      for (int end_shift : {-1, 0, 1, 20}) {
        load("");
        for (int i = 0; i < 80; ++i) line[i] = 'q';
        for (int i = 0; i < length; ++i) line[i] = static_cast<uint8_t>(body[static_cast<size_t>(i) % body.size()]);
        line[length] = static_cast<uint8_t>(stop);
        line.line_end = std::max(1, length + end_shift);
        line.line_pos = 0;
        int expected = 1;
        while (expected < line.line_end && identifier_char(line[expected])) ++expected;
        ASSERT_EQ(lexer.next_token(), tk_ident) << length << " " << stop;
        EXPECT_EQ(lexer.lex_start, 0);
        EXPECT_EQ(lexer.lex_end, expected) << "length " << length << " byte " << stop
                                           << " line end " << line.line_end;
        EXPECT_EQ(line.line_pos, expected);
      }
    }
  }
}

// A control text, verbatim string or string opened at the end of a line of
// the greatest length: the searches stop at the sentinels after the line.
TEST_F(FormatterLexerTest, OpenedAtTheEndOfTheLongestLine) {
  struct Case {
    const char* end;
    TokenCode code;
    int lex_start, lex_end;
    const char* message;
  } cases[] = {
      {"@^", tk_index_roman, 255, 256, "\n! Control text didn't end. (l.1)\n"},
      {"@=", tk_verbatim, 255, 256, "\n! Verbatim string didn't end. (l.1)\n"},
      {"x'", tk_string, 254, 255, "\n! String constant didn't end. (l.1)\n"},
  };
  for (const Case& c : cases) {
    console.clear();
    load(std::string(253, 'a') + c.end + "\nz");
    EXPECT_EQ(lexer.next_token(), tk_ident);
    ASSERT_EQ(line.line_end, LineBuffer::max_line_length);
    EXPECT_EQ(lexer.next_token(), c.code) << c.end;
    EXPECT_EQ(lexer.lex_start, c.lex_start) << c.end;
    EXPECT_EQ(lexer.lex_end, c.lex_end) << c.end;
    std::string shown =
        std::string(c.message) + std::string(253, 'a') + c.end + "\n" + std::string(256, ' ');
    EXPECT_EQ(console.text(), shown) << c.end;
    EXPECT_EQ(show(lexer.next_token()), "<id:z>") << c.end;
  }
}

TEST_F(FormatterLexerTest, HexDigitsStopAtTheLineEnd) {
  // The blank that ends the line is not a hex digit.
  EXPECT_EQ(tokens("$F\nAB"), "$ F <id:AB>");
  EXPECT_FALSE(lexer.hex_digits_follow);
}

// Diagnostics with the location display: the line split at the scan
// position, each part followed as the reporter writes it.
TEST_F(FormatterLexerTest, Diagnostics) {
  struct Case {
    const char* source;
    const char* tokens;
    const char* console;
  } cases[] = {
      {"x @q y", "<id:x> <none> <id:y>", "\n! Unknown control code. (l.1)\nx @\n   q y "},
      {"a@>b", "<id:a> <none> <id:b>", "\n! Extra @>. (l.1)\na@\n  >b "},
      {"'abc", "<str:'abc>", "\n! String constant didn't end. (l.1)\n'abc\n     "},
      {"x 'ab\ny", "<id:x> <str:'ab> <id:y>",
       "\n! String constant didn't end. (l.1)\nx 'ab\n      "},
      // The text runs to the line end, blank included.
      {"@^abc\nx", "<^:abc > <id:x>", "\n! Control text didn't end. (l.1)\n@^abc\n      "},
      {"@^ab@x y", "<^:ab> <id:y>",
       "\n! Control codes are forbidden in control text. (l.1)\n@^ab@x\n       y "},
      // An empty verbatim string takes the "@>" as its text and runs on.
      {"@=@> x", "<verb:@> x >", "\n! Verbatim string didn't end. (l.1)\n@=@> x\n       "},
      {"@=abc", "<verb:abc >", "\n! Verbatim string didn't end. (l.1)\n@=abc\n      "},
      // The name ends before the new section; the lexer stays on its at sign.
      {"@<Foo@ bar", "<sec:Foo> <new> <id:bar>",
       "\n! Section name didn't end. (l.1)\n@<Foo\n     @ bar "},
      {"x\n@<Foo", "<id:x> <sec:Foo>", "\n! Input ended in section name. (l.3)\n\n "},
  };
  for (const Case& c : cases) {
    console.clear();
    EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
    EXPECT_EQ(console.text(), c.console) << c.source;
  }
  EXPECT_EQ(reporter.run_status(), RunStatus::error);
}

TEST_F(FormatterLexerTest, DiagnosticsAreQuietInTheFirstPass) {
  reporter.set_front_end_quiet(true);
  const char* sources[] = {"x @q y", "a@>b",  "'abc",       "@^abc",
                           "@^ab@x", "@=abc", "@<Foo@ bar", "@<Foo"};
  for (const char* s : sources) {
    std::string quiet = tokens(s);
    EXPECT_EQ(console.text(), "") << s;
    // The tokens and their recovery are those of the second pass.
    reporter.set_front_end_quiet(false);
    EXPECT_EQ(tokens(s), quiet) << s;
    EXPECT_NE(console.text(), "") << s;
    console.clear();
    reporter.set_front_end_quiet(true);
  }
  reporter.reset();
  // The section tree's diagnostics go through the same switch.
  tokens("@<Print the totals@> @<Print@> @<Nothing...@>");
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(reporter.run_status(), RunStatus::clean);
}

TEST_F(FormatterLexerTest, SectionNameLookups) {
  load("@<Print the totals@> @<Print@> @<Print the...@> @<Foo...@>");
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  NameRef totals = lexer.current_section_name;
  EXPECT_EQ(name_of(totals), "Print the totals");
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(lexer.current_section_name, 0);
  EXPECT_EQ(console.text().substr(0, 30), "\n! Incompatible section names.");
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(lexer.current_section_name, totals);
  console.clear();
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(lexer.current_section_name, 0);
  EXPECT_EQ(console.text().substr(0, 24), "\n! Name does not match. ");
}

TEST_F(FormatterLexerTest, DefinitionMarksBeforeIdentifiers) {
  load("@!x y @!@?z @!@<N@>");
  EXPECT_EQ(lexer.next_token(), tk_ident);
  EXPECT_EQ(refs.pending_definition(), 10240u);
  refs.mark_next_name_used();
  EXPECT_EQ(lexer.next_token(), tk_ident);
  EXPECT_EQ(refs.pending_definition(), 0);
  EXPECT_EQ(lexer.next_token(), tk_ident);
  EXPECT_EQ(refs.pending_definition(), 0);
  // A section name clears it.
  EXPECT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(refs.pending_definition(), 0);
}

// A name spread over two lines: each line end adds one blank.
class LongSectionNames : public FormatterLexerTest {
 protected:
  std::string name(int second_line) {
    return "@<" + std::string(200, 'a') + "\n" +
           std::string(static_cast<size_t>(second_line), 'b') + "bcd@>\n";
  }
  const std::string warning = "\n! Section name too long: " + std::string(25, 'a') + "...";
};

TEST_F(LongSectionNames, KeepsThreeHundredNinetyNinePositions) {
  // 200 + 1 + 200 characters: the last two overwrite position 399.
  load(name(197));
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  NameRef p = lexer.current_section_name;
  ASSERT_EQ(names.length(p), 399);
  EXPECT_EQ(names.char_at(p, 199), 'a');
  EXPECT_EQ(names.char_at(p, 200), ' ');
  EXPECT_EQ(names.char_at(p, 397), 'b');
  EXPECT_EQ(names.char_at(p, 398), 'd');
  EXPECT_EQ(console.text(), warning);
  EXPECT_EQ(reporter.run_status(), RunStatus::warning);
}

TEST_F(LongSectionNames, WarnsFromThreeHundredNinetyEightCharacters) {
  load(name(194));  // 200 + 1 + 197
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(names.length(lexer.current_section_name), 398);
  EXPECT_EQ(console.text(), warning);

  console.clear();
  load(name(193));  // 397 characters
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(names.length(lexer.current_section_name), 397);
  EXPECT_EQ(console.text(), "");
}

TEST_F(LongSectionNames, WarnsInTheFirstPassToo) {
  reporter.set_front_end_quiet(true);
  load(name(197));
  ASSERT_EQ(lexer.next_token(), tk_section_name);
  EXPECT_EQ(console.text(), warning);
}

TEST_F(FormatterLexerTest, SkipPreamble) {
  // "@@" and other codes do not start a section; a blank, tab or asterisk
  // after the at sign does.
  load("text @@ more @q\nand @d\n@* First");
  lexer.skip_preamble();
  EXPECT_FALSE(merger.input_ended);
  EXPECT_EQ(merger.line_number, 3);
  EXPECT_EQ(line.line_pos, 2);
  EXPECT_EQ(line[line.line_pos - 1], '*');

  load("abc @\nx");
  lexer.skip_preamble();
  EXPECT_EQ(merger.line_number, 1);
  EXPECT_EQ(line.line_pos, 6);

  load("no sections @@\n");
  lexer.skip_preamble();
  EXPECT_TRUE(merger.input_ended);
  EXPECT_EQ(console.text(), "");
}

TEST_F(FormatterLexerTest, SkipQelText) {
  load("ab|c@^x@>\n@@ t @! @?\n@d");
  EXPECT_EQ(lexer.skip_qel_text(), '|');
  EXPECT_EQ(line.line_pos, 3);
  EXPECT_EQ(lexer.skip_qel_text(), tk_index_roman);
  EXPECT_EQ(line.line_pos, 6);
  EXPECT_EQ(lexer.skip_qel_text(), tk_none);
  EXPECT_EQ(console.text(), "\n! Extra @>. (l.1)\nab|c@^x@\n        > ");
  EXPECT_EQ(lexer.skip_qel_text(), tk_at_sign);
  EXPECT_EQ(lexer.skip_qel_text(), tk_def_ref);
  EXPECT_EQ(lexer.skip_qel_text(), tk_plain_ref);
  EXPECT_EQ(lexer.skip_qel_text(), tk_macro_def);
  EXPECT_EQ(lexer.skip_qel_text(), tk_section_start);
  EXPECT_TRUE(merger.input_ended);
}

TEST_F(FormatterLexerTest, SkipQelTextAtALineEndAt) {
  load("text @\nmore");
  EXPECT_EQ(lexer.skip_qel_text(), tk_section_start);
  EXPECT_EQ(merger.line_number, 1);
}

TEST_F(FormatterLexerTest, PassComment) {
  struct Case {
    const char* source;
    int depth;
    int result;
    int line_number, line_pos;
  } cases[] = {
      {"a {b} c} rest", 1, 0, 1, 8},
      {"x |y| }", 1, 1, 1, 3},
      {"{{ |y| }", 1, 3, 1, 4},
      // An escaped brace does not count; nor does the character after "@".
      {"\\} @} } z", 1, 0, 1, 7},
      // "\@" leaves the at sign to be read.
      {"\\@} }", 1, 0, 1, 5},
      // A new section begins: back onto its at sign.
      {"abc @* d}", 1, 0, 1, 4},
      {"abc @\n}", 2, 0, 1, 4},
      {"one\n{two}\nthree}x", 1, 0, 3, 6},
      {"never closed", 1, 0, 2, 1},
  };
  for (const Case& c : cases) {
    load(c.source);
    EXPECT_EQ(lexer.pass_comment(c.depth), c.result) << c.source;
    EXPECT_EQ(merger.line_number, c.line_number) << c.source;
    if (!merger.input_ended) {
      EXPECT_EQ(line.line_pos, c.line_pos) << c.source;
    }
  }
  EXPECT_EQ(console.text(), "");
}

TEST_F(FormatterLexerTest, LookupScanned) {
  NameRef word = names.lookup_name(22, reinterpret_cast<const uint8_t*>("var"), 3);
  load("var var x");
  ASSERT_EQ(lexer.next_token(), tk_ident);
  // An ordinary lookup finds the reserved word; an index entry stays apart.
  EXPECT_EQ(lexer.lookup_scanned(wc_ordinary), word);
  ASSERT_EQ(lexer.next_token(), tk_ident);
  NameRef entry = lexer.lookup_scanned(1);
  EXPECT_NE(entry, word);
  EXPECT_EQ(names.name_category(entry), 1);
  ASSERT_EQ(lexer.next_token(), tk_ident);
  NameRef x = lexer.lookup_scanned(wc_ordinary);
  EXPECT_EQ(name_of(x), "x");
  EXPECT_EQ(names.name_refs(x), 0);
}

TEST_F(FormatterLexerTest, GetLine) {
  load("a\nb");
  EXPECT_TRUE(lexer.get_line());
  EXPECT_EQ(line.line_end, 1);
  EXPECT_EQ(line[0], 'a');
  EXPECT_TRUE(lexer.get_line());
  EXPECT_FALSE(lexer.get_line());
  EXPECT_TRUE(lexer.input_ended());
}

}  // namespace
}  // namespace lit::formatter
