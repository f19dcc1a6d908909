/*
 * Turns one 8086 statement at a time into object bytes. The methods that are handed a word look it
 * up in their own word table and return false if it is not there; otherwise the index found picks
 * the row of the matching code table, and the method returns true even after reporting an error.
 * Operands come from p_.parser, bytes go out through p_.code, and errors go to p_.errors. Opcodes
 * are often emitted before the operand width is known and then completed at
 * code.instruction_start, so that position must be the opcode's. DB data is instead read character
 * by character from p_.source.
 */
#include "assembler/families_8086.h"

#include "assembler/opcode_tables.h"
#include "assembler/word_list.h"

namespace lit::assembler {

using namespace asm_tables;

namespace {

// Keeps the low eight bits, so a negative displacement comes out in two's complement: -2 becomes
// FE.
uint8_t byte_of(int value) {
  return static_cast<uint8_t>(value & 0xFF);
}

ValueSize width_size(bool word) {
  return word ? ValueSize::word : ValueSize::byte;
}

}  // namespace

bool Families8086::prefix_family(std::string_view word) {
  int n = 0;
  if (!lookup_word(prefix_words, word, n)) return false;
  // A WAIT prefix keeps standing for the 8087 instruction that follows,
  // also across other prefixes written after it.
  bool wait_before = p_.code.wait_emitted();
  // The wait flag is read before this byte goes out and written back after it, so the state from
  // before the prefix is what counts.
  p_.code.emit_byte(prefix_codes[n]);
  p_.code.set_wait_emitted(wait_before || n == prefix_wait || n == prefix_fwait);
  // The start moves past the prefix because shifts, ret_group and in_out later add width bits to
  // the byte at instruction_start. Left on the prefix, they would alter the prefix instead of the
  // opcode.
  p_.code.instruction_start = p_.code.length();
  // A colon straight after the prefix, as in ES:, belongs to it and is swallowed; it may also be
  // left out.
  if (p_.source.upper() == ':') p_.source.read_char();
  return true;
}

bool Families8086::no_operand_family(std::string_view word) {
  int n = 0;
  if (!lookup_word(no_operand_words, word, n)) return false;
  p_.code.emit_byte(no_operand_codes[n]);
  p_.parser.next_operand_token();
  return true;
}

// Handles the words with a single operand, PUSH and POP among them. A negative word_register_form
// or segment_form in the table means that the word has no such encoding.
bool Families8086::dec_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(dec_group_words, word, n)) return false;
  const DecGroupCodes& op = dec_group_codes[n];
  const bool push_or_pop = n == push_word || n == pop_word;
  OperandParser& parser = p_.parser;
  parser.far_forbidden = true;
  parser.next_operand_token();

  RegisterOperand reg;
  int segment = 0;
  MemoryOperand memory;
  if (parser.parse_register(reg)) {
    // The short form holds the register number in the opcode itself: a base of 50 and register 1
    // give 51.
    if (reg.word && op.word_register_form >= 0) {
      p_.code.emit_byte(byte_of(op.word_register_form + reg.number));
    } else {
      p_.code.emit_byte(byte_of(op.rm_opcode + (reg.word ? 1 : 0)));
      // C0 marks a register operand. The regfield is stored already shifted to bits 3 to 5, so it
      // is simply added: field 8 and register 3 give CB.
      p_.code.emit_byte(byte_of(0xC0 + op.regfield + reg.number));
      if (push_or_pop) p_.errors.report_asm_error("Word Reg Exp");
    }
  } else if (parser.parse_segment_register(segment)) {
    if (op.segment_form >= 0) {
      // The segment register number sits in bits 3 and 4 of the opcode: base 06 and segment 2 give
      // 16.
      p_.code.emit_byte(byte_of(op.segment_form + segment * 8));
    } else {
      p_.errors.report_asm_error("Segm Reg not Permitted");
    }
  } else if (parser.parse_memory_operand(memory)) {
    uint8_t opcode = op.rm_opcode;
    // PUSH and POP move words only, so their memory form needs no size and has no width bit. For
    // the other words nothing but the stated size can tell a byte from a word.
    if (!push_or_pop) {
      parser.require_byte_or_word();
      if (parser.operand_size == OperandSize::word_size) opcode |= 1;
    }
    p_.code.emit_byte(opcode);
    p_.emit_memory_operand(memory, op.regfield);
  } else {
    p_.errors.report_asm_error("Incorrect or No Operand");
  }
  return true;
}

