#pragma once
// Copying Qel text from the input: the text before the first section and
// the Qel part of a section go to the output buffer, the text of a Pascal
// comment goes into the text being built in the token store.
#include "common/line_buffer.h"
#include "common/reporting.h"
#include "formatter/formatter_lexer.h"
#include "formatter/qel_output.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class QelCopier {
 public:
  QelCopier(LineBuffer& line, FormatterLexer& lexer, QelOutput& out, TokenStore& store,
            Reporter& reporter)
      : line_(line), lexer_(lexer), out_(out), store_(store), reporter_(reporter) {}

  void copy_preamble();
  // "|" at a bar, else the code of the control code met; tk_section_start
  // at the end of the input.
  TokenCode copy_qel_text();
  // The brace depth still open when a bar starts Pascal text inside the
  // comment, else 0 (the comment is complete, or closed after an error).
  int store_comment(int depth);

 private:
  void append(uint8_t c);
  int close_comment(int depth);

  LineBuffer& line_;
  FormatterLexer& lexer_;
  QelOutput& out_;
  TokenStore& store_;
  Reporter& reporter_;
};

}  // namespace lit::formatter
