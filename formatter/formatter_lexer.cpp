#include "formatter/formatter_lexer.h"

#include <algorithm>
#include <array>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/char_classes.h"
#include "common/char_table.h"
#include "common/section_name_text.h"
#include "formatter/qel_text_search.h"

namespace lit::formatter {

namespace {
// Identifiers are scanned through a table: one load a character instead of
// the five compares of is_letter, is_digit and the underscore.
constexpr std::array<bool, 256> make_identifier_chars() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<uint8_t>(c);
    t[static_cast<size_t>(c)] = is_letter(b) || is_digit(b) || b == '_';
  }
  return t;
}
constexpr std::array<bool, 256> identifier_chars = make_identifier_chars();
bool is_identifier_char(uint8_t c) {
  return identifier_chars[c];
}
// The end of the run of identifier characters from position i, but not past
// end (i < end). The blocks read up to sixteen bytes ahead, which the line
// buffer holds past its longest line; a stop beyond end counts as end.
int identifier_end(const uint8_t* b, int i, int end) {
#ifdef __SSE2__
  static_assert(LineBuffer::capacity >= LineBuffer::max_line_length + 1 + 16,
                "a block read at the end of the longest line must fit");
  // As signed bytes moved to start at -128, a letter (its lower case), a
  // digit: exactly the bytes below -128 + 26 and -128 + 10.
  const __m128i lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8(static_cast<char>(128 - 'a')),
                zero = _mm_set1_epi8(static_cast<char>(128 - '0')),
                letters = _mm_set1_epi8(-128 + 26), digits = _mm_set1_epi8(-128 + 10),
                underscore = _mm_set1_epi8('_');
  for (; i < end; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(x, lower), a), letters);
    __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(x, zero), digits);
    __m128i ident = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(x, underscore));
    unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(ident)) & 0xFFFFu;
    if (others != 0) return std::min(i + __builtin_ctz(others), end);
  }
  return end;
#else
  while (i < end && is_identifier_char(b[i])) ++i;
  return i;
#endif
}

// The characters that the first pass's scan passes over alone when no hex
// digits follow: each is read as a token it does not look at that changes
// no state, or as a blank. The others are letters, the signs that begin
// strings, control codes, comments or the end of Pascal text, "(" and "*"
// (whose pairs change the comment depth), the byte whose code is that of a
// closed comment, and the bytes from 128 on.
constexpr std::array<bool, 256> make_passed_by_refs() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 128; ++c) {
    auto b = static_cast<uint8_t>(c);
    t[static_cast<size_t>(c)] = !is_letter(b);
  }
  for (uint8_t c : {'$', '\'', '"', '@', '(', '*', '|', '{'}) t[c] = false;
  t[tk_comment_close] = false;
  return t;
}
constexpr std::array<bool, 256> passed_by_refs = make_passed_by_refs();

// After an at sign, these begin a new section.
bool starts_section(uint8_t c) {
  return c == ' ' || c == '\t' || c == '*';
}
}  // namespace

FormatterLexer::FormatterLexer(LineBuffer& line, SingleChangeMerger& merger, Reporter& reporter,
                               FormatterNames& names, SectionNameTree& sections, CrossRefs& refs)
    : line_(line),
      merger_(merger),
      reporter_(reporter),
      names_(names),
      sections_(sections),
      refs_(refs) {
  // Position 0 holds a permanent blank, so read_section_name drops leading blanks by the same test
  // that collapses inner ones.
  sections_.section_name_buf[0] = ' ';
}

bool FormatterLexer::get_line() {
  merger_.next_line();
  return !merger_.input_ended;
}

NameRef FormatterLexer::lookup_scanned(uint16_t category) {
  return names_.lookup_name(category, line_.line_buf.data() + lex_start, lex_end - lex_start);
}

uint8_t FormatterLexer::char_after(int i) const {
  return i < line_.line_end ? line_[i + 1] : ' ';
}

void FormatterLexer::store_sentinel() {
  // The slot lies outside the line, so a search that stops beyond line_end has met the sentinel
  // and not an at sign of the input.
  line_[line_.line_end + 1] = '@';
}

// Leaves the scan position alone; the callers step past the character. Both error cases yield
// tk_none, so scanning goes on after the report.
TokenCode FormatterLexer::code_after_at(uint8_t c) {
  switch (c) {
    case '@':
      return tk_at_sign;
    case '\'':
      return tk_octal_mark;
    case '"':
      return tk_hex_mark;
    case '$':
      return tk_checksum;
    case ' ':
    case '\t':
    case '*':
      return tk_section_start;
    case '=':
      return tk_verbatim;
    case '\\':
      return tk_forced_break;
    case 'D':
    case 'd':
      return tk_macro_def;
    case 'F':
    case 'f':
      return tk_format_def;
    case '{':
      return tk_comment_open;
    case '}':
      return tk_comment_close;
    case 'P':
    case 'p':
      return tk_pascal_part;
    case '&':
      return tk_glue;
    case '<':
      return tk_section_name;
    case '>':
      reporter_.report_front_end_error("! Extra @>");
      return tk_none;
    case 'T':
    case 't':
      return tk_qel_string;
    case '!':
      return tk_def_ref;
    case '?':
      return tk_plain_ref;
    case '^':
      return tk_index_roman;
    case ':':
      return tk_index_custom;
    case '.':
      return tk_index_mono;
    case ',':
      return tk_small_space;
    case '|':
      return tk_optional_break;
    case '/':
      return tk_break_here;
    case '#':
      return tk_break_gap;
    case '+':
      return tk_keep_line;
    case ';':
      return tk_invisible_semi;
    default:
      reporter_.report_front_end_error("! Unknown control code");
      return tk_none;
  }
}