// The sign-extension bit: a byte destination of an arithmetic operation
// with an immediate in -128 to 127 takes opcode 82. Word destinations always
// take the full two-byte immediate.
uint8_t Families8086::sign_extension(int n, bool byte_destination, uint16_t immediate) const {
  // The test relies on the arithmetic words standing together in the word list from adc_word to
  // xor_word; a word put between them would get the bit too. The result 2 is added to the
  // immediate opcode, so 80 becomes 82.
  bool arithmetic = n >= adc_word && n <= xor_word;
  return (arithmetic && byte_destination && fits_signed_byte(immediate)) ? 2 : 0;
}

// The first operand decides which of the three methods below finishes the statement; each of them
// reads the second operand itself.
bool Families8086::mov_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(mov_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.far_forbidden = true;
  parser.next_operand_token();

  RegisterOperand reg;
  int segment = 0;
  MemoryOperand memory;
  if (parser.parse_register(reg)) {
    mov_register_first(n, reg);
  } else if (parser.parse_segment_register(segment)) {
    // Words after xchg_word have no form with memory as the first operand, so for them memory is
    // not even tried and the statement ends in an error.
    mov_segment_first(n, segment);
  } else if (n <= xchg_word && parser.parse_memory_operand(memory)) {
    mov_memory_first(n, memory);
  } else if (parser.kind() == TokenKind::byte_value || parser.kind() == TokenKind::word_value) {
    p_.errors.report_asm_error("Immediate not Permitted");
  } else {
    p_.errors.report_asm_error("");
  }
  return true;
}

