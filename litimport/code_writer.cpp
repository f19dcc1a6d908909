#include "litimport/code_writer.h"

#include <algorithm>
#include <cctype>

#include "litimport/pascal_words.h"
#include "litimport/qel_text.h"

namespace litimport {

namespace {


std::string significant_digits(std::string_view digits) {
  size_t a = 0;
  while (a + 1 < digits.size() && digits[a] == '0') ++a;
  return std::string(digits.substr(a));
}

bool is_sign(const Token* t) { return t && t->kind == TokenKind::symbol && (t->text == "+" || t->text == "-"); }
bool is_value(const Token* t) {
  return t && (t->kind == TokenKind::integer || t->kind == TokenKind::hex || t->kind == TokenKind::real);
}

// Two symbols that the compiler reads as one when nothing stands between.
bool would_join(char a, char b) {
  static constexpr const char* pairs[] = {":=", "<>", "<=", ">=", "..", "(*", "*)", "(.", ".)", "**",
                                          "><", "+=", "-=", "*=", "/=", "<<", ">>", "//", "=>"};
  for (const char* p : pairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

std::string at_doubled(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

// A verbatim string with blanks around it, so that it never touches the
// word or number beside it in the Pascal file.
std::string verbatim_word(std::string_view s) { return "@= " + at_doubled(s) + " @>"; }

// The pieces of a string run: printable characters quoted, every other
// byte as a `#` code.
std::string pascal_pieces(std::u32string_view codes) {
  std::string out;
  bool quoted = false;
  for (char32_t c : codes) {
    if (c >= 32 && c < 127) {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(static_cast<unsigned long>(c));
    }
  }
  if (quoted) out += '\'';
  if (codes.empty()) out = "''";
  return out;
}

// The comparison key of a string's characters: bytes as themselves, wider
// codes (and 1, which marks them) as 1, the number and `;`.
std::string string_key(std::u32string_view codes) {
  std::string key = "s:";
  for (char32_t c : codes) {
    if (c < 256 && c != 1) {
      key += static_cast<char>(c);
    } else {
      key += '\x01';
      key += std::to_string(static_cast<unsigned long>(c));
      key += ';';
    }
  }
  return key;
}

}  // namespace

std::string token_key(const Token& t) {
  switch (t.kind) {
    case TokenKind::word:
      return "w:" + lower(t.text);
    case TokenKind::integer:
    case TokenKind::hex:
    case TokenKind::radix: {
      unsigned long long v = 0;
      if (integer_value(t, v)) return "n:" + std::to_string(v);
      return "t:" + lower(t.text);
    }
    case TokenKind::real: {
      std::string s = lower(t.text);
      size_t dot = s.find_first_of(".e");
      return "r:" + significant_digits(s.substr(0, dot)) + s.substr(dot);
    }
    case TokenKind::string_run: {
      std::u32string codes;
      if (!decode_string_run(t.text, codes)) return "t:" + t.text;
      return string_key(codes);
    }
    case TokenKind::symbol:
      if (t.text == "(.") return "y:[";
      if (t.text == ".)") return "y:]";
      return "y:" + t.text;
    case TokenKind::directive:
      return "d:" + normalized_directive(t.text);
    case TokenKind::asm_line:
      return "a:" + t.text;
    case TokenKind::comment:
      return {};
  }
  return {};
}

CodeWriter::CodeWriter(const std::vector<Token>& tokens, bool code_page_set)
    : tokens_(tokens), code_page_set_(code_page_set), long_strings_(tokens.size()) {
  bool on = false;
  bool assertions = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::directive) {
      std::string d = lower(normalized_directive(tokens[i].text));
      if (d.find("$h+") != std::string::npos || d.find("$longstrings on") != std::string::npos ||
          d.find("$mode delphi") != std::string::npos)
        on = true;
      if (d.find("$h-") != std::string::npos || d.find("$longstrings off") != std::string::npos) on = false;
      if (d.find("$c+") != std::string::npos || d.find("$assertions on") != std::string::npos ||
          d.find("$assertions+") != std::string::npos)
        assertions = true;
    }
    // The compiler gives the line of the word Assert itself.
    if (assertions && tokens[i].kind == TokenKind::word && lower(tokens[i].text) == "assert")
      line_sensitive_.insert(i);
    if (tokens[i].kind == TokenKind::directive) {
      std::string d = lower(tokens[i].text);
      if (d.find("%line%") != std::string::npos || d.find("%linenum%") != std::string::npos)
        line_sensitive_.insert(i);
    }
    long_strings_[i] = on;
  }
}

bool CodeWriter::refuse(int line, std::string reason) {
  refusal_ = {line, std::move(reason)};
  return false;
}

const Token* CodeWriter::previous_code(size_t k, size_t steps) const {
  while (k > 0) {
    --k;
    const Token& t = tokens_[k];
    if (t.kind == TokenKind::comment) continue;
    if (t.kind == TokenKind::directive) return nullptr;
    if (--steps == 0) return &t;
  }
  return nullptr;
}

void CodeWriter::append(std::string& out, const std::string& space, const std::string& text) {
  size_t line_start = out.rfind('\n');
  size_t column = line_start == std::string::npos ? out.size() : out.size() - line_start - 1;
  size_t first_line = text.find('\n');
  size_t width = first_line == std::string::npos ? text.size() : first_line;
  if (space.find('\n') == std::string::npos && column + space.size() + width > lit_line_width &&
      column > 0) {
    out += '\n';
  } else {
    for (char c : space)
      if (c != '\r') out += c;
  }
  out += text;
}

// Line for line: before each token as many line ends as the program has
// between it and the token before it. EMITTOR ends a line at `@\` only
// when the line holds something, so an empty line is a verbatim blank and
// `@\`; a comment, which EMITTOR drops, writes nothing on its line.
void CodeWriter::keep_lines(const std::set<int>& dropped) {
  keep_lines_ = true;
  breaks_.assign(tokens_.size(), 0);
  line_used_.assign(tokens_.size(), false);
  int line = 1;
  // The first line of the Pascal file begins with the first section's mark.
  bool used = true;
  for (size_t k = 0; k < tokens_.size(); ++k) {
    const Token& t = tokens_[k];
    breaks_[k] = t.line - line;
    for (auto it = dropped.upper_bound(line); it != dropped.end() && *it <= t.line; ++it) --breaks_[k];
    line_used_[k] = used;
    if (breaks_[k] > 0) used = false;
    if (t.kind != TokenKind::comment) used = true;
    line = t.line;
  }
}

std::string CodeWriter::line_breaks(size_t k) const {
  std::string out;
  for (int i = 0; i < breaks_[k]; ++i) out += i == 0 && line_used_[k] ? "@\\\n" : "@= @>@\\\n";
  return out;
}

bool CodeWriter::write(size_t from, size_t to, const std::set<size_t>& skip,
                       const std::vector<Replacement>& replacements, std::string& out) {
  bool first = true;
  for (size_t k = from; k < to; ++k) {
    if (skip.count(k)) continue;
    const Replacement* r = nullptr;
    for (const Replacement& rep : replacements)
      if (rep.first == k) r = &rep;
    const Token& t = tokens_[k];
    std::string space = first ? std::string() : t.space_before;
    if (keep_lines_) {
      // The line ends the program has, and the indentation of its line.
      size_t nl = space.rfind('\n');
      std::string indent = nl == std::string::npos ? (space.empty() ? "" : " ") : space.substr(nl + 1);
      space = line_breaks(k) + indent;
      if (breaks_[k] == 0 && !first && t.space_before.empty()) space.clear();
    }
    if (r) {
      // Line for line, the section's own code writes the line ends.
      if (keep_lines_) space = first ? std::string() : std::string(1, ' ');
      append(out, space.empty() && !first ? " " : space, "@<" + r->name + "@>");
      k = r->end - 1;
      first = false;
      continue;
    }
    std::string text;
    if (!token(k, text)) return false;
    // Each assembler line on a LIT line of its own, as in the program.
    if (!keep_lines_ && !first && space.find('\n') == std::string::npos &&
        (t.kind == TokenKind::asm_line || (k > 0 && tokens_[k - 1].kind == TokenKind::asm_line)))
      space.assign(1, '\n');
    if (!first && space.empty()) {
      const Token* before = previous_code(k, 1);
      // A digit then a word: EMITTOR would read an `e` as an exponent.
      if (t.kind == TokenKind::word && before && k > 0 && &tokens_[k - 1] == before &&
          (before->kind == TokenKind::integer || before->kind == TokenKind::real ||
           before->kind == TokenKind::hex))
        space.assign(1, ' ');
    }
    append(out, space, text);
    first = false;
  }
  return true;
}

std::vector<Expected> CodeWriter::expected() const {
  std::vector<Expected> sorted = expected_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Expected& a, const Expected& b) { return a.token < b.token; });
  return sorted;
}

