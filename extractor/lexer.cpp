#include "extractor/lexer.h"

#include <array>
#include <cstring>
#include <string>

#include "common/char_classes.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/char_table.h"
#include "common/section_name_text.h"

namespace lit::extractor {

namespace {
// The position of the first "@" in the line from position from on; the
// line holds one at line_end + 1, so there always is one. Sixteen bytes at
// a time where the machine allows: the blocks begin where the reader
// stored the line's blocks, and the last one ends within the buffer, as
// line_end + 1 + 16 is far below its capacity.
int find_at_sign(const LineBuffer& line, int from) {
  const uint8_t* base = line.line_buf.data();
#ifdef __SSE2__
  static_assert(LineBuffer::max_line_length + 2 + 16 <= LineBuffer::capacity,
                "a block read from the sentinel on must fit the line buffer");
  const __m128i at = _mm_set1_epi8('@');
  for (int i = from;; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, at)));
    // Bit n of the mask stands for byte i + n, so the lowest set bit is the first "@": a mask of
    // binary 1000 gives i + 3.
    if (hits != 0) return i + __builtin_ctz(hits);
  }
#else
  // The length takes in the sentinel: from 3 with line_end 10 searches 9 bytes, positions 3 to 11,
  // so the result is not null.
  const void* hit = std::memchr(base + from, '@', static_cast<size_t>(line.line_end + 2 - from));
  return static_cast<int>(static_cast<const uint8_t*>(hit) - base);
#endif
}

constexpr std::array<bool, 256> make_identifier_chars() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return t;
}
constexpr std::array<bool, 256> identifier_chars = make_identifier_chars();

constexpr std::array<TokenStart, 256> make_token_starts() {
  std::array<TokenStart, 256> t{};
  for (int c = 0; c < 128; ++c) t[c] = TokenStart::itself;
  for (int c = 0; c < 256; ++c)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') t[c] = TokenStart::identifier;
  // What the full scan takes apart: a byte that may start a longer symbol,
  // one that opens a string, a comment, a control code or hexadecimal
  // digits.
  for (const char* q = "$\"@.:=<>(*{"; *q != 0; ++q) t[static_cast<uint8_t>(*q)] = TokenStart::other;
  t[' '] = TokenStart::blank;
  t['\t'] = TokenStart::blank;
  // A short token never changes the comment level: the codes of a
  // comment's opening and closing are the tab, a blank here, and the line
  // feed, which no line holds and which is left to the full scan.
  static_assert(x_comment_open == '\t' && x_comment_close == '\n');
  t[x_comment_close] = TokenStart::other;
  return t;
}
constexpr std::array<TokenStart, 256> token_starts = make_token_starts();
}  // namespace

TokenStart Lexer::token_start(uint8_t c) {
  return token_starts[c];
}

int identifier_end(const uint8_t* b, int i) {
#ifdef __SSE2__
  // As signed bytes moved to start at -128, a letter (its lower case), a
  // digit: exactly the bytes below -128 + 26 and -128 + 10.
  const __m128i lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8(static_cast<char>(128 - 'a')),
                zero = _mm_set1_epi8(static_cast<char>(128 - '0')),
                letters = _mm_set1_epi8(-128 + 26), digits = _mm_set1_epi8(-128 + 10),
                underscore = _mm_set1_epi8('_');
  for (;; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(x, lower), a), letters);
    __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(x, zero), digits);
    __m128i ident = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(x, underscore));
    unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(ident)) & 0xFFFFu;
    if (others != 0) return i + __builtin_ctz(others);
  }
#else
  while (identifier_chars[b[i]]) ++i;
  return i;
#endif
}

Lexer::Lexer(LineBuffer& line, ChangeMerger& merger, Reporter& reporter, SectionNameTree& sections,
             const int& current_section)
    : line_(line),
      merger_(merger),
      reporter_(reporter),
      sections_(sections),
      current_section_(current_section) {}