// The second operand is tried as register, segment register, immediate and memory, in that order.
// The first operand fixes the width bit w1 for all forms that have one.
void Families8086::mov_register_first(int n, const RegisterOperand& r1) {
  const MovGroupCodes& op = mov_group_codes[n];
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;
  const uint8_t w1 = r1.word ? 1 : 0;
  RegisterOperand r2;
  int segment = 0;
  ImmediateOperand immediate;
  MemoryOperand memory;
  if (parser.parse_register(r2)) {
    if (n == lds_word || n == les_word || n == lea_word) {
      p_.errors.report_asm_error("Register not Permitted");
    } else if (r1.word != r2.word) {
      p_.errors.report_asm_error("Registers Incompatible");
    } else if (n == xchg_word && r1.word && (r1.number == 0 || r2.number == 0)) {
      // One of the two numbers is 0 here, so the sum is the number of the other register: XCHG
      // AX,BX gives 90 + 0 + 3 = 93. The widths were found equal above, so testing r1.word covers
      // both registers, and AL does not get in.
      code.emit_byte(byte_of(0x90 + r1.number + r2.number));
    } else {
      // Without the direction bit the second register goes into the reg field and the first, the
      // destination, into the r/m field: MOV BX,CX is 89, then C0 + 1 * 8 + 3 = CB.
      code.emit_byte(byte_of(op.rm_opcode + w1));
      code.emit_byte(byte_of(0xC0 + r2.number * 8 + r1.number));
    }
  } else if (parser.parse_segment_register(segment)) {
    if (n != mov_word || !r1.word) {
      p_.errors.report_asm_error("Segm Reg not Permitted");
    } else {
      // 8C stores a segment register and exists for words only: MOV BX,DS is 8C, then C0 + 3 * 8 +
      // 3 = DB.
      code.emit_byte(0x8C);
      code.emit_byte(byte_of(0xC0 + segment * 8 + r1.number));
    }
  } else if (parser.parse_immediate(immediate)) {
    if (op.immediate_opcode < 0) {
      p_.errors.report_asm_error("Immediate not Permitted");
      return;
    }
    if (immediate.needs_word && !r1.word) p_.errors.report_asm_error("Data Too Large");
    if (n == mov_word) {
      // MOV has an opcode for each register with the width in bit 3, so no operand byte is needed:
      // MOV CX,5 starts with B0 + 8 + 1 = B9.
      code.emit_byte(byte_of(0xB0 + w1 * 8 + r1.number));
    } else if (r1.number == 0) {
      // Register number 0 is AL or AX, which has a shorter form without an operand byte. It also
      // takes no sign-extension bit, so this test must come before the general form.
      code.emit_byte(byte_of(op.accumulator_opcode + w1));
    } else {
      // ADD BL,5 becomes 80 + 0 + 2 = 82, then C0 + 0 + 3 = C3, then 05. The width bit and the
      // sign-extension bit never meet, as the latter needs a byte destination.
      code.emit_byte(
          byte_of(op.immediate_opcode + w1 + sign_extension(n, !r1.word, immediate.value.number)));
      code.emit_byte(byte_of(0xC0 + op.immediate_field + r1.number));
    }
    code.emit_operand(immediate.value, width_size(r1.word));
  } else if (parser.parse_memory_operand(memory)) {
    // mod 0 with rm 6 is a plain 16-bit address without base or index. For AL and AX the 8086 has
    // the forms A0 and A1, where the address follows the opcode directly.
    if (n == mov_word && r1.number == 0 && memory.mod == 0 && memory.rm == 6) {
      code.emit_byte(byte_of(0xA0 + w1));
      code.emit_operand(memory.displacement, ValueSize::word);
      return;
    }
    int opcode = op.rm_opcode;
    // The words after xchg_word have one fixed opcode, with neither a width nor a direction bit.
    // For the others MOV CL,[SI] gives 88 + 0 + 2 = 8A, and MOV CX,[SI] gives 8B.
    if (n <= xchg_word) {
      opcode += w1;
      // The direction bit makes the register the destination. TEST and XCHG
      // have no direction bit: their operands may stand either way round.
      if (n != test_word && n != xchg_word) opcode += 2;
    }
    code.emit_byte(byte_of(opcode));
    p_.emit_memory_operand(memory, byte_of(r1.number * 8));
  } else {
    p_.errors.report_asm_error("");
  }
}

// Loads a segment register, which only MOV can do. The opcode 8E is the same for a register and a
// memory source, so it goes out before the second operand is read: MOV DS,AX is 8E, then C0 + 3 *
// 8 + 0 = D8.
void Families8086::mov_segment_first(int n, int segment) {
  OperandParser& parser = p_.parser;
  if (n != mov_word) p_.errors.report_asm_error("Segm Reg not Permitted");
  p_.code.emit_byte(0x8E);
  RegisterOperand r2;
  MemoryOperand memory;
  if (parser.parse_register(r2)) {
    if (!r2.word) p_.errors.report_asm_error("Word Reg Exp");
    p_.code.emit_byte(byte_of(0xC0 + segment * 8 + r2.number));
  } else if (parser.parse_memory_operand(memory)) {
    p_.emit_memory_operand(memory, byte_of(segment * 8));
  } else {
    p_.errors.report_asm_error("");
  }
}

