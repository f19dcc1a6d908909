/*
 * Builds the object code as text in a store of fixed size and keeps the location counter beside
 * it. Values, notes and line ends pass through append_object_char, the one place that checks for
 * room, and a value is closed by end_value. Written bytes can still be changed in place, which is
 * how forward jumps get their distance.
 */
#include "assembler/object_code.h"

#include "common/char_classes.h"
#include "common/run_stop.h"
#include "platform/exit_codes.h"

namespace lit::assembler {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Expects a decimal digit or an upper-case letter A to F, the form append_hex_byte writes.
int hex_value(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

}  // namespace

void ObjectCode::start_run() {
  length_ = 0;
  chars_on_line_ = 0;
  location_counter_ = 0;
  last_separator_ = 0;
  value_emitted_ = false;
  wait_emitted_ = false;
  instruction_start = 0;
}

void ObjectCode::append_object_char(char ch) {
  // Checked before storing, so after the throw the text and its length are still valid.
  if (length_ >= object_code_capacity) {
    console_.write("Object Code Overflow!");
    console_.line_break();
    throw RunStop{exit_object_code_overflow};
  }
  text_[length_++] = ch;
  ++chars_on_line_;
}

void ObjectCode::append_object_text(std::string_view text) {
  for (char ch : text.substr(0, text_piece_capacity)) append_object_char(ch);
}

void ObjectCode::line_end() {
  append_object_char('\r');
  append_object_char('\n');
  // Comes last, because the CR and LF were counted as well.
  chars_on_line_ = 0;
}

void ObjectCode::append_hex_byte(uint8_t value) {
  append_object_char(hex_digits[value >> 4]);
  append_object_char(hex_digits[value & 15]);
}

void ObjectCode::end_value(uint16_t size_in_bytes) {
  location_counter_ = static_cast<uint16_t>(location_counter_ + size_in_bytes);
  // Noted before the "/" is appended, while length_ is still its position.
  last_separator_ = length_;
  value_emitted_ = true;
  append_object_char('/');
  // Applies to emit_wait's own byte too, so two calls in a row write two WAITs.
  wait_emitted_ = false;
}

void ObjectCode::emit_byte(uint8_t value) {
  append_object_char('$');
  append_hex_byte(value);
  end_value(1);
}

void ObjectCode::emit_word(uint16_t value) {
  emit_byte(static_cast<uint8_t>(value & 0xFF));
  emit_byte(static_cast<uint8_t>(value >> 8));
}

void ObjectCode::emit_word_high_first(uint16_t value) {
  emit_byte(static_cast<uint8_t>(value >> 8));
  emit_byte(static_cast<uint8_t>(value & 0xFF));
}

void ObjectCode::emit_wait() {
  if (!wait_emitted_) emit_byte(0x9B);
}

void ObjectCode::emit_operand(const AsmValue& value, ValueSize size) {
  if (size == ValueSize::none) return;
  if (!value.symbolic) {
    if (size == ValueSize::byte) {
      emit_byte(static_cast<uint8_t>(value.number & 0xFF));
    } else {
      emit_word(value.number);
    }
    return;
  }
  append_object_char(size == ValueSize::byte ? '<' : '>');
  append_object_text(value.symbol);
  if (value.number != 0) {
    append_object_text("+$");
    append_hex_byte(static_cast<uint8_t>(value.number >> 8));
    append_hex_byte(static_cast<uint8_t>(value.number & 0xFF));
  }
  end_value(size == ValueSize::byte ? 1 : 2);
}

void ObjectCode::add_to_emitted_byte(uint16_t position, uint8_t addend) {
  // Starting at the "$" of a value, the search stops at its first digit.
  uint16_t p = position;
  while (p < length_ && !is_hex_digit(text_[p])) ++p;
  // Only the digits of a byte written by emit_byte are patched: a hex-digit
  // letter inside an error note must never be taken for one.
  if (p == 0 || p + 1 >= length_ || text_[p - 1] != '$' || !is_hex_digit(text_[p + 1])) return;
  int value = hex_value(text_[p]) * 16 + hex_value(text_[p + 1]);
  // The sum wraps: $F0 plus 0x20 becomes $10.
  uint8_t sum = static_cast<uint8_t>((value + addend) & 0xFF);
  text_[p] = hex_digits[sum >> 4];
  text_[p + 1] = hex_digits[sum & 15];
}

void ObjectCode::blank_last_separator() {
  // Without value_emitted_, a text holding just a note would lose its first character, as
  // last_separator_ starts at 0.
  if (value_emitted_ && last_separator_ < length_) text_[last_separator_] = ' ';
}

}  // namespace lit::assembler
