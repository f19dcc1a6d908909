#pragma once
// The extractor's lexer: a fast skip over commentary to the next control
// code, and the tokens of definitions and Pascal text. It works in place on
// the current line and fetches merged lines as it needs them.
#include "common/char_classes.h"
#include "common/section_names.h"
#include "extractor/change_merger.h"
#include "extractor/extraction_observer.h"
#include "extractor/tokens.h"

namespace lit::extractor {

// How the lexer takes the first byte of a token on its short way.
enum class TokenStart : uint8_t {
  other,       // the full scan decides
  identifier,  // a letter or "_": a name, or a letter by itself
  itself,      // a byte that is its own token whatever follows
  blank,       // a blank or a tab, passed over before a token
};

// The end of the run of letters, digits and underscores from position i on,
// in a buffer that holds a byte other than those at or before i + 255 and
// sixteen readable bytes from every position up to that byte.
int identifier_end(const uint8_t* b, int i);

class Lexer {
 public:
  Lexer(LineBuffer& line, ChangeMerger& merger, Reporter& reporter, SectionNameTree& sections,
        const int& current_section);

  int code_after_at(uint8_t c);
  int skip_to_control();
  void pass_comment();
  int next_token() {
    // A short token opens, closes or begins nothing.
    int t = short_token();
    if (t >= 0) return t;
    t = scan_token_in_full();
    if (t == x_comment_open)
      ++comment_level_;
    else if (t == x_comment_close && comment_level_ > 0)
      --comment_level_;
    else if (t >= x_format && t != x_section_name)
      comment_level_ = 0;  // a new text begins
    return t;
  }
  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

  // Set when the eight-bit option is given: bytes of 128 or more inside a
  // comment are then letters of identifiers (elsewhere in Pascal text they
  // are passed over, as every such byte is without the option).
  bool keep_eight_bit = false;
  int lex_start = 0;
  int lex_end = 0;
  int double_count = 0;
  bool hex_digits_follow = false;
  NameRef current_section_name = 0;

 private:
  bool line_used_up() const { return line_.line_pos > line_.line_end; }
  uint8_t at(int i) const { return line_[i]; }
  // The usual tokens (a name, a letter, a digit, a sign that needs no look
  // at the next byte) in a few steps: such a token as the full scan takes
  // it, or -1 with the blanks before the token passed over (as the full
  // scan passes them) when it is not one or the line is used up.
  int short_token() {
    if (hex_digits_follow || line_used_up() || (keep_eight_bit && comment_level_ > 0)) return -1;
    const uint8_t* buf = line_.line_buf.data();
    int pos = line_.line_pos;
    int end = line_.line_end;
    uint8_t ch = buf[pos];
    TokenStart kind = token_start(ch);
    while (kind == TokenStart::blank && pos < end) {
      ch = buf[++pos];
      kind = token_start(ch);
    }
    if (kind == TokenStart::itself) {
      if (observed_build && observer_) observer_->token_started(pos);
      line_.line_pos = pos + 1;
      return ch;
    }
    if (kind == TokenStart::identifier && !(pos > 0 && is_digit(buf[pos - 1]))) {
      if (observed_build && observer_) observer_->token_started(pos);
      // The blank after the line stops the scan.
      int e = identifier_end(buf, pos + 1);
      line_.line_pos = e;
      if (e - pos >= 2) {
        lex_start = pos;
        lex_end = e;
        return x_identifier;
      }
      return ch;
    }
    line_.line_pos = pos;
    return -1;
  }
  static TokenStart token_start(uint8_t c);
  int scan_token_in_full();
  [[gnu::noinline]] int scan_token_whole();
  void read_string();
  void read_section_name();
  void skip_control_text();

  LineBuffer& line_;
  ChangeMerger& merger_;
  Reporter& reporter_;
  SectionNameTree& sections_;
  const int& current_section_;
  ExtractionObserver* observer_ = nullptr;
  // Comments opened and not yet closed in the text being read.
  int comment_level_ = 0;
  bool in_control_text_ = false;
};

}  // namespace lit::extractor
