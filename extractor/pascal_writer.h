#pragma once
// The Pascal output: takes the expanded tokens one by one and turns each
// into items for the folding machine, which spaces and folds them into the
// output line; assembler blocks go through the bridge to the assembler.
#include <array>
#include <cstdint>

#include "assembler/inline_assembler.h"
#include "extractor/assembler_bridge.h"
#include "extractor/constant_folding.h"
#include "extractor/expander.h"
#include "extractor/identifier_forms.h"
#include "extractor/output_options.h"
#include "extractor/pascal_line.h"
#include "extractor/string_pool.h"
#include "platform/files.h"

namespace lit::extractor {

class PascalWriter {
 public:
  PascalWriter(Reporter& reporter, ExtractorNames& names, Expander& expander,
               const StringPool& pool, assembler::InlineAssembler& assembler,
               const OutputOptions& options, int32_t& line_number);

  void set_pascal_file(WriteBuffer* file) { line_.set_pascal_file(file); }
  void set_observer(ExtractionObserver* observer) {
    observer_ = observer;
    line_.set_observer(observer);
    folder_.set_observer(observer);
    bridge_.set_observer(observer);
  }

  void write_program();
  // Writes the last line once the program is complete.
  void finish();

  // The line under construction, for the location display.
  const uint8_t* pas_line() const { return line_.pas_line(); }
  int pas_len() const { return line_.pas_len(); }
  int comment_depth() const { return comment_depth_; }

 private:
  // Where the last item stands in a run of string pieces that must touch
  // ('a'#65^M): no ordinary cut may fall inside such a run. A run too long
  // for a line is split between two pieces with a "+", but never between
  // two quoted strings, which are one string with an apostrophe ('a''b').
  enum class StringPiece {
    none,
    quoted,       // a quoted string
    code,         // a "#" with its number, a "^" with its letter
    after_hash,   // a "#" that waits for its number
    after_caret,  // a "^" that may take a letter
  };

  int dispatch(int c);
  void emit_number(int32_t v, StringPiece before);
  int read_number(int c, int base, int32_t limit, StringPiece before);
  int read_fraction(int c, int k);
  int read_string();
  void read_verbatim();
  uint8_t character_of(int c) const;
  void write_identifier();
  void write_section_mark(int32_t v);
  void emit_text(ItemKind kind, int length) {
    folder_.emit_item(kind, length, contribution_.data() + 1);
  }
  int next() { return expander_.next_output_token(); }

  Reporter& reporter_;
  Expander& expander_;
  const StringPool& pool_;
  IdentifierForms forms_;

  PascalLine line_;
  ConstantFolder folder_;
  AssemblerBridge bridge_;

  // The item being sent, in positions 1 to the line width.
  std::array<uint8_t, pas_line_width + 1> contribution_{};
  int comment_depth_ = 0;
  StringPiece piece_ = StringPiece::none;
  ExtractionObserver* observer_ = nullptr;
};

}  // namespace lit::extractor
