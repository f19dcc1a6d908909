#pragma once
// The operands of a statement: a token scanner over the character stream
// (numbers, character constants, symbols, words, punctuation), the size
// words BYTE ... TBYTE with an optional PTR, and parsers for whole operands.
// Every parser reads one token ahead; one that does not recognise its
// operand puts the scan back where it started, so the next can try it.
#include <cstdint>
#include <string>

#include "assembler/asm_error_reporter.h"
#include "assembler/asm_source.h"
#include "assembler/object_code.h"

namespace lit::assembler {

enum class TokenKind {
  far_address,
  byte_value,
  word_value,
  other_char,
  end_of_statement,
  word_token,
  distance_word,
  open_bracket,
  close_bracket,
  plus_sign,
  comma,
  stack_top
};

// In the order of the size-word list; none when no size word was written.
enum class OperandSize { byte_size, word_size, dword_size, qword_size, tbyte_size, none };

struct RegisterOperand {
  uint8_t number = 0;  // 0 to 7
  bool word = false;   // width: word, else byte
};

struct MemoryOperand {
  uint8_t modrm_base = 0;  // mod * 64 + r/m; the family adds the reg field
  uint8_t mod = 0;
  uint8_t rm = 0;
  ValueSize displacement_size = ValueSize::none;
  AsmValue displacement;
};

struct ImmediateOperand {
  AsmValue value;
  bool needs_word = false;
};

struct StackOperand {
  uint8_t index = 0;
  bool dest_is_st = false;  // the statement named ST first
};

// A 16-bit value lies in 0 to 255 or in -128 to -1.
inline bool fits_byte(uint16_t value) {
  return value <= 255 || value >= 65408;
}
// A 16-bit value lies in -128 to 127.
inline bool fits_signed_byte(uint16_t value) {
  return value <= 127 || value >= 65408;
}

class OperandParser {
 public:
  OperandParser(AsmSource& source, AsmErrorReporter& errors) : source_(source), errors_(errors) {}

  // Token kind, far_forbidden and operand_size start afresh for a statement.
  void start_statement();

  void scan_asm_token();
  void next_operand_token();

  bool parse_sum(uint16_t& value);
  bool parse_register(RegisterOperand& result);
  bool parse_segment_register(int& number);
  bool parse_memory_operand(MemoryOperand& result);
  bool parse_immediate(ImmediateOperand& result);
  bool parse_stack_operands(StackOperand& result);

  // Reports "BYTE or WORD Req'd" unless the size is BYTE or WORD.
  void require_byte_or_word();

  TokenKind kind() const { return kind_; }
  void set_kind(TokenKind kind) { kind_ = kind; }
  // The current token is the word `word`.
  bool token_is_word(std::string_view word) const;
  // The current value token as an operand value.
  AsmValue token_as_value() const;

  uint16_t token_value = 0;
  uint16_t far_segment = 0;
  bool symbolic = false;
  std::string symbol_name;
  OperandSize operand_size = OperandSize::none;
  bool far_forbidden = false;

 private:
  struct State {
    AsmSource::State source;
    TokenKind kind;
  };

  bool parse_value(uint16_t& value);
  bool parse_far_address(uint16_t& segment, uint16_t& offset);
  bool parse_symbol_text();
  bool parse_stack_index(uint8_t& index, bool& bad);
  void rescan_from(const State& state);

  AsmSource& source_;
  AsmErrorReporter& errors_;
  TokenKind kind_ = TokenKind::other_char;
  State asm_token_start_{};
  uint8_t last_rm_ = 0;
};

}  // namespace lit::assembler
