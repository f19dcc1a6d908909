#pragma once
// Token codes of the extractor: printable characters stand for themselves.
#include <cstdint>

namespace lit::extractor {

enum TokenCode : uint8_t {
  // A byte of 128 or more kept by the eight-bit option inside a string or a
  // verbatim string; the expander leaves it in output_value.
  x_eight_bit = 1,
  x_verbatim = 2,
  x_force_line = 3,
  x_comment_open = 9,
  x_comment_close = 10,
  x_octal = 12,
  x_hex = 13,
  x_asm_begin = 14,
  x_asm_end = 15,
  x_assign = 24,
  x_unequal = 26,
  x_at_most = 28,
  x_at_least = 29,
  x_double_equals = 30,
  x_range = 32,
  x_check_sum = 125,
  x_join = 127,
  x_number = 128,
  x_section_mark = 129,
  x_identifier = 130,
  x_control_text = 131,
  x_format = 132,
  x_definition = 133,
  x_program = 134,
  x_section_name = 135,
  x_new_section = 136,
};

}  // namespace lit::extractor
