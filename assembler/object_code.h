#pragma once
// The object-code text: the operand list of an inline machine-code
// statement. Bytes are written "$XX" and each value is followed by "/";
// symbolic operands are written "<NAME" (byte) or ">NAME" (word). Jump
// placeholders and opcode bits are patched in the text itself, so the whole
// block is assembled in one pass.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace lit::assembler {

enum class ValueSize { none, byte, word };

// A displacement or immediate: a number, or a symbol plus a number.
struct AsmValue {
  uint16_t number = 0;
  bool symbolic = false;
  std::string symbol;
};

class ObjectCode {
 public:
  static constexpr int object_code_capacity = 4000;
  static constexpr std::size_t text_piece_capacity = 127;

  explicit ObjectCode(Console& console) : console_(console) {}

  // Empties the text before a run.
  void start_run();

  // Stops the program (exit code 1) when the text is full.
  void append_object_char(char ch);
  // Appends at most the first 127 characters of `text`.
  void append_object_text(std::string_view text);
  // Carriage return and line feed; a new output line starts.
  void line_end();

  void emit_byte(uint8_t value);
  void emit_word(uint16_t value);
  void emit_word_high_first(uint16_t value);
  void emit_wait();
  void emit_operand(const AsmValue& value, ValueSize size);
  // Adds `addend` to the byte written at or after `position`.
  void add_to_emitted_byte(uint16_t position, uint8_t addend);
  // The "/" after the last value becomes a blank at the end of a block.
  void blank_last_separator();

  uint16_t length() const { return length_; }
  const char* text() const { return text_.data(); }
  std::string_view view() const { return std::string_view(text_.data(), length_); }
  uint16_t chars_on_line() const { return chars_on_line_; }

  uint16_t location_counter() const { return location_counter_; }
  void set_location_counter(uint16_t value) { location_counter_ = value; }
  bool wait_emitted() const { return wait_emitted_; }
  void set_wait_emitted(bool value) { wait_emitted_ = value; }

  // Where the current instruction begins, after any prefixes.
  uint16_t instruction_start = 0;

 private:
  void append_hex_byte(uint8_t value);
  void end_value(uint16_t size_in_bytes);

  Console& console_;
  std::array<char, object_code_capacity> text_{};
  uint16_t length_ = 0;
  uint16_t chars_on_line_ = 0;
  uint16_t location_counter_ = 0;
  uint16_t last_separator_ = 0;
  bool value_emitted_ = false;
  bool wait_emitted_ = false;
};

}  // namespace lit::assembler
