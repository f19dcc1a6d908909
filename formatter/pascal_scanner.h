#pragma once
// The Pascal scanner: one or more scraps for every token of Pascal text,
// comments and the Pascal fragments between bars inside them included.
#include "common/line_buffer.h"
#include "common/reporting.h"
#include "formatter/formatter_lexer.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/qel_copy.h"
#include "formatter/reducer.h"
#include "formatter/scanner_rules.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class PascalScanner {
 public:
  PascalScanner(LineBuffer& line, FormatterLexer& lexer, FormatterNames& names, TokenStore& store,
                Reducer& reducer, QelCopier& copier, FormatterState& state, Reporter& reporter)
      : line_(line),
        lexer_(lexer),
        names_(names),
        store_(store),
        reducer_(reducer),
        copier_(copier),
        state_(state),
        reporter_(reporter) {}

  // Room for the scraps of one more token, tested before each.
  void check_room();
  // Scraps until a bar or a left brace is the next token, or a code from
  // tk_format_def up.
  [[gnu::flatten]] void scan_pascal();
  // The same with braced comments, until a code from tk_format_def up.
  void scan_pascal_part();
  // Pascal text from the bar at the current code to the closing bar; returns the
  // text of its translation.
  int translate_fragment();
  // The same for Pascal text that is read while the pass stands elsewhere
  // (inside a section name being written): the current code is kept.
  int translate_fragment_elsewhere();
  // The text just ended is a comment: it joins the clause tail, semicolon
  // or ender before it, or an empty ender of its own.
  void attach_comment();

 private:
  int quick_rules_in_room() const;
  // These tell whether the token's rule fits the room (fits_scan_room).
  bool append_scraps_for(TokenCode code);
  bool append_identifier();
  [[gnu::always_inline]] inline bool apply(const ScanRule& rule, TokenCode code, NameRef p);
  [[gnu::noinline]] void apply_steps(const ScanRule& rule, TokenCode code, NameRef p);
  void append_string(const char* macro);
  void append_qel_string(const char* macro);
  void append_digits(const char* macro, bool hex);
  void append_text(const char* s);
  void take_comment();

  LineBuffer& line_;
  FormatterLexer& lexer_;
  FormatterNames& names_;
  TokenStore& store_;
  Reducer& reducer_;
  QelCopier& copier_;
  FormatterState& state_;
  Reporter& reporter_;
};

}  // namespace lit::formatter