bool CodeWriter::token(size_t k, std::string& text) {
  current_ = k;
  const Token& t = tokens_[k];
  switch (t.kind) {
    case TokenKind::word:
      return word(t, text);
    case TokenKind::integer:
    case TokenKind::hex:
    case TokenKind::real:
    case TokenKind::radix:
      return number(k, text);
    case TokenKind::string_run:
      return string_run(k, text);
    case TokenKind::symbol:
      return symbol(k, text);
    case TokenKind::directive:
      return directive(t, text);
    case TokenKind::comment:
      comment(t, text);
      return true;
    case TokenKind::asm_line: {
      if (t.text.size() > verbatim_capacity)
        return refuse(t.line, "the asm line is longer than a verbatim string of EMITTOR (" +
                                  std::to_string(verbatim_capacity) + " characters)");
      // Each assembler line stays a line of its own: the assembler reads
      // line ends.
      text = (keep_lines_ ? "@=" : "@\\@=") + at_doubled(t.text) + "@>";
      const Token* next = k + 1 < tokens_.size() ? &tokens_[k + 1] : nullptr;
      if (!keep_lines_ && (!next || next->kind != TokenKind::asm_line)) text += "@\\";
      expect(token_key(t), t.line);
      return true;
    }
  }
  return true;
}

