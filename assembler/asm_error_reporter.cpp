/*
 * Prints a failed statement with a caret and the clipped message, then appends that message to the
 * object code; start_statement rearms it.
 */
#include "assembler/asm_error_reporter.h"

#include <string>

namespace lit::assembler {

void AsmErrorReporter::report_asm_error(std::string_view message) {
  message = message.substr(0, message_capacity);
  if (statement_failed_) return;
  console_.line_break();
  console_.write(source_.statement_text());
  console_.line_break();
  // After three characters read, three blanks put the caret in the fourth column.
  int blanks = source_.chars_read_in_statement();
  console_.write(std::string(blanks > 0 ? static_cast<std::size_t>(blanks) : 0u, ' '));
  console_.write("^Error");
  if (!message.empty()) {
    console_.write(": ");
    console_.write(message);
  }
  console_.line_break();
  statement_failed_ = true;
  code_.append_object_text("{!Error: ");
  code_.append_object_text(message);
  code_.append_object_text("}");
}

}  // namespace lit::assembler
