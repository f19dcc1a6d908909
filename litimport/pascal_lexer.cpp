/*
 * Turns Pascal source bytes into a list of tokens, and reads values back out of those tokens.
 * lex_pascal makes a Scanner for one pass: run takes the whitespace before a token, scan picks the
 * kind from the first characters, and an `asm` word hands over to scan_asm up to the block's
 * `end`. The methods share pos_, line_ and at_line_start_, so whoever moves pos_ must keep the
 * line count right. A failure is written into the result and stops the pass. nesting_asked_for
 * runs a flat pass of its own to learn how comments should be read.
 */
#include "litimport/pascal_lexer.h"

#include <cctype>
#include <cstring>

namespace litimport {

namespace {

// The argument is unsigned because std::isalpha and its kin are undefined for the negative values
// a plain char can have.
bool is_letter(unsigned char c) { return std::isalpha(c) || c == '_'; }
bool is_word_char(unsigned char c) { return std::isalnum(c) || c == '_'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(unsigned char c) { return std::isxdigit(c) != 0; }
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The two-character symbols of the compiler's scanner.
bool is_pair(char a, char b) {
  static constexpr const char* pairs[] = {":=", "<>", "<=", ">=", "..", "(.", ".)", "**",
                                          "><", "+=", "-=", "*=", "/=", "<<", ">>"};
  for (const char* p : pairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

class Scanner {
 public:
  Scanner(std::string_view text, CommentNesting nesting) : s_(text), nesting_(nesting) {
    // The cut comes first, so a byte 26 ends the text even inside a string or a comment.
    size_t stop = s_.find('\x1a');
    if (stop != std::string_view::npos) s_ = s_.substr(0, stop);
    // A UTF-8 byte order mark is stepped over here, since scan would refuse its bytes.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // When a scan fails, the tokens read so far stay in the result, so error and not the list tells
  // of the failure.
  LexResult run() {
    LexResult r;
    while (true) {
      std::string space = take_space();
      if (pos_ >= s_.size()) {
        r.trailing_space = space;
        break;
      }
      Token t;
      t.line = line_;
      t.space_before = space;
      t.first_on_line = at_line_start_;
      if (!scan(t, r)) return r;
      t.end_line = line_;
      at_line_start_ = false;
      bool is_asm = t.kind == TokenKind::word && lower(t.text) == "asm";
      track_conditionals(t);
      // This asks about the token before the dot, so it must be worked out before
      // last_code_is_end_ is updated below.
      bool final_dot = t.kind == TokenKind::symbol && t.text == "." && last_code_is_end_ &&
                       conditionals_ == 0;
      // Comments and directives leave the flag alone, so `end {main} .` still counts as the final
      // end.
      if (t.kind != TokenKind::comment && t.kind != TokenKind::directive)
        last_code_is_end_ = t.kind == TokenKind::word && lower(t.text) == "end";
      r.tokens.push_back(std::move(t));
      // scan_asm looks at the last token in the list, so the `asm` word must be pushed before this
      // call.
      if (is_asm && !scan_asm(r)) return r;
      if (final_dot) {
        // The compiler reads nothing after the program's last `end.`.
        r.after_end = std::string(s_.substr(pos_));
        break;
      }
    }
    return r;
  }

 private:
  std::string take_space() {
    size_t start = pos_;
    while (pos_ < s_.size() && is_space(static_cast<unsigned char>(s_[pos_]))) {
      if (s_[pos_] == '\n') {
        ++line_;
        // Line ends inside a comment do not pass through here, so a word after a two-line comment
        // is not first on its line.
        at_line_start_ = true;
      }
      ++pos_;
    }
    return std::string(s_.substr(start, pos_ - start));
  }

  // Gives a zero character past the end, so lookahead needs no bounds check of its own.
  char at(size_t k) const { return pos_ + k < s_.size() ? s_[pos_ + k] : '\0'; }

  bool fail(LexResult& r, const char* message, int line) {
    r.error = message;
    r.error_line = line;
    return false;
  }

  void advance(size_t n) {
    for (size_t i = 0; i < n && pos_ < s_.size(); ++i, ++pos_)
      if (s_[pos_] == '\n') ++line_;
  }

  // A comment or directive from its opening characters to its closing ones.
  bool scan_comment(Token& t, LexResult& r, std::string_view open, std::string_view close) {
    size_t start = pos_;
    int first = line_;
    advance(open.size());
    // The `$` must follow the opening directly: `{ $I-}` is a plain comment.
    t.kind = at(0) == '$' ? TokenKind::directive : TokenKind::comment;
    int depth = 1;
    while (pos_ < s_.size()) {
      if (s_.substr(pos_, close.size()) == close) {
        advance(close.size());
        // A directive ends at its first closing mark whatever the depth. In nested mode the
        // comment `{ a { b } c }` goes from depth 1 to 2, back to 1, and ends at 0.
        if (--depth == 0 || t.kind == TokenKind::directive) {
          t.text = std::string(s_.substr(start, pos_ - start));
          return true;
        }
        continue;
      }
      // Only the same kind of opening counts, so `(*` inside `{...}` adds no depth.
      if (nesting_ == CommentNesting::nested && s_.substr(pos_, open.size()) == open) {
        advance(open.size());
        ++depth;
        continue;
      }
      advance(1);
    }
    // The error names the line of the opening, not the end of the text where the search gave up.
    return fail(r, "the comment does not end", first);
  }

  // Takes quoted pieces and `#` codes as one token while nothing stands between them: `'a'#13'b'`
  // is one run, `'a' 'b'` are two.
  bool scan_string_run(Token& t, LexResult& r) {
    size_t start = pos_;
    t.kind = TokenKind::string_run;
    while (true) {
      if (at(0) == '\'') {
        advance(1);
        while (true) {
          if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
            return fail(r, "the string does not end on its line", t.line);
          if (s_[pos_] == '\'') {
            // A doubled quote stays inside the piece, so it is tested before the single quote that
            // closes it.
            if (at(1) == '\'') {
              advance(2);
              continue;
            }
            advance(1);
            break;
          }
          advance(1);
        }
      } else if (at(0) == '#' && is_digit(at(1))) {
        advance(1);
        while (is_digit(at(0))) advance(1);
      } else if (at(0) == '#' && at(1) == '$' && is_hex_digit(at(2))) {
        advance(2);
        while (is_hex_digit(at(0))) advance(1);
      } else {
        break;
      }
    }
    t.text = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  void scan_number(Token& t) {
    size_t start = pos_;
    t.kind = TokenKind::integer;
    while (is_digit(at(0))) advance(1);
    // The dot needs a digit after it, so that `1..10` gives 1, `..` and 10.
    if (at(0) == '.' && is_digit(at(1))) {
      t.kind = TokenKind::real;
      advance(1);
      while (is_digit(at(0))) advance(1);
    }
    // Without a digit after the `e` or its sign, the letter is left for the next token. The
    // advance by two takes the `e` and either its sign or its first digit.
    if ((at(0) == 'e' || at(0) == 'E') &&
        (is_digit(at(1)) || ((at(1) == '+' || at(1) == '-') && is_digit(at(2))))) {
      t.kind = TokenKind::real;
      advance(2);
      while (is_digit(at(0))) advance(1);
    }
    t.text = std::string(s_.substr(start, pos_ - start));
  }

  bool scan(Token& t, LexResult& r) {
    unsigned char c = static_cast<unsigned char>(s_[pos_]);
    if (c == '{') return scan_comment(t, r, "{", "}");
    if (c == '(' && at(1) == '*') return scan_comment(t, r, "(*", "*)");
    if (c == '/' && at(1) == '/') {
      size_t start = pos_;
      while (pos_ < s_.size() && s_[pos_] != '\n' && s_[pos_] != '\r') advance(1);
      t.kind = TokenKind::comment;
      t.text = std::string(s_.substr(start, pos_ - start));
      return true;
    }
    if (c == '\'' || (c == '#' && (is_digit(at(1)) || (at(1) == '$' && is_hex_digit(at(2))))))
      return scan_string_run(t, r);
    size_t start = pos_;
    if (is_letter(c) || (c == '&' && is_letter(static_cast<unsigned char>(at(1))))) {
      t.kind = TokenKind::word;
      advance(1);
      while (is_word_char(static_cast<unsigned char>(at(0)))) advance(1);
    } else if (is_digit(c)) {
      scan_number(t);
      return true;
    } else if (c == '$' && is_hex_digit(at(1))) {
      t.kind = TokenKind::hex;
      advance(1);
      while (is_hex_digit(at(0))) advance(1);
    } else if ((c == '%' && (at(1) == '0' || at(1) == '1')) || (c == '&' && at(1) >= '0' && at(1) <= '7')) {
      // Hex digits are taken although the base is 2 or 8, so `%102` stays one token, which
      // integer_value then refuses because of the 2.
      t.kind = TokenKind::radix;
      advance(1);
      while (is_hex_digit(at(0))) advance(1);
    } else if (c < 32 || c >= 127) {
      // This holds for code alone: comments, strings and asm lines are read elsewhere and let such
      // bytes pass.
      return fail(r, "this is not a Pascal text: it holds a byte the compiler does not read", line_);
    } else {
      t.kind = TokenKind::symbol;
      advance(is_pair(static_cast<char>(c), at(1)) ? 2 : 1);
    }
    t.text = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  // The lines of an `asm` block up to its `end`, each as written: the
  // assembler reads line ends and characters that Pascal does not.
  bool scan_asm(LexResult& r) {
    int first = line_;
    size_t line_start = pos_;
    // Adds the trimmed text from line_start to end as one token, or nothing for a blank line. Its
    // space_before is made, not copied: a blank after the `asm` word, a line end after an earlier
    // asm line.
    auto flush_line = [&](size_t end, int line) {
      std::string_view part = s_.substr(line_start, end - line_start);
      size_t a = 0, b = part.size();
      while (a < b && is_space(static_cast<unsigned char>(part[a]))) ++a;
      while (b > a && is_space(static_cast<unsigned char>(part[b - 1]))) --b;
      if (a < b) {
        Token t;
        t.kind = TokenKind::asm_line;
        t.text = std::string(part.substr(a, b - a));
        t.line = t.end_line = line;
        t.space_before.assign(1, r.tokens.back().kind == TokenKind::word ? ' ' : '\n');
        t.first_on_line = true;
        r.tokens.push_back(std::move(t));
      }
    };
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        flush_line(pos_, line_);
        advance(1);
        line_start = pos_;
        continue;
      }
      // Comments and quoted text are stepped over whole, so an `end` within them does not close
      // the block.
      if (c == '{' || (c == '(' && at(1) == '*')) {
        const char* close = c == '{' ? "}" : "*)";
        size_t end = s_.find(close, pos_ + 1);
        if (end == std::string_view::npos) return fail(r, "the comment does not end", line_);
        // A comment that runs over lines keeps its lines.
        while (pos_ < end + std::string_view(close).size()) {
          if (s_[pos_] == '\n') {
            flush_line(pos_, line_);
            advance(1);
            line_start = pos_;
          } else {
            advance(1);
          }
        }
        continue;
      }
      if (c == '/' && at(1) == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') advance(1);
        continue;
      }
      if (c == '\'' || c == '"') {
        advance(1);
        while (pos_ < s_.size() && s_[pos_] != c && s_[pos_] != '\n') advance(1);
        if (pos_ >= s_.size() || s_[pos_] == '\n') return fail(r, "the string does not end on its line", line_);
        advance(1);
        continue;
      }
      // A leading `@`, `%`, `$` or `.` is taken with the word, so a label such as `@end` does not
      // compare equal to `end`.
      if (is_letter(static_cast<unsigned char>(c)) || c == '@' || c == '%' || c == '$' || c == '.') {
        size_t w = pos_;
        advance(1);
        while (pos_ < s_.size() && is_word_char(static_cast<unsigned char>(s_[pos_]))) advance(1);
        if (lower(s_.substr(w, pos_ - w)) == "end") {
          // Text before `end` on its line becomes the last asm line, then pos_ goes back so that
          // run scans `end` as a normal token. A word holds no line end, so line_ stays right.
          flush_line(w, line_);
          pos_ = w;
          // take_space will find nothing before the word, so the flag is worked out here: it is
          // false in `asm nop end`.
          at_line_start_ = line_start == w ||
                           s_.substr(line_start, w - line_start).find_first_not_of(" \t\r\f") ==
                               std::string_view::npos;
          return true;
        }
        continue;
      }
      advance(1);
    }
    return fail(r, "the asm block does not end", first);
  }

  // Conditional directives open around the current token: an `end.` inside
  // one may be the end of only one of the variants.
  void track_conditionals(const Token& t) {
    if (t.kind != TokenKind::directive) return;
    std::string d = lower(t.text);
    // Steps over `{$` or `(*$` to the directive's name.
    size_t a = d[0] == '{' ? 2 : 3;
    auto starts = [&](const char* w) { return d.compare(a, std::strlen(w), w) == 0; };
    // Plain `if` must be followed by a blank, a tab or a bracket, so that longer names with the
    // same beginning do not count. A closing directive with none open leaves the count at 0.
    if (starts("ifdef") || starts("ifndef") || starts("ifopt") || starts("if ") || starts("if(") ||
        starts("if\t"))
      ++conditionals_;
    else if ((starts("endif") || starts("ifend")) && conditionals_ > 0)
      --conditionals_;
  }

  int conditionals_ = 0;
  bool last_code_is_end_ = false;
  // A view of the caller's text, which must outlive the Scanner.
  std::string_view s_;
  CommentNesting nesting_;
  size_t pos_ = 0;
  int line_ = 1;
  bool at_line_start_ = true;
};

}  // namespace

LexResult lex_pascal(std::string_view text, CommentNesting nesting) {
  return Scanner(text, nesting).run();
}

std::string lower(std::string_view word) {
  std::string s(word);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

CommentNesting nesting_asked_for(std::string_view text) {
  // The first reading is flat, which finds every directive that stands
  // before the code; a mode named later does not change how the program
  // text before it was read by the compiler in any way that matters here.
  LexResult r = lex_pascal(text, CommentNesting::flat);
  // A pass that fails still gives the tokens before the failure; the last mode directive among
  // them decides.
  CommentNesting nesting = CommentNesting::flat;
  for (const Token& t : r.tokens) {
    if (t.kind != TokenKind::directive) continue;
    std::string d = normalized_directive(lower(t.text));
    // The blank keeps `{$modeswitch ...}` out; normalized_directive has already turned tabs and
    // longer gaps into one blank.
    size_t at = d.find("$mode ");
    if (at == std::string::npos) continue;
    std::string mode = d.substr(at + 6);
    // The name still has the closing `}` behind it, hence the test of its beginning only.
    nesting = (mode.rfind("objfpc", 0) == 0 || mode.rfind("fpc", 0) == 0) ? CommentNesting::nested
                                                                           : CommentNesting::flat;
  }
  return nesting;
}

bool decode_string_run(std::string_view run, std::u32string& codes) {
  codes.clear();
  size_t i = 0;
  while (i < run.size()) {
    if (run[i] == '\'') {
      ++i;
      while (i < run.size()) {
        if (run[i] == '\'') {
          if (i + 1 < run.size() && run[i + 1] == '\'') {
            codes += U'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // One byte gives one code: UTF-8 sequences are not joined, so the byte E9 becomes 0xE9.
        codes += static_cast<char32_t>(static_cast<unsigned char>(run[i++]));
      }
    } else if (run[i] == '#') {
      ++i;
      unsigned long v = 0;
      bool hex = i < run.size() && run[i] == '$';
      if (hex) ++i;
      while (i < run.size() && (hex ? is_hex_digit(run[i]) : is_digit(run[i]))) {
        int d = is_digit(run[i]) ? run[i] - '0' : std::tolower(run[i]) - 'a' + 10;
        // `#$0A` goes from 0 to 0 * 16 + 10 = 10. Testing the limit after each digit keeps v from
        // overflowing, however long the code is.
        v = v * (hex ? 16 : 10) + d;
        if (v > 0x10FFFF) return false;
        ++i;
      }
      codes += static_cast<char32_t>(v);
    } else {
      return false;
    }
  }
  return true;
}

// On false, value may already hold the digits read before the failure.
bool integer_value(const Token& token, unsigned long long& value) {
  std::string_view s = token.text;
  unsigned base = 10;
  if (token.kind == TokenKind::hex) {
    base = 16;
    s.remove_prefix(1);
  } else if (token.kind == TokenKind::radix) {
    base = s[0] == '%' ? 2 : 8;
    s.remove_prefix(1);
  } else if (token.kind != TokenKind::integer) {
    return false;
  }
  value = 0;
  for (char c : s) {
    unsigned d = is_digit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (d >= base) return false;
    // Tests before multiplying, as the product would wrap silently. With value
    // 1844674407370955161, a last digit 5 gives the limit 1844674407370955161 and fits; a 6 gives
    // 1844674407370955160 and fails.
    if (value > (~0ULL - d) / base) return false;
    value = value * base + d;
  }
  return true;
}

std::string normalized_directive(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (is_space(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    // A gap is written only once a further character comes, so whitespace at either end is
    // dropped.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace litimport