// Gives 0 for a character that forms no control code, ">" among them; the callers decide what that
// means. The "*" case also prints, so call this just once for each code read.
int Lexer::code_after_at(uint8_t c) {
  switch (c) {
    case '@':
      return '@';
    case '\'':
      return x_octal;
    case '"':
      return x_hex;
    case '$':
      return x_check_sum;
    case ' ':
    case '\t':
      return x_new_section;
    case '*': {
      Console& con = reporter_.console();
      con.put('*');
      // The new section is not counted yet, hence the + 1: with current_section_ 0 the console
      // shows "*1".
      con.write_number(current_section_ + 1);
      return x_new_section;
    }
    case 'D':
    case 'd':
      return x_definition;
    case 'F':
    case 'f':
      return x_format;
    case '{':
      return x_comment_open;
    case '}':
      return x_comment_close;
    case 'P':
    case 'p':
      return x_program;
    case 'T':
    case 't':
    case '^':
    case '.':
    case ':':
      return x_control_text;
    case '&':
      return x_join;
    case '<':
      return x_section_name;
    case '=':
      return x_verbatim;
    case '\\':
      return x_force_line;
    case '[':
      return x_asm_begin;
    case ']':
      return x_asm_end;
    default:
      return 0;
  }
}

int Lexer::skip_to_control() {
  // Passing over commentary or a flushed text, no comment of a text is open.
  if (!in_control_text_) comment_level_ = 0;
  for (;;) {
    if (line_used_up()) {
      // Lines without an at sign hold nothing to find here.
      merger_.pass_lines_without('@');
      merger_.next_line();
      if (merger_.input_ended) return x_new_section;
    }
    // The sentinel after the line stops the search.
    line_[line_.line_end + 1] = '@';
    line_.line_pos = find_at_sign(line_, line_.line_pos);
    if (line_.line_pos > line_.line_end) continue;
    uint8_t c = at(line_.line_pos + 1);
    line_.line_pos += 2;
    int code = code_after_at(c);
    if (code != 0 || c == '>') return code;
  }
}

// Starts after the opening brace, so depth counts inner ones alone: in "{b {c} d}" it goes 0, 1,
// 0, and the last brace returns.
void Lexer::pass_comment() {
  uint8_t depth = 0;
  for (;;) {
    if (line_used_up()) {
      merger_.next_line();
      if (merger_.input_ended) {
        reporter_.report_error("! Input ended in mid-comment");
        return;
      }
    }
    uint8_t ch = at(line_.line_pos++);
    if (ch == '@') {
      uint8_t next = at(line_.line_pos);
      if (next == ' ' || next == '\t' || next == '*' || next == 'z' || next == 'Z') {
        reporter_.report_error("! Section ended in mid-comment");
        // Steps back onto the "@", so that the next token read is the section start itself.
        --line_.line_pos;
        return;
      }
      ++line_.line_pos;
    } else if (ch == '\\' && at(line_.line_pos) != '@') {
      // The character after a backslash is passed unseen, so "\}" doesn't close the comment. A
      // backslash before "@" hides nothing, as a section start must still be noticed.
      ++line_.line_pos;
    } else if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      if (depth == 0) return;
      --depth;
    }
  }
}

// The marked text keeps the opening quote and leaves out the closing one, so the empty string has
// length 1. Doubled quotes and "@@" stay doubled in the buffer; double_count tells how many pairs
// there are.
void Lexer::read_string() {
  double_count = 0;
  lex_start = line_.line_pos - 1;
  for (;;) {
    uint8_t d = at(line_.line_pos++);
    if ((d == '"' || d == '@') && at(line_.line_pos) == d) {
      ++line_.line_pos;
      ++double_count;
    } else if (d == '@') {
      reporter_.report_error("! Double @ sign missing");
    } else if (d == '"') {
      break;
    } else if (line_used_up()) {
      reporter_.report_error("! String constant didn't end");
      break;
    }
  }
  lex_end = line_.line_pos - 1;
}

void Lexer::read_section_name() {
  SectionNameText name = read_section_name_text(
      line_, sections_, reporter_,
      [this] {
        merger_.next_line();
        return !merger_.input_ended;
      },
      [this](std::string_view text) { reporter_.report_error(text); });
  current_section_name = sections_.lookup_section_name(name.length);
}

void Lexer::skip_control_text() {
  in_control_text_ = true;
  while (skip_to_control() == '@') {
  }
  in_control_text_ = false;
  if (line_.line_pos == 0 || at(line_.line_pos - 1) != '>')
    reporter_.report_error("! Improper @ within control text");
}

