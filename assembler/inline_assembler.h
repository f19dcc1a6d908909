#pragma once
// The inline assembler: turns the 8086/8087 assembler text of one "@[" ...
// "@]" block into the operand list of an inline machine-code statement,
// bytes written "$XX" and separated by "/", with labels, forward jumps,
// blocks (NEW, END), optional comment notes and error notes.
#include <cstdint>
#include <string_view>

#include "assembler/asm_error_reporter.h"
#include "assembler/asm_source.h"
#include "assembler/assembly_observer.h"
#include "assembler/families_8086.h"
#include "assembler/families_8087.h"
#include "assembler/label_table.h"
#include "assembler/object_code.h"
#include "assembler/operand_parser.h"
#include "common/run_stop.h"
#include "platform/console.h"

namespace lit::assembler {

class InlineAssembler {
 public:
  static constexpr int inline_input_capacity = AsmSource::inline_input_capacity;
  static constexpr int object_code_capacity = ObjectCode::object_code_capacity;

  explicit InlineAssembler(Console& console);
  InlineAssembler(const InlineAssembler&) = delete;
  InlineAssembler& operator=(const InlineAssembler&) = delete;

  void start_inline_input();
  // False when 4000 characters are already stored; nothing is stored then.
  bool append_inline_input(char ch);
  // Assembles the whole input text. True when it went through cleanly: no
  // statement failed and no jump was left without its label. When the
  // object code outgrows its store it writes "Object Code Overflow!" and
  // stops the run with the object-code exit code.
  bool assemble_inline(bool with_comments);
  uint16_t object_code_length() const;
  // object_code_length() characters; lines separated by CR LF.
  const char* object_code() const;

 private:
  bool end_flag() const { return end_seen_ || source_.text_exhausted(); }
  void assemble_block(bool with_comments, bool& result);
  void assemble_statement();
  void read_label_or_first_prefix();
  bool offer_to_families(std::string_view word);
  void append_comment_note();

  Console& console_;
  AsmSource source_;
  ObjectCode code_;
  AsmErrorReporter errors_;
  LabelTable labels_;
  OperandParser parser_;
  Families8086 families_8086_;
  Families8087 families_8087_;
  bool end_seen_ = false;
  bool new_block_flag_ = false;

  // Only the observed build tells a watcher where each statement begins;
  // EMITTOR's has no watcher, no code for it and the layout it always had.
#ifdef LITPAS_OBSERVED
 public:
  void set_observer(AssemblyObserver* observer) {
    observer_ = observer;
  }

 private:
  void statement_started() {
    if (observer_) observer_->statement_started(source_.statement_start() - 1, code_.length());
  }
  AssemblyObserver* observer_ = nullptr;
#else
  void statement_started() {}
#endif
};

}  // namespace lit::assembler
