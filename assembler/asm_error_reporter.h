#pragma once
// Statement errors: the first error of a statement is shown on the console
// with the statement and a caret, and left as a note in the object code; the
// statement goes on and any later error of it is silent.
#include <string_view>

#include "assembler/asm_source.h"
#include "assembler/object_code.h"
#include "platform/console.h"

namespace lit::assembler {

class AsmErrorReporter {
 public:
  static constexpr std::size_t message_capacity = 127;

  AsmErrorReporter(Console& console, const AsmSource& source, ObjectCode& code)
      : console_(console), source_(source), code_(code) {}

  void start_statement() { statement_failed_ = false; }
  bool statement_failed() const { return statement_failed_; }

  // A plain syntax error is reported with the empty message.
  void report_asm_error(std::string_view message);

 private:
  Console& console_;
  const AsmSource& source_;
  ObjectCode& code_;
  bool statement_failed_ = false;
};

}  // namespace lit::assembler