// Memory is the destination here, so the direction bit stays clear. With a register as second
// operand the width comes from that register, and the memory operand needs no stated size.
void Families8086::mov_memory_first(int n, const MemoryOperand& memory) {
  const MovGroupCodes& op = mov_group_codes[n];
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;
  RegisterOperand r2;
  int segment = 0;
  ImmediateOperand immediate;
  if (parser.parse_register(r2)) {
    if (r2.word && parser.operand_size == OperandSize::byte_size) {
      p_.errors.report_asm_error("Byte Reg Exp");
    }
    // The counterpart of the A0 and A1 forms: A2 stores AL and A3 stores AX at a plain address.
    if (n == mov_word && r2.number == 0 && memory.mod == 0 && memory.rm == 6) {
      code.emit_byte(byte_of(0xA2 + (r2.word ? 1 : 0)));
      code.emit_operand(memory.displacement, ValueSize::word);
    } else {
      code.emit_byte(byte_of(op.rm_opcode + (r2.word ? 1 : 0)));
      p_.emit_memory_operand(memory, byte_of(r2.number * 8));
    }
  } else if (parser.parse_segment_register(segment)) {
    if (n != mov_word) p_.errors.report_asm_error("Segm Reg not Permitted");
    code.emit_byte(0x8C);
    p_.emit_memory_operand(memory, byte_of(segment * 8));
  } else if (op.immediate_opcode >= 0 && parser.parse_immediate(immediate)) {
    // Neither a memory operand nor a number tells the width, so it has to be stated. It decides
    // the width bit, the sign-extension bit and the length of the immediate: 80 becomes 81 for a
    // word, and 82 for a byte with a small immediate in arithmetic.
    parser.require_byte_or_word();
    const bool byte_destination = parser.operand_size == OperandSize::byte_size;
    const bool word_destination = parser.operand_size == OperandSize::word_size;
    if (immediate.needs_word && byte_destination) p_.errors.report_asm_error("Data Too Large");
    code.emit_byte(byte_of(op.immediate_opcode + (word_destination ? 1 : 0) +
                           sign_extension(n, byte_destination, immediate.value.number)));
    // The operand byte and any displacement must come before the immediate, as the 8086 reads them
    // in that order.
    p_.emit_memory_operand(memory, op.immediate_field);
    code.emit_operand(immediate.value, width_size(word_destination));
  } else {
    p_.errors.report_asm_error("");
  }
}