void FormatterLexer::skip_preamble() {
  for (;;) {
    if (line_used_up()) {
      if (!get_line()) return;
      continue;
    }
    store_sentinel();
    while (line_[line_.line_pos] != '@') ++line_.line_pos;
    if (line_.line_pos <= line_.line_end) {
      uint8_t c = char_after(line_.line_pos);
      // Stepping over the pair keeps the second half of "@@" from being taken for the start of
      // another control code.
      line_.line_pos += 2;
      if (starts_section(c)) return;
    }
  }
}

TokenCode FormatterLexer::skip_qel_text() {
  for (;;) {
    if (line_used_up()) {
      // Lines without an at sign or a bar hold nothing to find here.
      merger_.pass_lines_without('|');
      if (!get_line()) return tk_section_start;
    }
    store_sentinel();
    // The sentinel stops the search for an at sign; a bar before it ends
    // the scan first.
    const uint8_t* start = line_.line_buf.data() + line_.line_pos;
    const uint8_t* hit = find_at_or_bar(start, line_.line_buf.data() + LineBuffer::capacity);
    line_.line_pos += static_cast<int>(hit - start) + 1;
    if (*hit == '|') return '|';
    if (line_.line_pos <= line_.line_end) {
      TokenCode code = code_after_at(line_[line_.line_pos]);
      ++line_.line_pos;
      return code;
    }
  }
}

// The result at a bar can be passed back in as the depth once the Pascal text is done. With depth
// 1, "{{ |y| }" returns 3 at the first bar.
int FormatterLexer::pass_comment(int depth) {
  // The depth is an 8-bit count.
  auto bal = static_cast<uint8_t>(depth);
  for (;;) {
    if (line_used_up()) {
      if (!get_line()) return 0;
    }
    uint8_t c = line_[line_.line_pos++];
    if (c == '|') return bal;
    if (c == '@') {
      if (starts_section(char_after(line_.line_pos - 1))) {
        // A new section begins inside the comment; phase two reports it.
        --line_.line_pos;
        // The position is back on the at sign, so the next token read is tk_section_start.
        return 0;
      }
      // The character after the at sign is passed over, so the brace in "@}" does not change the
      // depth.
      ++line_.line_pos;
    } else if (c == '\\') {
      // A backslash hides the next character from the count, but an at sign must still be read as
      // one. In "\@} }" the at sign then hides the first brace, and the second closes the comment.
      if (char_after(line_.line_pos - 1) != '@') ++line_.line_pos;
    } else if (c == '{') {
      ++bal;
    } else if (c == '}') {
      --bal;
      if (bal == 0) return 0;
    }
  }
}

// The span includes the quotes. A doubled quote is not treated specially: 'it''s' comes out as two
// strings, 'it' and 's'.
void FormatterLexer::scan_string(uint8_t quote) {
  lex_start = line_.line_pos - 1;
  for (;;) {
    uint8_t d = line_[line_.line_pos++];
    if (line_used_up()) {
      reporter_.report_front_end_error("! String constant didn't end");
      // Stepping back leaves the blank that ends the line out of the string and still to be read.
      line_.line_pos = line_.line_end;
      break;
    }
    if (d == quote) break;
  }
  lex_end = line_.line_pos;
}

void FormatterLexer::scan_control_text() {
  lex_start = line_.line_pos;
  store_sentinel();
  // Past an at sign that stood at the very end, the sentinel is next.
  int i = std::min(line_.line_pos, line_.line_end + 1);
  while (line_[i] != '@') ++i;
  line_.line_pos = i;
  lex_end = i;
  // The span then takes in the line's last position: "@^abc" yields "abc " with the ending blank.
  if (i > line_.line_end) {
    reporter_.report_front_end_error("! Control text didn't end");
    line_.line_pos = line_.line_end;
    return;
  }
  line_.line_pos += 2;
  // The character after the at sign is consumed whatever it is, so "@^ab@x y" gives the text "ab"
  // and scanning resumes after the "x".
  if (line_[line_.line_pos - 1] != '>')
    reporter_.report_front_end_error("! Control codes are forbidden in control text");
}

void FormatterLexer::scan_verbatim() {
  lex_start = line_.line_pos;
  // The search starts at the second character, so the string is never empty.
  int i = std::min(line_.line_pos + 1, line_.line_end + 1);
  // The search needs a pair to stop at, so two slots past the line are filled, not just one.
  line_[line_.line_end + 1] = '@';
  line_[line_.line_end + 2] = '>';
  while (line_[i] != '@' || line_[i + 1] != '>') ++i;
  line_.line_pos = i;
  if (i >= line_.line_end) reporter_.report_front_end_error("! Verbatim string didn't end");
  lex_end = i;
  line_.line_pos = i + 2;
}

