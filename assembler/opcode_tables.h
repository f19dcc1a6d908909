#pragma once
// The word lists of the inline assembler and the opcode tables indexed by a
// word's position in its list. Codes are hexadecimal; two-byte 8087 codes are
// written high byte first (escape opcode, then the second byte).
#include <array>
#include <cstdint>
#include <string_view>

namespace lit::asm_tables {

// ---- Operand keywords ----------------------------------------------------

// Index n: register number n mod 8, byte width below 8.
inline constexpr std::string_view register_words =
    "AL.CL.DL.BL.AH.CH.DH.BH.AX.CX.DX.BX.SP.BP.SI.DI.";
// Index: ES 0, CS 1, SS 2, DS 3.
inline constexpr std::string_view segment_register_words = "ES.CS.SS.DS.";
// Index: BX 0, SI 1, DI 2, BP 3.
inline constexpr std::string_view base_index_words = "BX.SI.DI.BP.";
// Index: the operand size, in the order of OperandSize.
inline constexpr std::string_view size_words = "BYTE.WORD.DWORD.QWORD.TBYTE.";
inline constexpr std::string_view distance_words = "FAR.NEAR.SHORT.";

// ---- 8086 ------------------------------------------------------------------

inline constexpr std::string_view no_operand_words =
    "DAA.AAA.NOP.MOVSB.MOVSW.CMPSB.CMPSW.XLAT.HLT.CMC.DAS.AAS.CBW.CWD.PUSHF.POPF."
    "SAHF.LAHF.STOSB.STOSW.LODSB.LODSW.SCASB.SCASW.INTO.IRET.CLC.STC.CLI.STI.CLD.STD.";
inline constexpr std::array<uint8_t, 32> no_operand_codes = {
    0x27, 0x37, 0x90, 0xA4, 0xA5, 0xA6, 0xA7, 0xD7, 0xF4, 0xF5, 0x2F, 0x3F, 0x98, 0x99, 0x9C, 0x9D,
    0x9E, 0x9F, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xCE, 0xCF, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD};

inline constexpr std::string_view prefix_words =
    "LOCK.REP.REPZ.REPNZ.REPE.REPNE.WAIT.FWAIT.ES.DS.CS.SS.";
inline constexpr std::array<uint8_t, 12> prefix_codes = {0xF0, 0xF3, 0xF3, 0xF2, 0xF3, 0xF2,
                                                         0x9B, 0x9B, 0x26, 0x3E, 0x2E, 0x36};
inline constexpr int prefix_wait = 6;
inline constexpr int prefix_fwait = 7;

inline constexpr std::string_view dec_group_words = "DEC.INC.PUSH.POP.NOT.NEG.";
enum DecGroupWord { dec_word, inc_word, push_word, pop_word, not_word, neg_word };
struct DecGroupCodes {
  int word_register_form;  // + r; -1 when the word has no one-byte form
  int segment_form;        // + s * 8; -1 when segment registers are refused
  uint8_t rm_opcode;       // register/memory opcode (+ w for registers)
  uint8_t regfield;        // reg field, already times 8
};
inline constexpr std::array<DecGroupCodes, 6> dec_group_codes = {{
    {0x48, -1, 0xFE, 0x08},
    {0x40, -1, 0xFE, 0x00},
    {0x50, 0x06, 0xFF, 0x30},
    {0x58, 0x07, 0x8F, 0x00},
    {-1, -1, 0xF6, 0x10},
    {-1, -1, 0xF6, 0x18},
}};

inline constexpr std::string_view mov_group_words =
    "MOV.ADC.ADD.AND.CMP.OR.SBB.SUB.XOR.TEST.XCHG.LDS.LES.LEA.";
enum MovGroupWord {
  mov_word,
  adc_word,
  add_word,
  and_word,
  cmp_word,
  or_word,
  sbb_word,
  sub_word,
  xor_word,
  test_word,
  xchg_word,
  lds_word,
  les_word,
  lea_word
};
struct MovGroupCodes {
  uint8_t rm_opcode;        // register/memory opcode
  int immediate_opcode;     // immediate to register/memory; -1: no immediates
  uint8_t immediate_field;  // reg field of the immediate form, times 8
  int accumulator_opcode;   // immediate to AL/AX; -1: none
};
inline constexpr std::array<MovGroupCodes, 14> mov_group_codes = {{
    {0x88, 0xC6, 0x00, -1},
    {0x10, 0x80, 0x10, 0x14},
    {0x00, 0x80, 0x00, 0x04},
    {0x20, 0x80, 0x20, 0x24},
    {0x38, 0x80, 0x38, 0x3C},
    {0x08, 0x80, 0x08, 0x0C},
    {0x18, 0x80, 0x18, 0x1C},
    {0x28, 0x80, 0x28, 0x2C},
    {0x30, 0x80, 0x30, 0x34},
    {0x84, 0xF6, 0x00, 0xA8},
    {0x86, -1, 0x00, -1},
    {0xC5, -1, 0x00, -1},
    {0xC4, -1, 0x00, -1},
    {0x8D, -1, 0x00, -1},
}};

inline constexpr std::string_view conditional_jump_words =
    "JO.JNO.JB.JNAE.JNB.JAE.JE.JZ.JNE.JNZ.JBE.JNA.JNBE.JA.LOOPN.LOOPZ.LOOPE.LOOP.JCXZ."
    "JS.JNS.JP.JPE.JNP.JPO.JL.JNGE.JNL.JGE.JLE.JNG.JNLE.JG.JC.JNC.";
inline constexpr std::array<uint8_t, 35> conditional_jump_codes = {
    0x70, 0x71, 0x72, 0x72, 0x73, 0x73, 0x74, 0x74, 0x75, 0x75, 0x76, 0x76,
    0x77, 0x77, 0xE0, 0xE1, 0xE1, 0xE2, 0xE3, 0x78, 0x79, 0x7A, 0x7A, 0x7B,
    0x7B, 0x7C, 0x7C, 0x7D, 0x7D, 0x7E, 0x7E, 0x7F, 0x7F, 0x72, 0x73};

inline constexpr std::string_view shift_words = "RCL.RCR.ROL.ROR.SAL.SAR.SHL.SHR.";
inline constexpr std::array<uint8_t, 8> shift_fields = {0x10, 0x18, 0x00, 0x08,
                                                        0x20, 0x38, 0x20, 0x28};

inline constexpr std::string_view call_jmp_words = "CALL.JMP.";
struct CallJmpCodes {
  uint8_t relative_near;
  int relative_short;  // -1: none
  uint8_t far_direct;
  uint8_t near_indirect_field;
  uint8_t far_indirect_field;
};
inline constexpr std::array<CallJmpCodes, 2> call_jmp_codes = {{
    {0xE8, -1, 0x9A, 0x10, 0x18},
    {0xE9, 0xEB, 0xEA, 0x20, 0x28},
}};

inline constexpr std::string_view ret_group_words =
    "RET.RETF.AAM.AAD.IN.OUT.MUL.IMUL.DIV.IDIV.INT.";
enum RetGroupWord {
  ret_word,
  retf_word,
  aam_word,
  aad_word,
  in_word,
  out_word,
  mul_word,
  imul_word,
  div_word,
  idiv_word,
  int_word
};
// Reg fields of MUL, IMUL, DIV, IDIV, in list order from MUL.
inline constexpr std::array<uint8_t, 4> multiply_fields = {0x20, 0x28, 0x30, 0x38};

// ---- 8087 ------------------------------------------------------------------

inline constexpr std::string_view fadd_group_words = "FADD.FMUL.FCOM.FCOMP.FSUB.FSUBR.FDIV.FDIVR.";
inline constexpr int fadd_group_fcom = 2;
inline constexpr int fadd_group_fcomp = 3;
inline constexpr int fadd_group_fsub = 4;

inline constexpr std::string_view fiadd_group_words =
    "FIADD.FIMUL.FICOM.FICOMP.FISUB.FISUBR.FIDIV.FIDIVR.";

inline constexpr std::string_view fld_group_words = "FLD.FST.FSTP.";
struct FldGroupCodes {
  uint16_t dword_memory;
  uint16_t qword_memory;
  uint16_t tbyte_memory;  // 0: not permitted
  uint16_t stack_register;
};
inline constexpr std::array<FldGroupCodes, 3> fld_group_codes = {{
    {0xD900, 0xDD00, 0xDB28, 0xD9C0},
    {0xD910, 0xDD10, 0x0000, 0xDDD0},
    {0xD918, 0xDD18, 0xDB38, 0xDDD8},
}};

inline constexpr std::string_view fild_group_words = "FILD.FIST.FISTP.";
struct FildGroupCodes {
  uint16_t word_memory;
  uint16_t dword_memory;
  uint16_t qword_memory;  // 0: not permitted
};
inline constexpr std::array<FildGroupCodes, 3> fild_group_codes = {{
    {0xDF00, 0xDB00, 0xDF28},
    {0xDF10, 0xDB10, 0x0000},
    {0xDF18, 0xDB18, 0xDF38},
}};

inline constexpr std::string_view fldenv_group_words =
    "FLDENV.FLDCW.FSTENV.FSTCW.FBSTP.FBLD.FRSTOR.FSAVE.FSTSW.FNSAVE.FNSTCW.FNSTENV.FNSTSW.";
inline constexpr std::array<uint16_t, 13> fldenv_group_codes = {
    0xD920, 0xD928, 0xD930, 0xD938, 0xDF30, 0xDF20, 0xDD20,
    0xDD30, 0xDD38, 0xDD30, 0xD938, 0xD930, 0xDD38};
// The words from this index on (FNSAVE ...) are the no-wait forms.
inline constexpr int fldenv_group_first_no_wait = 9;

inline constexpr std::string_view faddp_group_words =
    "FADDP.FMULP.FSUBP.FSUBRP.FDIVP.FDIVRP.FFREE.FXCH.";
inline constexpr std::array<uint16_t, 8> faddp_group_codes = {0xDEC0, 0xDEC8, 0xDEE8, 0xDEE0,
                                                              0xDEF8, 0xDEF0, 0xDDC0, 0xD9C8};

inline constexpr std::string_view fpu_no_operand_words =
    "FNOP.FCHS.FABS.FTST.FXAM.FLD1.FLDL2T.FLDL2E.FLDPI.FLDLG2.FLDLN2.FLDZ.F2XM1.FYL2X.FPTAN."
    "FPATAN.FXTRACT.FDECSTP.FINCSTP.FPREM.FYL2XP1.FSQRT.FRNDINT.FSCALE.FENI.FDISI.FCLEX.FINIT."
    "FCOMPP.FNCLEX.FNDISI.FNENI.FNINIT.";
inline constexpr std::array<uint16_t, 33> fpu_no_operand_codes = {
    0xD9D0, 0xD9E0, 0xD9E1, 0xD9E4, 0xD9E5, 0xD9E8, 0xD9E9, 0xD9EA, 0xD9EB, 0xD9EC, 0xD9ED,
    0xD9EE, 0xD9F0, 0xD9F1, 0xD9F2, 0xD9F3, 0xD9F4, 0xD9F6, 0xD9F7, 0xD9F8, 0xD9F9, 0xD9FA,
    0xD9FC, 0xD9FD, 0xDBE0, 0xDBE1, 0xDBE2, 0xDBE3, 0xDED9, 0xDBE2, 0xDBE1, 0xDBE0, 0xDBE3};
// The words from this index on (FNCLEX ...) are the no-wait forms.
inline constexpr int fpu_no_operand_first_no_wait = 29;

}  // namespace lit::asm_tables