bool CodeWriter::word(const Token& t, std::string& text) {
  std::string low = lower(t.text);
  expect(token_key(t), t.line);
  if (is_reserved_word(low)) {
    text = low;
    if (!formatter_likeness(low).empty()) likeness_.insert(low);
    return true;
  }
  bool needs_verbatim = t.text[0] == '&' || t.text.find('_') != std::string::npos || t.text.size() >= 25;
  if (!needs_verbatim) {
    text = t.text;
    return true;
  }
  if (t.text.size() + 2 > verbatim_capacity)
    return refuse(t.line, "the name " + t.text + " is longer than a verbatim string of EMITTOR can hold");
  // A name of one character, one with `&` or one that begins with `_` (not
  // a name to the formatter) cannot be a macro's name.
  if (t.text.size() < 2 || t.text[0] == '&' || t.text[0] == '_') {
    text = verbatim_word(t.text);
    return true;
  }
  macros_[t.text] = verbatim_word(t.text);
  text = t.text;
  return true;
}

bool CodeWriter::number(size_t k, std::string& text) {
  const Token& t = tokens_[k];
  expect(token_key(t), t.line);
  const Token* before = previous_code(k, 1);
  bool guard = is_sign(before) && (is_value(previous_code(k, 2)) || is_sign(previous_code(k, 2)));
  std::string join = guard ? "@&" : "";
  switch (t.kind) {
    case TokenKind::integer:
      if (significant_digits(t.text).size() <= 9) {
        text = join + t.text;
        return true;
      }
      break;
    case TokenKind::real: {
      size_t dot = t.text.find_first_of(".eE");
      if (significant_digits(t.text.substr(0, dot)).size() <= 9 && t.text.size() <= verbatim_capacity) {
        text = join + t.text;
        return true;
      }
      break;
    }
    case TokenKind::hex: {
      std::string digits = significant_digits(t.text.substr(1));
      if (digits.size() <= 6) {
        text = join + "$";
        for (char c : digits) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return true;
      }
      break;
    }
    default:
      break;
  }
  if (t.text.size() + 2 > verbatim_capacity) return refuse(t.line, "the number is too long for EMITTOR");
  text = verbatim_word(t.text);
  return true;
}

