#pragma once
// The Pascal reader of litimport: a program's bytes as the compiler's
// scanner sees them, as a list of tokens that keeps comments, compiler
// directives and the text between tokens, so that the program can be
// written out again piece by piece. The same reader reads EMITTOR's Pascal
// file when the round trip is checked.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace litimport {

enum class TokenKind {
  word,        // identifier or reserved word, `&` escaped words included
  integer,     // decimal digits
  real,        // digits with a fraction or an exponent
  hex,         // `$` and hexadecimal digits
  radix,       // `%` binary or `&` octal digits
  string_run,  // quoted strings and `#` codes that touch each other
  symbol,      // one or two characters of punctuation
  comment,     // `{...}`, `(*...*)` or `//...`
  directive,   // `{$...}` or `(*$...*)`
  asm_line,    // one line of an `asm` block, as written
};

struct Token {
  TokenKind kind;
  std::string text;  // the characters as written
  int line = 0;      // the line the token begins on, from 1
  int end_line = 0;  // the line it ends on
  // The whitespace before the token as written (blanks, tabs, line ends).
  std::string space_before;
  bool first_on_line = false;
};

// How comments are read: the compiler's modes for its own dialect count
// braces inside comments; the others end a comment at the first brace.
enum class CommentNesting { flat, nested };

struct LexResult {
  std::vector<Token> tokens;
  std::string error;  // empty when the text was read to its end
  int error_line = 0;
  std::string trailing_space;  // whitespace after the last token
  std::string after_end;       // what follows the program's final `end.`
};

// Reads a whole text. A byte 26 ends it.
LexResult lex_pascal(std::string_view text, CommentNesting nesting);

// The nesting the program asks for with a {$mode ...} directive before
// its first code, or `flat` when it names none.
CommentNesting nesting_asked_for(std::string_view text);

// The characters a string run stands for (`'it''s'#10` gives "it's\n"),
// as their codes: a `#` code may be above 255 (a wide character). False
// when a code is beyond the last character of Unicode.
bool decode_string_run(std::string_view run, std::u32string& codes);

// The value of an integer, hex or radix token; false when it does not fit
// in 64 bits.
bool integer_value(const Token& token, unsigned long long& value);

// Lower case of an ASCII word.
std::string lower(std::string_view word);

// The directive's text with runs of whitespace as one blank.
std::string normalized_directive(std::string_view text);

}  // namespace litimport
