/*
 * Turns 8087 statements into object code. Each group method looks the word up in its table, uses
 * the index found to compute or fetch the opcode, has the parser read the operand and writes the
 * bytes through emit_code or emit_memory_code. Once the word matches, the result is true even
 * after an error, so true means the statement was claimed, not that it was correct. The point at
 * which a method writes the WAIT decides whether a 9B stands in the object code ahead of an error
 * note.
 */
#include "assembler/families_8087.h"

#include "assembler/opcode_tables.h"
#include "assembler/word_list.h"

namespace lit::assembler {

using namespace asm_tables;

// The addend must fit in the low byte without a carry, or it would alter the escape opcode: 0xD9C0
// + 1 gives D9 C1.
void Families8087::emit_code(uint16_t code, int addend) {
  p_.code.emit_word_high_first(static_cast<uint16_t>(code + addend));
}

// modrm_base brings the mode and r/m bits, while the code already holds the middle field. FDIV
// DWORD PTR [BX+4] is 0xD830 + 0x47, so D8 77, and then the displacement 04.
void Families8087::emit_memory_code(uint16_t code, const MemoryOperand& memory) {
  emit_code(code, memory.modrm_base);
  p_.code.emit_operand(memory.displacement, memory.displacement_size);
}

bool Families8087::fadd_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fadd_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.far_forbidden = true;
  parser.next_operand_token();
  // Written before the operand is parsed, so a wrong operand still leaves a 9B.
  p_.code.emit_wait();
  MemoryOperand memory;
  StackOperand stack;
  if (parser.parse_memory_operand(memory)) {
    if (parser.operand_size == OperandSize::dword_size) {
      emit_memory_code(0xD800 + n * 8, memory);
    } else if (parser.operand_size == OperandSize::qword_size) {
      emit_memory_code(0xDC00 + n * 8, memory);
    } else {
      p_.errors.report_asm_error("DWORD or QWORD Req'd");
    }
  } else if (parser.parse_stack_operands(stack)) {
    // The compares have no ST(i) destination, so FCOM ST(1) takes the D8 form just like FCOM
    // ST,ST(1).
    const bool to_st = stack.dest_is_st || n == fadd_group_fcom || n == fadd_group_fcomp;
    int second = 0xC0 + n * 8 + stack.index;
    // With the result in ST(i) the subtract and divide pairs swap their
    // codes, as in FSUBP and FDIVP.
    if (!to_st && n >= fadd_group_fsub) second ^= 8;
    p_.code.emit_byte(to_st ? 0xD8 : 0xDC);
    // FSUB ST(1),ST has n = 4: 0xC0 + 32 + 1 is E1, and the flipped bit makes it E9.
    p_.code.emit_byte(static_cast<uint8_t>(second));
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

bool Families8087::fiadd_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fiadd_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.far_forbidden = true;
  parser.next_operand_token();
  MemoryOperand memory;
  if (parser.parse_memory_operand(memory)) {
    // Unlike in fadd_group, the WAIT waits for a memory operand, so FIADD AX writes no byte.
    p_.code.emit_wait();
    if (parser.operand_size == OperandSize::dword_size) {
      emit_memory_code(0xDA00 + n * 8, memory);
    } else if (parser.operand_size == OperandSize::word_size) {
      emit_memory_code(0xDE00 + n * 8, memory);
    } else {
      p_.errors.report_asm_error("WORD or DWORD Req'd");
    }
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

bool Families8087::fld_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fld_group_words, word, n)) return false;
  const FldGroupCodes& op = fld_group_codes[n];
  OperandParser& parser = p_.parser;
  parser.next_operand_token();
  p_.code.emit_wait();
  MemoryOperand memory;
  StackOperand stack;
  if (parser.parse_memory_operand(memory)) {
    switch (parser.operand_size) {
      case OperandSize::dword_size:
        emit_memory_code(op.dword_memory, memory);
        break;
      case OperandSize::qword_size:
        emit_memory_code(op.qword_memory, memory);
        break;
      case OperandSize::tbyte_size:
        // A zero in the table marks a form the instruction lacks, as with FST TBYTE PTR.
        if (op.tbyte_memory == 0) {
          p_.errors.report_asm_error("TBYTE not Permitted");
        } else {
          emit_memory_code(op.tbyte_memory, memory);
        }
        break;
      default:
        p_.errors.report_asm_error("DWORD, QWORD, or TBYTE Req'd");
        break;
    }
  } else if (parser.parse_stack_operands(stack)) {
    // A size word written with a stack register changes nothing.
    emit_code(op.stack_register, stack.index);
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

bool Families8087::fldenv_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fldenv_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.next_operand_token();
  // The table keeps the no-wait words last, so one comparison with the index tells them apart. The
  // operand size is not checked: FSTSW QWORD PTR [BX] encodes like FSTSW [BX].
  if (n < fldenv_group_first_no_wait) p_.code.emit_wait();
  MemoryOperand memory;
  if (parser.parse_memory_operand(memory)) {
    emit_memory_code(fldenv_group_codes[n], memory);
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

bool Families8087::fild_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fild_group_words, word, n)) return false;
  const FildGroupCodes& op = fild_group_codes[n];
  OperandParser& parser = p_.parser;
  parser.next_operand_token();
  MemoryOperand memory;
  if (parser.parse_memory_operand(memory)) {
    uint16_t code = 0;
    switch (parser.operand_size) {
      case OperandSize::word_size:
        code = op.word_memory;
        break;
      case OperandSize::dword_size:
        code = op.dword_memory;
        break;
      case OperandSize::qword_size:
        code = op.qword_memory;
        break;
      default:
        p_.errors.report_asm_error("WORD, DWORD, or QWORD Req'd");
        // Leaves before the WAIT, so a wrong size writes no byte, while the QWORD refusal below
        // comes after it.
        return true;
    }
    p_.code.emit_wait();
    if (code == 0) {
      p_.errors.report_asm_error("QWORD not Permitted");
    } else {
      emit_memory_code(code, memory);
    }
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

bool Families8087::faddp_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(faddp_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.next_operand_token();
  StackOperand stack;
  uint8_t index = 0;
  if (parser.parse_stack_operands(stack)) {
    // Only the index counts, not the direction: FADDP ST,ST(2) and FADDP ST(2),ST both give DE C2.
    index = stack.index;
  } else if (parser.kind() == TokenKind::end_of_statement) {
    index = 1;  // FADDP alone is FADDP ST(1),ST
  } else {
    // The code is still written after this error, with index 0, so FFREE AX ends in 9B DD C0.
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  p_.code.emit_wait();
  emit_code(faddp_group_codes[n], index);
  return true;
}

bool Families8087::no_operand_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(fpu_no_operand_words, word, n)) return false;
  // Moves past the mnemonic, so that the caller can see whether anything follows it.
  p_.parser.next_operand_token();
  if (n < fpu_no_operand_first_no_wait) p_.code.emit_wait();
  emit_code(fpu_no_operand_codes[n], 0);
  return true;
}

}  // namespace lit::assembler
