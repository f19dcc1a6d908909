#pragma once
// The Pascal output: spaces the expanded tokens, folds integer constants,
// cuts lines of at most 72 characters (preferring a cut after ";" or "}"),
// and hands assembler blocks to the inline assembler.
#include <array>
#include <cstdint>

#include "assembler/inline_assembler.h"
#include "extractor/expander.h"
#include "extractor/string_pool.h"
#include "platform/files.h"

namespace lit {

constexpr int pas_line_width = 72;

struct OutputOptions {
  bool optimise_div = false;
  bool optimise_mod = false;
  bool comments_in_inlines = false;
};

enum class FoldState {
  after_symbol,
  after_word,
  pending_sign,
  pending_value,
  pending_value_sign,
  pending_two_values,
  no_break,
};

enum ItemKind { item_symbol = 0, item_text = 1, item_word = 2, item_fraction = 3 };

class PascalWriter {
 public:
  // The line keeps room for a full line, one more item and an object-code
  // line from the assembler; object code is cut into lines of at most
  // object_line_limit characters.
  static constexpr int pas_line_capacity = 256;
  static constexpr int object_line_limit = 145;

  PascalWriter(Reporter& reporter, ExtractorNames& names, Expander& expander,
               const StringPool& pool, InlineAssembler& assembler, const OutputOptions& options,
               int32_t& line_number);

  void set_pascal_file(WriteBuffer* file) { pas_file_ = file; }

  void write_program();
  // Writes the last line once the program is complete.
  void finish();

  void emit_item(ItemKind kind, int v);
  void emit_sign(int s);
  void emit_value(int32_t v);
  void append_decimal(uint32_t n);
  void flush_pas_line();

  // The line under construction, for the location display.
  const uint8_t* pas_line() const { return pas_line_.data(); }
  int pas_len() const { return pas_len_; }
  int comment_depth() const { return comment_depth_; }

 private:
  int dispatch(int c);
  int read_number(int c, int base, int32_t limit);
  int read_fraction(int c, int k);
  int read_string();
  void read_verbatim();
  void write_identifier();
  void write_section_mark(int32_t v);
  void start_assembling();
  void end_assembling();
  void copy_object_code();
  void cut_object_line();
  void write_file_line(int length);
  void append(uint8_t c) { pas_line_[static_cast<size_t>(pas_len_++)] = c; }
  void flush_if_long() {
    if (pas_len_ > pas_line_width) flush_pas_line();
  }
  void write_held_value();
  void write_value_at_once(int32_t v);
  bool last_word_is(const char* w) const;
  int next() { return expander_.next_output_token(); }

  Reporter& reporter_;
  ExtractorNames& names_;
  Expander& expander_;
  const StringPool& pool_;
  InlineAssembler& assembler_;
  const OutputOptions& options_;
  int32_t& line_number_;
  WriteBuffer* pas_file_ = nullptr;

  std::array<uint8_t, pas_line_capacity> pas_line_{};
  int pas_len_ = 0;
  int break_pos_ = 0;
  int semi_pos_ = 0;
  FoldState fold_state_ = FoldState::after_symbol;
  int32_t held_value_ = 0;
  int32_t held_addend_ = 0;
  char held_prefix_ = 0;  // 0 for none
  int32_t last_fold_sign_ = 1;
  std::array<uint8_t, pas_line_width + 1> contribution_{};
  int comment_depth_ = 0;
  bool assembling_ = false;
};

}  // namespace lit