bool CodeWriter::string_run(size_t k, std::string& text) {
  const Token& t = tokens_[k];
  std::u32string bytes;
  if (!decode_string_run(t.text, bytes)) return refuse(t.line, "a character code in the string is beyond Unicode");
  if (code_page_set_)
    for (char32_t c : bytes)
      if (c >= 128 && c < 256)
        return refuse(t.line,
                      "the string holds bytes above 127 and the source names its code page; "
                      "written as codes they would mean something else");
  std::vector<std::u32string> chunks;
  std::u32string chunk;
  for (char32_t c : bytes) {
    if (pascal_pieces(chunk + c).size() > string_piece_width) {
      // Cut after the last blank of the piece when there is one, so that
      // the pieces read as words.
      size_t blank = chunk.rfind(U' ');
      size_t cut = blank != std::u32string::npos && blank > chunk.size() / 2 ? blank + 1 : chunk.size();
      chunks.push_back(chunk.substr(0, cut));
      chunk.erase(0, cut);
    }
    chunk += c;
  }
  chunks.push_back(chunk);
  if (chunks.size() > 1 && !may_split(k))
    return refuse(t.line,
                  "the string is longer than a line of the Pascal file, and joined with + its pieces "
                  "would be another kind of constant here");
  bool wrap = chunks.size() > 1 && is_sign(previous_code(k, 1));
  if (wrap) expect("y:(", t.line);
  text.clear();
  if (wrap) text += '(';
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) {
      text += "+\n    ";
      expect("y:+", t.line);
    }
    text += at_doubled(pascal_pieces(chunks[i]));
    expect(string_key(chunks[i]), t.line);
  }
  if (wrap) {
    text += ")";
    expect("y:)", t.line);
  }
  return true;
}

// A string too long for a line is written as pieces joined with `+`, which
// the compiler folds into a short string: that is the same program only
// where the constant stands alone as an argument of write or writeln and
// strings are short strings. Anywhere else the single constant would have
// taken the type its place asks for (a PChar, a long string).
bool CodeWriter::may_split(size_t k) const {
  if (long_strings_[k]) return false;
  const Token* before = previous_code(k, 1);
  if (!before || before->kind != TokenKind::symbol || (before->text != "(" && before->text != ",")) return false;
  size_t j = k + 1;
  while (j < tokens_.size() && tokens_[j].kind == TokenKind::comment) ++j;
  if (j >= tokens_.size() || tokens_[j].kind != TokenKind::symbol ||
      (tokens_[j].text != "," && tokens_[j].text != ")" && tokens_[j].text != ":"))
    return false;
  int depth = 0;
  for (size_t i = k; i > 0;) {
    --i;
    const Token& t = tokens_[i];
    if (t.kind != TokenKind::symbol) continue;
    if (t.text == ";") return false;
    if (t.text == ")") ++depth;
    if (t.text == "(" && depth-- == 0) {
      const Token* callee = previous_code(i, 1);
      if (!callee || callee->kind != TokenKind::word) return false;
      std::string w = lower(callee->text);
      return w == "write" || w == "writeln";
    }
  }
  return false;
}

// Whether more code follows on the same line of the Pascal file: line ends
// that are left out join lines.
bool CodeWriter::code_follows_on_line(size_t k) const {
  for (size_t j = k + 1; j < tokens_.size() && breaks_[j] == 0; ++j)
    if (tokens_[j].kind != TokenKind::comment) return true;
  return false;
}

bool CodeWriter::symbol(size_t k, std::string& text) {
  const Token& t = tokens_[k];
  if (t.text == "\"" || t.text == "~" || t.text == "{" || t.text == "}")
    return refuse(t.line, "EMITTOR cannot write the character " + t.text + " in code");
  expect(token_key(t), t.line);
  text = t.text == "(." ? "[" : t.text == ".)" ? "]" : at_doubled(t.text);
  // EMITTOR ends a line at `@\` after its last semicolon when code follows
  // that on the line; a verbatim semicolon is no such place, so the line
  // stays one line.
  if (keep_lines_ && t.text == ";" && code_follows_on_line(k)) text = "@=;@>";
  const Token* before = previous_code(k, 1);
  if (is_sign(&t) && is_sign(before)) text = "@&" + text;
  if (before && before->kind == TokenKind::symbol && &tokens_[k - 1] != before) {
  }
  if (before && before->kind == TokenKind::symbol && (!t.space_before.empty() || &tokens_[k - 1] != before) &&
      would_join(before->text.back(), t.text.front()))
    text = "@= @>" + text;
  return true;
}

bool CodeWriter::directive(const Token& t, std::string& text) {
  std::string d = normalized_directive(t.text);
  std::string low = lower(d);
  if (d.size() > verbatim_capacity)
    return refuse(t.line, "the directive is longer than a verbatim string of EMITTOR (" +
                              std::to_string(verbatim_capacity) + " characters)");
  expect(token_key(t), t.line);
  text = "@=" + at_doubled(d) + "@>";
  return true;
}

void CodeWriter::comment(const Token& t, std::string& text) {
  std::vector<std::string> lines = escaped_lines(comment_inside(t.text), lit_line_width - 20);
  text.assign(1, '{');
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  text += "}";
}

}  // namespace litimport
