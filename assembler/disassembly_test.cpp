// An independent check of the encodings: the bytes of every valid,
// purely numeric statement of the family tables are disassembled by the
// system's objdump, whose reading must agree with the statement.
//
// Where this assembler deliberately encodes differently from other
// assemblers, the table states what the disassembler shows:
// - ADD/ADC/AND/CMP/OR/SBB/SUB/XOR of a byte destination with an
//   immediate in -128..127 use opcode 82 (shown as the plain operation);
//   a word destination is always given opcode 81 and a two-byte immediate
//   (83 is never used).
// - LOOPN is the word for E0 (shown as loopne); LOOPNZ and LOOPNE are
//   not words of the assembler.
// - Every waiting 8087 instruction carries an explicit WAIT byte 9B, which
//   the disassembler folds into the waiting mnemonic (9B DB E3 is finit,
//   DB E3 alone fninit), and a segment prefix written before it stands
//   before the WAIT (shown as a prefix of the memory operand all the same).
// - POP CS (0F) is an 8086 instruction; the disassembler takes 0F for the
//   escape of later processors and shows a bare byte.
// - FENI, FDISI, FNENI, FNDISI exist on the 8087 only (marked so).
// - XCHG with a register and a memory operand is encoded 86/87 with the
//   memory operand first, whichever way round it is written.
// - A redundant DS prefix is shown as "ds" ahead of the instruction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "assembler/test_support.h"

namespace lit::assembler::asm_test {
namespace {

// The instruction texts of the disassembly, blanks collapsed, joined by
// " ; ".
// The instructions of the bytes, joined by " ; ".
std::string disassemble(const std::string& bytes) {
  std::string joined;
  for (const auto& [offset, instruction] : disassemble_bytes(bytes)) {
    if (!joined.empty()) joined += " ; ";
    joined += instruction;
  }
  return joined;
}

class Disassembly : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Disassembly, AgreesWithTheStatement) {
  const EncodingCase& c = GetParam();
  if (!objdump_available()) GTEST_SKIP() << "objdump is not installed";
  std::string bytes;
  ASSERT_TRUE(numeric_bytes(c.object_code, bytes)) << c.object_code;
  EXPECT_EQ(disassemble(bytes), c.disassembly) << c.statement;
}

std::vector<EncodingCase> checked_cases() {
  std::vector<EncodingCase> cases;
  for (const auto* table : {&encoding_cases_8086(), &encoding_cases_8087()}) {
    for (const EncodingCase& c : *table) {
      std::string bytes;
      if (c.console.empty() && !c.disassembly.empty() && numeric_bytes(c.object_code, bytes)) {
        cases.push_back(c);
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Statements, Disassembly, ::testing::ValuesIn(checked_cases()));

}  // namespace
}  // namespace lit::assembler::asm_test