bool Families8086::conditional_jumps(std::string_view word) {
  int n = 0;
  if (!lookup_word(conditional_jump_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  parser.far_forbidden = true;
  // The opcode has to go out before the distance is worked out, because the calculation below
  // expects the location counter to stand on the displacement byte. With the opcode at 0110 and
  // the label at 0100, the distance is 0100 - 0112 = -18, emitted as EE.
  p_.code.emit_byte(conditional_jump_codes[n]);
  parser.next_operand_token();
  if (parser.kind() != TokenKind::word_token) {
    p_.errors.report_asm_error("Label Exp");
    return true;
  }
  uint16_t location = 0;
  if (p_.labels.find_label(parser.symbol_name, location)) {
    // Measured from the end of the two-byte instruction.
    int distance = static_cast<int>(location) - (p_.code.location_counter() + 1);
    if (distance >= -128 && distance <= 127) {
      p_.code.emit_byte(byte_of(distance));
    } else {
      p_.errors.report_asm_error("Too Far");
    }
  } else {
    // A label not found yet is handed over with the size of its displacement, since its distance
    // cannot be known here.
    p_.labels.add_pending_jump(parser.symbol_name, JumpSize::byte);
  }
  parser.next_operand_token();
  return true;
}

bool Families8086::call_jmp(std::string_view word) {
  int n = 0;
  if (!lookup_word(call_jmp_words, word, n)) return false;
  // lookup_word stores its index into a variable of these values, so their order must match that
  // of distance_words. no_distance stands for a statement without such a word.
  enum Distance { far_distance, near_distance, short_distance, no_distance };
  const CallJmpCodes& op = call_jmp_codes[n];
  const bool is_call = n == 0;
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;

  parser.next_operand_token();
  // The size as it stands after the first token. Further down, a double word selects the far
  // indirect form, and any size at all is refused with an immediate displacement.
  const OperandSize size_before = parser.operand_size;
  int distance = no_distance;
  if (parser.kind() == TokenKind::distance_word) {
    lookup_word(distance_words, parser.symbol_name, distance);
    parser.next_operand_token();
  }
  // Taken before any byte of the instruction is emitted, so a short jump ends at this location + 2
  // and a near one at + 3.
  const uint16_t start_location = code.location_counter();

  RegisterOperand reg;
  ImmediateOperand immediate;
  MemoryOperand memory;
  if (parser.kind() == TokenKind::far_address) {
    code.emit_byte(op.far_direct);
    // A far address is stored offset first, then segment.
    code.emit_word(parser.token_value);
    code.emit_word(parser.far_segment);
  } else if (parser.parse_register(reg)) {
    if (!reg.word) p_.errors.report_asm_error("Word Reg Exp");
    if (distance == far_distance) p_.errors.report_asm_error("FAR not Permitted");
    code.emit_byte(0xFF);
    code.emit_byte(byte_of(0xC0 + op.near_indirect_field + reg.number));
  } else if (parser.kind() == TokenKind::word_token) {
    if (distance == far_distance) p_.errors.report_asm_error("Far not Permitted with Label");
    uint16_t location = 0;
    if (p_.labels.find_label(parser.symbol_name, location)) {
      // d is measured from the end of the two-byte form. A known label within reach gets the short
      // jump by itself unless NEAR is written; CALL has no short form. The near form is one byte
      // longer, hence d - 1: from 0200 to 0100, d is -258 and the word emitted is -259, or FEFD.
      int d = static_cast<int>(location) - (start_location + 2);
      if (!is_call && d >= -128 && d <= 127 && distance != near_distance) {
        code.emit_byte(byte_of(op.relative_short));
        code.emit_byte(byte_of(d));
      } else {
        code.emit_byte(op.relative_near);
        code.emit_word(static_cast<uint16_t>(d - 1));
      }
    } else if (!is_call && distance == short_distance) {
      code.emit_byte(byte_of(op.relative_short));
      p_.labels.add_pending_jump(parser.symbol_name, JumpSize::byte);
    } else {
      code.emit_byte(op.relative_near);
      p_.labels.add_pending_jump(parser.symbol_name, JumpSize::word);
    }
  } else if (parser.parse_immediate(immediate)) {
    // The value is the displacement itself.
    if (!is_call && distance == short_distance) {
      if (immediate.needs_word) p_.errors.report_asm_error("Must be byte size");
      code.emit_byte(byte_of(op.relative_short));
      code.emit_operand(immediate.value, ValueSize::byte);
    } else {
      if ((distance != no_distance && distance != near_distance) ||
          size_before != OperandSize::none) {
        p_.errors.report_asm_error("Only NEAR permitted");
      }
      if (!immediate.needs_word) p_.errors.report_asm_error("Must be word size");
      code.emit_byte(op.relative_near);
      code.emit_operand(immediate.value, ValueSize::word);
    }
  } else if (parser.parse_memory_operand(memory)) {
    // An indirect jump or call is far if FAR is written or the operand is a double word, which has
    // room for offset and segment; otherwise it is near.
    const bool far = distance == far_distance || size_before == OperandSize::dword_size;
    code.emit_byte(0xFF);
    p_.emit_memory_operand(memory, far ? op.far_indirect_field : op.near_indirect_field);
  } else {
    p_.errors.report_asm_error("");
  }
  parser.next_operand_token();
  return true;
}

bool Families8086::shifts(std::string_view word) {
  int n = 0;
  if (!lookup_word(shift_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;
  parser.far_forbidden = true;
  parser.next_operand_token();
  code.emit_byte(0xD0);  // the width and count bits are added below

  int width = 0;
  RegisterOperand reg;
  MemoryOperand memory;
  if (parser.parse_register(reg)) {
    code.emit_byte(byte_of(0xC0 + shift_fields[n] + reg.number));
    width = reg.word ? 1 : 0;
  } else if (parser.parse_memory_operand(memory)) {
    parser.require_byte_or_word();
    width = parser.operand_size == OperandSize::word_size ? 1 : 0;
    p_.emit_memory_operand(memory, shift_fields[n]);
  } else {
    p_.errors.report_asm_error("Reg or Mem Exp");
  }
  if (parser.kind() == TokenKind::comma) parser.next_operand_token();
  int count_bit = 0;
  if (parser.token_is_word("CL")) {
    // Bit 1 of the opcode selects CL as the count. The only other count is a literal 1; a symbolic
    // value is refused whatever its number.
    count_bit = 2;
  } else if (!(parser.kind() == TokenKind::byte_value && !parser.symbolic &&
               parser.token_value == 1)) {
    p_.errors.report_asm_error("CL or 1 Exp");
  }
  parser.next_operand_token();
  // Only now are width and count both known: SHL BX,CL has emitted D0 E3, and adding 1 + 2 turns
  // the D0 into D3.
  code.add_to_emitted_byte(code.instruction_start, byte_of(width + count_bit));
  return true;
}

// Gathers words whose operands follow no common pattern. The token after the word is read once
// here, and each case starts from it.
bool Families8086::ret_group(std::string_view word) {
  int n = 0;
  if (!lookup_word(ret_group_words, word, n)) return false;
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;
  parser.next_operand_token();
  const bool value_token =
      parser.kind() == TokenKind::byte_value || parser.kind() == TokenKind::word_value;
  switch (n) {
    case ret_word:
    case retf_word:
      if (value_token) {
        code.emit_byte(n == ret_word ? 0xC2 : 0xCA);
        code.emit_operand(parser.token_as_value(), ValueSize::word);
        parser.next_operand_token();
      } else {
        code.emit_byte(n == ret_word ? 0xC3 : 0xCB);
      }
      break;
    case aam_word:
      code.emit_byte(0xD4);
      // The second byte of AAM and AAD is the number base, ten.
      code.emit_byte(0x0A);
      break;
    case aad_word:
      code.emit_byte(0xD5);
      code.emit_byte(0x0A);
      break;
    case in_word:
    case out_word:
      in_out(n);
      break;
    case int_word:
      if (parser.kind() == TokenKind::byte_value) {
        // INT 3 has a one-byte form of its own. A symbolic value takes the general two-byte form,
        // even if its number is 3.
        if (!parser.symbolic && parser.token_value == 3) {
          code.emit_byte(0xCC);
        } else {
          code.emit_byte(0xCD);
          code.emit_operand(parser.token_as_value(), ValueSize::byte);
        }
        parser.next_operand_token();
      } else {
        p_.errors.report_asm_error("");
      }
      break;
    default: {               // MUL, IMUL, DIV, IDIV
      code.emit_byte(0xF6);  // the width bit is added below
      // The index counts from mul_word, so the four words must stand together in the word list in
      // the order of multiply_fields.
      const uint8_t field = multiply_fields[n - mul_word];
      int width = 0;
      RegisterOperand reg;
      MemoryOperand memory;
      if (parser.parse_register(reg)) {
        code.emit_byte(byte_of(0xC0 + field + reg.number));
        width = reg.word ? 1 : 0;
      } else if (parser.parse_memory_operand(memory)) {
        parser.require_byte_or_word();
        width = parser.operand_size == OperandSize::word_size ? 1 : 0;
        p_.emit_memory_operand(memory, field);
      } else {
        p_.errors.report_asm_error("Reg or Mem Exp");
      }
      // The operand settles the width after the opcode is out: MUL CL stays F6 E1, while MUL CX
      // becomes F7 E1.
      code.add_to_emitted_byte(code.instruction_start, byte_of(width));
      break;
    }
  }
  return true;
}

// IN and OUT take the same two operands in opposite order, so each operand has its own reader,
// called in the order that the statement needs. A reader that fails reports the error and leaves
// the token unread.
void Families8086::in_out(int n) {
  OperandParser& parser = p_.parser;
  ObjectCode& code = p_.code;
  auto read_accumulator = [&](int& width) {
    if (parser.token_is_word("AX")) {
      width = 1;
    } else if (parser.token_is_word("AL")) {
      width = 0;
    } else {
      p_.errors.report_asm_error("AX or AL Exp");
      return false;
    }
    parser.next_operand_token();
    return true;
  };
  auto read_port = [&](uint8_t dx_opcode, uint8_t port_opcode) {
    if (parser.token_is_word("DX")) {
      code.emit_byte(dx_opcode);
      parser.next_operand_token();
    } else if (parser.kind() == TokenKind::byte_value) {
      code.emit_byte(port_opcode);
      code.emit_operand(parser.token_as_value(), ValueSize::byte);
      parser.next_operand_token();
    } else {
      p_.errors.report_asm_error("DX or Port Exp");
      return false;
    }
    return true;
  };

  int width = 0;
  if (n == in_word) {
    // Steps over the token that was not AX or AL, so that the port after it can still be read.
    if (!read_accumulator(width)) parser.next_operand_token();
    if (parser.kind() == TokenKind::comma) parser.next_operand_token();
    // For IN the width is known before the opcode goes out: IN AX,DX is EC + 1 = ED.
    read_port(byte_of(0xEC + width), byte_of(0xE4 + width));
  } else {
    const bool opcode_emitted = read_port(0xEE, 0xE6);
    if (parser.kind() == TokenKind::comma) parser.next_operand_token();
    // Without an opcode there is nothing to put the width into.
    if (read_accumulator(width) && opcode_emitted) {
      // For OUT the port comes first, so the width is added afterwards: OUT DX,AX turns EE into
      // EF.
      code.add_to_emitted_byte(code.instruction_start, byte_of(width));
    }
  }
}

// Emits a quoted string as bytes. A false result means that nothing was emitted and the source
// stands where it did, so that assemble_db can read the item as an expression.
bool Families8086::db_string() {
  AsmSource& source = p_.source;
  const unsigned char quote = source.upper();
  if (quote != '\'' && quote != '"') return false;
  const AsmSource::State start = source.save();
  source.read_char();
  // The characters are collected first and not emitted at once, because the sign after the closing
  // quote may still show that this is no string.
  std::string text;
  // Only the opening kind of quote ends the string, so the other kind may stand inside it. The end
  // mark ends it as well, which keeps an unclosed string from running on.
  while (source.upper() != quote && !source.at_end_mark()) {
    if (text.size() < ObjectCode::text_piece_capacity)
      text.push_back(static_cast<char>(source.raw()));
    source.read_char();
  }
  if (source.upper() == quote) source.read_char();
  // 'A'+1 is an expression whose first term is a character constant.
  const unsigned char next = source.upper();
  // The operator must follow the quote directly, as blanks are not skipped before this test.
  if (next == '+' || next == '-' || next == '*') {
    source.restore(start);
    return false;
  }
  for (char ch : text) p_.code.emit_byte(static_cast<uint8_t>(ch));
  return true;
}

void Families8086::assemble_db() {
  AsmSource& source = p_.source;
  // At least one item is required, since the body runs before the end is tested. Blanks and commas
  // both separate items, and a run of them counts as one separator. The loop stops at the end
  // mark, at a semicolon or after the first error.
  do {
    source.skip_blanks();
    if (!db_string()) {
      uint16_t value = 0;
      if (p_.parser.parse_sum(value)) {
        if (fits_byte(value)) {
          p_.code.emit_byte(byte_of(value));
        } else {
          p_.errors.report_asm_error("Data Too Large");
        }
      } else {
        p_.errors.report_asm_error("");
      }
    }
    while (source.is_blank() || source.upper() == ',') source.read_char();
  } while (!source.at_end_mark() && source.upper() != ';' && !p_.errors.statement_failed());
  // The loop read the source past the parser, whose token is therefore out of date; this brings it
  // up to what follows the data.
  p_.parser.next_operand_token();
}

}  // namespace lit::assembler
