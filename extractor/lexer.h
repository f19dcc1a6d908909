#pragma once
// The extractor's lexer: a fast skip over commentary to the next control
// code, and the tokens of definitions and Pascal text. It works in place on
// the current line and fetches merged lines as it needs them.
#include "common/section_names.h"
#include "extractor/change_merger.h"
#include "extractor/extraction_observer.h"
#include "extractor/tokens.h"

namespace lit::extractor {

class Lexer {
 public:
  Lexer(LineBuffer& line, ChangeMerger& merger, Reporter& reporter, SectionNameTree& sections,
        const int& current_section);

  int code_after_at(uint8_t c);
  int skip_to_control();
  void pass_comment();
  int next_token();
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
  int scan_token();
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
