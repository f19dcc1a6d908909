#pragma once
// The 8087 instruction families. Each is given the statement's first word
// and returns false, having done nothing, when the word is not one of its
// mnemonics. Every instruction but the no-wait forms is preceded by a WAIT
// byte, unless the bytes just emitted are an explicit WAIT prefix.
#include <string_view>

#include "assembler/assembler_parts.h"

namespace lit::assembler {

class Families8087 {
 public:
  explicit Families8087(AssemblerParts parts) : p_(parts) {}

  bool fadd_group(std::string_view word);
  bool no_operand_group(std::string_view word);
  bool fiadd_group(std::string_view word);
  bool fld_group(std::string_view word);
  bool fldenv_group(std::string_view word);
  bool fild_group(std::string_view word);
  bool faddp_group(std::string_view word);

 private:
  // Escape opcode and second byte, the second with `addend` added.
  void emit_code(uint16_t code, int addend);
  void emit_memory_code(uint16_t code, const MemoryOperand& memory);

  AssemblerParts p_;
};

}  // namespace lit::assembler
