#pragma once
// The second pass: the source read again and every section written, with
// its number, its Qel part, its definitions and Pascal part typeset, and
// the footnotes of the section name it defines.
#include <functional>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_lexer.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/pascal_scanner.h"
#include "formatter/qel_copy.h"
#include "formatter/qel_output.h"
#include "formatter/token_output.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class SectionWriter {
 public:
  struct Parts {
    LineBuffer& line;
    FormatterLexer& lexer;
    FormatterNames& names;
    CrossRefs& refs;
    TokenStore& store;
    PascalScanner& scanner;
    QelCopier& copier;
    QelOutput& out;
    TokenOutput& output;
    FormatterState& state;
    Reporter& reporter;
  };

  SectionWriter(Parts parts, std::function<void()> restart_input)
      : p_(parts), restart_input_(std::move(restart_input)) {}

  void write_sections();
  // Puts the list after its first record q in printing order: the further
  // definitions, then the uses, each in increasing section order.
  void order_section_refs(int q);
  // One footnote from record c on: the further definitions for
  // flag definition_tag, the uses for flag 0.
  // Returns the record it stopped at.
  int write_section_refs(int c, uint32_t flag);

 private:
  void write_section();
  void write_qel_part();
  void write_definitions();
  void write_macro_definition();
  void write_format_definition();
  void write_pascal_part(NameRef& defined_section);
  void append_and_make(TokenValue v, ScrapCategory c);
  void append_macro_and_make(const char* macro, ScrapCategory c);
  bool output_moved() const;
  void save_output_position();
  void copy_digits(const char* macro, bool hex);

  Parts p_;
  std::function<void()> restart_input_;
  int32_t saved_line_no_ = 0;
  int saved_len_ = 0;
};

}  // namespace lit::formatter
