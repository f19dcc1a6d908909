#pragma once
// The formatter's lexer: the control codes after an at sign, the Pascal
// tokens the formatter tells apart, and the scanners that skip the text
// before the first section, Qel text and the rest of a comment. Both passes
// read through it; its diagnostics are given only in the second.
#include <cstdint>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "common/section_names.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_names.h"
#include "formatter/single_change_merger.h"
#include "formatter/token_codes.h"

namespace lit::formatter {

class FormatterLexer {
 public:
  // Positions of a section name that are filled; later characters
  // overwrite the last one.
  static constexpr int section_name_positions = 399;

  FormatterLexer(LineBuffer& line, SingleChangeMerger& merger, Reporter& reporter,
                 FormatterNames& names, SectionNameTree& sections, CrossRefs& refs);

  TokenCode code_after_at(uint8_t c);
  void skip_preamble();
  // "|" at a bar, else the code of the control code met; tk_section_start
  // at the end of the input.
  TokenCode skip_qel_text();
  // The depth still open: 0 when the comment is complete or the input
  // ended, the depth given when a bar starts Pascal text.
  int pass_comment(int depth);
  TokenCode next_token();
  // The token the readers of a pass stand at, kept here alone: the lexer's
  // next token, or the code at which a reader of Qel text stopped (a bar
  // that opens Pascal text, a control code).
  const TokenCode& current_code() const { return code_; }
  TokenCode advance() { return code_ = next_token(); }
  // The next token that the first pass's cross references look at: an
  // identifier, an index entry, a bar, a brace, or a code that ends the
  // Pascal text. The tokens passed over on the way are read as next_token
  // reads them.
  TokenCode next_ref_token();
  TokenCode advance_to_ref() { return code_ = next_ref_token(); }
  void take_code(TokenCode code) { code_ = code; }

  // The entry of the identifier or control text just scanned, entered with
  // the given category if it is new.
  NameRef lookup_scanned(uint16_t category);

  // Whether the character at the scan position, within the line, is a digit
  // of the constant after an octal mark (0 to 7) or a hexadecimal mark (0 to
  // 9 and A to F), which the callers take one by one.
  bool at_constant_digit(bool hex) const {
    if (line_.line_pos > line_.line_end) return false;
    uint8_t c = line_[line_.line_pos];
    return hex ? (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') : c >= '0' && c <= '7';
  }

  // The next merged line; false when the input has ended.
  bool get_line();
  bool input_ended() const { return merger_.input_ended; }

  // Set when the eight-bit option is given: bytes of 128 or more inside a
  // comment opened with "(*" or "@{" are then letters of identifiers
  // (elsewhere in Pascal text they are passed over).
  bool keep_eight_bit = false;
  int lex_start = 0;
  int lex_end = 0;
  bool hex_digits_follow = false;
  NameRef current_section_name = 0;

 private:
  TokenCode code_ = 0;
  bool line_used_up() const { return line_.line_pos > line_.line_end; }
  // The character after position i, or the blank that ends the line when i
  // is the last position of it.
  uint8_t char_after(int i) const;
  // An at sign just past the line stops every search for one.
  void store_sentinel();
  // With refs_only, the signs whose pair matters only to the second pass
  // (all but "(*" and "*)") are passed over alone: the second character of
  // such a pair never begins a token that the first pass looks at.
  template <bool refs_only>
  [[gnu::always_inline]] inline TokenCode scan_token();
  // What next_token does to the comment depth after a token.
  [[gnu::always_inline]] void track_comments(TokenCode t) {
    if (t == tk_comment_open)
      ++comment_level_;
    else if (t == tk_comment_close && comment_level_ > 0)
      --comment_level_;
    else if (t >= tk_format_def || t == '|')
      comment_level_ = 0;  // the Pascal text ends
  }
  // The rarer paths of a token stay out of line, so that the common one
  // (a blank, a letter, a sign) saves no registers.
  [[gnu::noinline]] TokenCode after_at();
  [[gnu::noinline]] bool next_line_for_token();
  [[gnu::noinline]] TokenCode two_char_symbol(uint8_t c);
  [[gnu::noinline]] void scan_string(uint8_t quote);
  void scan_control_text();
  void scan_verbatim();
  void read_section_name();

  // Comments opened and not yet closed in the Pascal text being read.
  int comment_level_ = 0;
  LineBuffer& line_;
  SingleChangeMerger& merger_;
  Reporter& reporter_;
  FormatterNames& names_;
  SectionNameTree& sections_;
  CrossRefs& refs_;
};

}  // namespace lit::formatter
