#include "extractor/assembler_bridge.h"

#include "common/char_table.h"

namespace lit::extractor {

// Lines reach the assembler joined without any separator; its statements
// are told apart by their own "/" and ";".
void AssemblerBridge::take_line(const uint8_t* chars, int length) {
  for (int i = 0; i < length; ++i) {
    if (!assembler_.append_inline_input(static_cast<char>(char_table[chars[i]])))
      reporter_.report_overflow("inline input");
  }
}

void AssemblerBridge::start_assembling() {
  if (assembling_) {
    reporter_.report_error("! Already assembling");
    return;
  }
  assembler_.start_inline_input();
  line_.write_whole_line();
  line_.divert_to(this);
  assembling_ = true;
}

void AssemblerBridge::end_assembling() {
  if (!assembling_) {
    reporter_.report_error("! Not in assembler mode");
    return;
  }
  folder_.emit_item(item_fraction, 0);
  line_.write_whole_line();
  line_.divert_to(nullptr);
  assembling_ = false;
  if (!assembler_.assemble_inline(options_.comments_in_inlines)) reporter_.mark_warning();
  copy_object_code();
}

// Object code goes into the file line by line as the assembler broke it.
void AssemblerBridge::copy_object_code() {
  const char* code = assembler_.object_code();
  int length = assembler_.object_code_length();
  for (int i = 0; i < length; ++i) {
    uint8_t ch = static_cast<uint8_t>(code[i]);
    if (ch == 13) {
      line_.write_whole_line();
    } else if (ch != 10) {
      object_char_copied(i);
      if (line_.pas_len() >= object_line_limit) cut_object_line();
      line_.append(ch);
    }
  }
}

// A line too long for the line buffer is cut after its last "/", so that no
// value is split, or where it stands when it has none.
void AssemblerBridge::cut_object_line() {
  int cut = line_.pas_len();
  while (cut > 0 && line_.at(cut - 1) != '/') --cut;
  if (cut == 0) cut = line_.pas_len();
  line_.write_front(cut);
}

}  // namespace lit::extractor
