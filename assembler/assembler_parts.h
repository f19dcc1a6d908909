#pragma once
// The pieces an instruction family works with, handed to it as one bundle.
#include <cstdint>

#include "assembler/asm_error_reporter.h"
#include "assembler/asm_source.h"
#include "assembler/label_table.h"
#include "assembler/object_code.h"
#include "assembler/operand_parser.h"

namespace lit::assembler {

struct AssemblerParts {
  AsmSource& source;
  ObjectCode& code;
  AsmErrorReporter& errors;
  LabelTable& labels;
  OperandParser& parser;

  // The ModR/M byte of a memory operand with `reg_field` (already times 8)
  // added, then its displacement in the operand's displacement size.
  void emit_memory_operand(const MemoryOperand& operand, uint8_t reg_field) {
    code.emit_byte(static_cast<uint8_t>(operand.modrm_base + reg_field));
    code.emit_operand(operand.displacement, operand.displacement_size);
  }
};

}  // namespace lit::assembler