int Lexer::scan_token_in_full() {
  // The blank after the line, where the short way stops, and the first
  // token of the next line, which is most often a short one again.
  if (!hex_digits_follow) {
    for (;;) {
      if (!line_used_up()) {
        if (line_.line_pos != line_.line_end || line_[line_.line_end] != ' ') {
          // ":=" and ":", the usual symbols among those that look at the
          // next byte; the blank after the line is the byte after a colon
          // that ends it.
          int pos = line_.line_pos;
          if (line_[pos] != ':') break;
          if (observed_build && observer_) observer_->token_started(pos);
          if (line_[pos + 1] == '=') {
            line_.line_pos = pos + 2;
            return x_assign;
          }
          line_.line_pos = pos + 1;
          return ':';
        }
        if (observed_build && observer_) observer_->token_started(line_.line_pos);
        ++line_.line_pos;
      }
      merger_.next_line();
      if (merger_.input_ended) return x_new_section;
      int t = short_token();
      if (t >= 0) return t;
    }
  }
  return scan_token_whole();
}

int Lexer::scan_token_whole() {
  for (;;) {
    if (line_used_up()) {
      merger_.next_line();
      if (merger_.input_ended) return x_new_section;
    }
    // Runs of blanks and tabs are passed over in one go; the blank after the
    // line ends such a run at the latest, where line_used_up takes over.
    // The scans here count in locals: a position kept in the line itself
    // would be stored and read again for every byte.
    const uint8_t* buf = line_.line_buf.data();
    if (!hex_digits_follow) {
      int pos = line_.line_pos;
      while (pos < line_.line_end && (buf[pos] == ' ' || buf[pos] == '\t')) ++pos;
      line_.line_pos = pos;
    }
    int start = line_.line_pos;
    if (observed_build && observer_) observer_->token_started(start);
    uint8_t ch = at(line_.line_pos++);
    if (hex_digits_follow) {
      if (is_hex_digit(ch)) return ch;
      hex_digits_follow = false;
    }
    // Inside a comment the bytes kept by the eight-bit option are letters,
    // so a word in another alphabet is written as one word.
    bool eight_bit_letters = keep_eight_bit && comment_level_ > 0;
    if (is_letter(ch) || ch == '_' || (ch >= 128 && eight_bit_letters)) {
      if ((ch == 'e' || ch == 'E') && start > 0 && is_digit(at(start - 1))) return 'E';
      lex_start = start;
      // The blank after the line stops the scan.
      int end = line_.line_pos;
      bool eight_bit = ch >= 128;
      if (eight_bit_letters)
        for (; identifier_chars[buf[end]] || buf[end] >= 128; ++end) eight_bit |= buf[end] >= 128;
      else
        end = identifier_end(buf, end);
      line_.line_pos = end;
      // A word with such a byte is a name even of one letter: the byte
      // alone would be no token.
      if (end - start >= 2 || eight_bit) {
        lex_end = line_.line_pos;
        return x_identifier;
      }
      return ch;
    }
    uint8_t next = at(line_.line_pos);
    switch (ch) {
      case '$':
        hex_digits_follow = true;
        return x_hex;
      case '"':
        read_string();
        return x_identifier;
      case '@': {
        int c = code_after_at(next);
        ++line_.line_pos;
        if (c == 0) continue;
        if (c == x_hex) {
          hex_digits_follow = true;
          return c;
        }
        if (c == x_section_name) {
          read_section_name();
          return c;
        }
        if (c == x_control_text) {
          skip_control_text();
          continue;
        }
        return c;
      }
      case '.':
        if (next == '.') {
          ++line_.line_pos;
          return x_range;
        }
        if (next == ')') {
          ++line_.line_pos;
          return ']';
        }
        return '.';
      case ':':
        if (next == '=') {
          ++line_.line_pos;
          return x_assign;
        }
        return ':';
      case '=':
        if (next == '=') {
          ++line_.line_pos;
          return x_double_equals;
        }
        return '=';
      case '>':
        if (next == '=') {
          ++line_.line_pos;
          return x_at_least;
        }
        return '>';
      case '<':
        if (next == '=') {
          ++line_.line_pos;
          return x_at_most;
        }
        if (next == '>') {
          ++line_.line_pos;
          return x_unequal;
        }
        return '<';
      case '(':
        if (next == '*') {
          ++line_.line_pos;
          return x_comment_open;
        }
        if (next == '.') {
          ++line_.line_pos;
          return '[';
        }
        return '(';
      case '*':
        if (next == ')') {
          ++line_.line_pos;
          return x_comment_close;
        }
        return '*';
      case ' ':
      case '\t':
        continue;
      case '{':
        pass_comment();
        continue;
      default:
        if (ch >= 128) continue;
        return ch;
    }
  }
}

}  // namespace lit::extractor
