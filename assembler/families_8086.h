#pragma once
// The 8086 instruction families, the prefixes and the data directive DB.
// Each family is given the statement's first word and returns false, having
// done nothing, when the word is not one of its mnemonics; otherwise it
// assembles the operands and leaves the token after them current.
#include <string_view>

#include "assembler/assembler_parts.h"

namespace lit::assembler {

class Families8086 {
 public:
  explicit Families8086(AssemblerParts parts) : p_(parts) {}

  bool prefix_family(std::string_view word);
  bool no_operand_family(std::string_view word);
  bool dec_group(std::string_view word);
  bool mov_group(std::string_view word);
  bool conditional_jumps(std::string_view word);
  bool call_jmp(std::string_view word);
  bool shifts(std::string_view word);
  bool ret_group(std::string_view word);
  void assemble_db();

 private:
  void mov_register_first(int n, const RegisterOperand& r1);
  void mov_segment_first(int n, int segment);
  void mov_memory_first(int n, const MemoryOperand& memory);
  void in_out(int n);
  bool db_string();
  uint8_t sign_extension(int n, bool byte_destination, uint16_t immediate) const;

  AssemblerParts p_;
};

}  // namespace lit::assembler