void FormatterLexer::read_section_name() {
  SectionNameText name = read_section_name_text(
      line_, sections_, reporter_, [this] { return get_line(); },
      [this](std::string_view text) { reporter_.report_front_end_error(text); });
  if (name.input_ended) line_.line_pos = 1;
  current_section_name = sections_.lookup_section_name(name.length);
  refs_.mark_next_name_used();
}

TokenCode FormatterLexer::after_at() {
  // The at sign has already been consumed, so it stands at line_pos - 1. The position must move
  // past the code character before the scanners below run, as they take their text from there.
  TokenCode c = code_after_at(char_after(line_.line_pos - 1));
  ++line_.line_pos;
  switch (c) {
    case tk_index_roman:
    case tk_index_custom:
    case tk_index_mono:
    case tk_qel_string:
      scan_control_text();
      break;
    case tk_hex_mark:
      hex_digits_follow = true;
      break;
    case tk_section_name:
      read_section_name();
      break;
    case tk_verbatim:
      scan_verbatim();
      break;
    default:
      break;
  }
  return c;
}

TokenCode FormatterLexer::two_char_symbol(uint8_t c) {
  // The second character counts only when it lies within the line.
  if (line_.line_pos > line_.line_end) return c;
  uint8_t d = line_[line_.line_pos];
  TokenCode both = c;
  switch (c) {
    case '.':
      if (d == '.') both = tk_range;
      if (d == ')') both = ']';
      break;
    case ':':
      if (d == '=') both = tk_assign;
      break;
    case '=':
      if (d == '=') both = tk_double_equals;
      break;
    case '>':
      if (d == '=') both = tk_at_least;
      break;
    case '<':
      if (d == '=') both = tk_at_most;
      if (d == '>') both = tk_unequal;
      break;
    case '(':
      if (d == '*') both = tk_comment_open;
      if (d == '.') both = '[';
      break;
    case '*':
      if (d == ')') both = tk_comment_close;
      break;
    default:
      break;
  }
  // A lone symbol is its own token code, so a changed code means a pair was formed and its second
  // character must be consumed.
  if (both != c) ++line_.line_pos;
  return both;
}

TokenCode FormatterLexer::next_token() {
  TokenCode t = scan_token<false>();
  track_comments(t);
  return t;
}

TokenCode FormatterLexer::next_ref_token() {
  for (;;) {
    TokenCode t = scan_token<true>();
    track_comments(t);
    if (t == tk_ident || (t >= tk_index_roman && t <= tk_index_mono) || t >= tk_format_def ||
        t == '|' || t == '{')
      return t;
  }
}

bool FormatterLexer::next_line_for_token() {
  return get_line();
}

template <bool refs_only>
inline TokenCode FormatterLexer::scan_token() {
  for (;;) {
    if (refs_only && !hex_digits_follow) {
      const uint8_t* b = line_.line_buf.data();
      const int end = line_.line_end;
      int i = line_.line_pos;
      while (i <= end && passed_by_refs[b[i]]) ++i;
      line_.line_pos = i;
    }
    if (line_used_up()) {
      if (!next_line_for_token()) return tk_section_start;
    }
    uint8_t c = line_[line_.line_pos++];
    if (hex_digits_follow) {
      if (is_hex_digit(c)) return c;
      hex_digits_follow = false;
    }
    if (is_letter(c) || (c >= 128 && keep_eight_bit && comment_level_ > 0)) {
      if ((c == 'E' || c == 'e') && line_.line_pos > 1 && is_digit(line_[line_.line_pos - 2]))
        return tk_exp_letter;
      lex_start = line_.line_pos - 1;
      // The scan runs on copies, which the compiler keeps in registers.
      const uint8_t* b = line_.line_buf.data();
      const int end = line_.line_end;
      int i = line_.line_pos;
      if (keep_eight_bit && comment_level_ > 0)
        while (i < end && (is_identifier_char(b[i]) || b[i] >= 128)) ++i;
      else if (i < end)
        i = identifier_end(b, i, end);
      line_.line_pos = i;
      lex_end = i;
      return tk_ident;
    }
    switch (c) {
      case '$':
        hex_digits_follow = true;
        return '$';
      case '\'':
      case '"':
        scan_string(c);
        return tk_string;
      case '@': {
        TokenCode code = after_at();
        if (code == tk_def_ref) {
          refs_.mark_next_name_defined();
          continue;
        }
        if (code == tk_plain_ref) {
          refs_.mark_next_name_used();
          continue;
        }
        return code;
      }
      case '.':
      case ':':
      case '=':
      case '>':
      case '<':
        if (refs_only) continue;
        return two_char_symbol(c);
      case '(':
      case '*':
        return two_char_symbol(c);
      case ' ':
      case '\t':
        continue;
      default:
        if (c >= 128) continue;
        return c;
    }
  }
}

}  // namespace lit::formatter
