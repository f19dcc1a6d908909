// Statement in, exact object code and console text out, for every 8087
// mnemonic. Every instruction but the no-wait forms carries its own WAIT
// byte (9B) before the escape opcode.
#include <gtest/gtest.h>

#include "assembler/test_support.h"

namespace lit::assembler::asm_test {

namespace {

// Builds a case for a statement that must assemble without an error. hex_bytes turns the spaced
// hex into the object code text, which the failing cases spell out by hand, as in $9B/$DB/$E3. The
// disassembly names the instruction that the bytes stand for, and it can differ from the statement
// where two spellings share one encoding: FCOM ST,ST(2) is expected back as fcom st(2), and
// FWAIT/FNINIT as finit.
EncodingCase ok(std::string statement, std::string_view bytes, std::string disassembly) {
  // The members are filled by position: statement, object code, console text, disassembly. They
  // all take text, so a new order of the fields in EncodingCase could swap values here and in err
  // without a compile error.
  return {std::move(statement), hex_bytes(bytes), "", std::move(disassembly)};
}

// Builds a case for a statement that must report an error. The object code is given as literal
// text because the notes in braces lie among the bytes, and their place is part of what is
// checked: in FADD $1:$2 the note comes before $9B, in FADD [BX] after it. The column goes into
// the expected console text. In each err case below it equals the length of the statement, such as
// 18 for FMUL WORD PTR [BX] and 8 for FINIT ST, so a new case can be checked by counting
// characters.
EncodingCase err(std::string statement, std::string object_code, int column,
                 std::string_view message) {
  // Has to be built before the return, where the statement is moved from. Braced members are
  // evaluated left to right, so a call placed there as the third member would read a string
  // already emptied or left unspecified by the move.
  std::string console = error_console(statement, column, message);
  // There is no disassembly to compare, since the text may hold only part of an instruction, such
  // as the lone WAIT left by FADD AX.
  return {std::move(statement), std::move(object_code), std::move(console), ""};
}

// Lists the cases group by group, in blocks that match the methods of Families8087, and ends with
// the WAIT rules, which cut across the groups. The failing cases also fix the moment at which each
// group writes its WAIT. FADD AX and FLD AX expect $9B before the note, because those groups write
// it before parsing the operand. FIADD AX and FILD AX expect the note alone, because there the
// operand comes first. Moving emit_wait within a method therefore changes the expected text even
// if correct statements still encode the same.
std::vector<EncodingCase> make_cases() {
  // Three patterns help when adding a case. The instruction's place in its group is added times 8
  // to the second byte: FADD [BX] ends in 07, FCOM [BX], two places on, in 17. Subtract and divide
  // swap codes with the destination, so FSUB ST,ST(1) is D8 E1 but FSUB ST(1),ST is DC E9. A WAIT
  // written out replaces the automatic one only while nothing but prefixes or a label comes
  // between: FWAIT/FLDZ-style input has one 9B, FWAIT/NOP/FLD ST(1) has two.
  return {
      // FADD group: every word, memory and stack forms.
      ok("FADD DWORD PTR [BX]", "9B D8 07", "fadd DWORD PTR [bx]"),
      ok("FADD QWORD PTR [BX]", "9B DC 07", "fadd QWORD PTR [bx]"),
      ok("FADD ST,ST(2)", "9B D8 C2", "fadd st,st(2)"),
      ok("FADD ST(2),ST", "9B DC C2", "fadd st(2),st"),
      ok("FADD ST(2)", "9B DC C2", "fadd st(2),st"),
      ok("FADD ST 2", "9B DC C2", "fadd st(2),st"),
      ok("FADD ST, ST(0)", "9B D8 C0", "fadd st,st(0)"),
      ok("FMUL DWORD PTR [SI]", "9B D8 0C", "fmul DWORD PTR [si]"),
      ok("FMUL ST(1)", "9B DC C9", "fmul st(1),st"),
      ok("FMUL ST,ST(3)", "9B D8 CB", "fmul st,st(3)"),
      ok("FCOM ST(1)", "9B D8 D1", "fcom st(1)"),
      ok("FCOM ST,ST(2)", "9B D8 D2", "fcom st(2)"),
      ok("FCOM QWORD PTR [BX]", "9B DC 17", "fcom QWORD PTR [bx]"),
      ok("FCOMP ST(3)", "9B D8 DB", "fcomp st(3)"),
      ok("FCOMP DWORD PTR [DI]", "9B D8 1D", "fcomp DWORD PTR [di]"),
      ok("FSUB ST(1),ST", "9B DC E9", "fsub st(1),st"),
      ok("FSUB ST,ST(1)", "9B D8 E1", "fsub st,st(1)"),
      ok("FSUB DWORD PTR [BX]", "9B D8 27", "fsub DWORD PTR [bx]"),
      ok("FSUBR ST(1),ST", "9B DC E1", "fsubr st(1),st"),
      ok("FSUBR ST,ST(1)", "9B D8 E9", "fsubr st,st(1)"),
      ok("FSUBR QWORD PTR [BX]", "9B DC 2F", "fsubr QWORD PTR [bx]"),
      ok("FDIV ST(1),ST", "9B DC F9", "fdiv st(1),st"),
      ok("FDIV ST,ST(1)", "9B D8 F1", "fdiv st,st(1)"),
      ok("FDIV DWORD PTR [BX+4]", "9B D8 77 04", "fdiv DWORD PTR [bx+0x4]"),
      ok("FDIVR ST(1),ST", "9B DC F1", "fdivr st(1),st"),
      ok("FDIVR ST,ST(1)", "9B D8 F9", "fdivr st,st(1)"),
      ok("FDIVR QWORD PTR [$1234]", "9B DC 3E 34 12", "fdivr QWORD PTR ds:0x1234"),
      err("FMUL WORD PTR [BX]", "$9B {!Error: DWORD or QWORD Req'd}", 18, "DWORD or QWORD Req'd"),
      err("FADD [BX]", "$9B {!Error: DWORD or QWORD Req'd}", 9, "DWORD or QWORD Req'd"),
      err("FADD ST", "$9B/{!Error: }$D8/$C0 ", 7, ""),
      err("FADD ST(9),ST", "$9B/{!Error: }$DC/$C1 ", 13, ""),
      err("FADD", "$9B {!Error: Incorrect or No Operand}", 4, "Incorrect or No Operand"),
      err("FCOMP", "$9B {!Error: Incorrect or No Operand}", 5, "Incorrect or No Operand"),
      err("FADD AX", "$9B {!Error: Incorrect or No Operand}", 7, "Incorrect or No Operand"),
      err("FADD $1:$2", "{!Error: }$9B ", 10, ""),

      // FIADD group: every word.
      ok("FIADD WORD PTR [BX]", "9B DE 07", "fiadd WORD PTR [bx]"),
      ok("FIADD DWORD PTR [BX]", "9B DA 07", "fiadd DWORD PTR [bx]"),
      ok("FIMUL DWORD PTR [SI]", "9B DA 0C", "fimul DWORD PTR [si]"),
      ok("FICOM WORD PTR [BX]", "9B DE 17", "ficom WORD PTR [bx]"),
      ok("FICOMP DWORD PTR [BX]", "9B DA 1F", "ficomp DWORD PTR [bx]"),
      ok("FISUB WORD PTR [BX]", "9B DE 27", "fisub WORD PTR [bx]"),
      ok("FISUBR DWORD PTR [BX]", "9B DA 2F", "fisubr DWORD PTR [bx]"),
      ok("FIDIV WORD PTR [BP+2]", "9B DE 76 02", "fidiv WORD PTR [bp+0x2]"),
      ok("FIDIVR DWORD PTR [BX]", "9B DA 3F", "fidivr DWORD PTR [bx]"),
      err("FIADD [BX]", "$9B {!Error: WORD or DWORD Req'd}", 10, "WORD or DWORD Req'd"),
      err("FIADD QWORD PTR [BX]", "$9B {!Error: WORD or DWORD Req'd}", 20, "WORD or DWORD Req'd"),
      err("FIADD AX", "{!Error: Incorrect or No Operand}", 8, "Incorrect or No Operand"),

      // FLD group.
      ok("FLD ST(1)", "9B D9 C1", "fld st(1)"),
      ok("FLD ST,ST(3)", "9B D9 C3", "fld st(3)"),
      ok("FST ST(2)", "9B DD D2", "fst st(2)"),
      ok("FSTP ST(1)", "9B DD D9", "fstp st(1)"),
      ok("FLD DWORD PTR [BX]", "9B D9 07", "fld DWORD PTR [bx]"),
      ok("FLD QWORD PTR [BX]", "9B DD 07", "fld QWORD PTR [bx]"),
      ok("FLD TBYTE PTR [BX]", "9B DB 2F", "fld TBYTE PTR [bx]"),
      ok("FST DWORD PTR [BX]", "9B D9 17", "fst DWORD PTR [bx]"),
      ok("FST QWORD PTR [BX]", "9B DD 17", "fst QWORD PTR [bx]"),
      ok("FSTP DWORD PTR [BX]", "9B D9 1F", "fstp DWORD PTR [bx]"),
      ok("FSTP QWORD PTR [BX]", "9B DD 1F", "fstp QWORD PTR [bx]"),
      ok("FSTP TBYTE PTR [BX+SI]", "9B DB 38", "fstp TBYTE PTR [bx+si]"),
      ok("FLD DWORD PTR ST(1)", "9B D9 C1", "fld st(1)"),
      err("FST TBYTE PTR [BX]", "$9B {!Error: TBYTE not Permitted}", 18, "TBYTE not Permitted"),
      err("FLD [BX]", "$9B {!Error: DWORD, QWORD, or TBYTE Req'd}", 8,
          "DWORD, QWORD, or TBYTE Req'd"),
      err("FLD WORD PTR [BX]", "$9B {!Error: DWORD, QWORD, or TBYTE Req'd}", 17,
          "DWORD, QWORD, or TBYTE Req'd"),
      err("FLD ST(8)", "$9B/{!Error: }$D9/$C0 ", 9, ""),
      err("FLD ST <X", "$9B/{!Error: }$D9/$C0 ", 9, ""),
      err("FLD ST", "$9B/{!Error: }$D9/$C0 ", 6, ""),
      err("FLD ST,5", "$9B/{!Error: }$D9/$C0 ", 8, ""),
      err("FLD AX", "$9B {!Error: Incorrect or No Operand}", 6, "Incorrect or No Operand"),

      // FLDENV group: every word, with and without WAIT.
      ok("FLDENV [BX]", "9B D9 27", "fldenv [bx]"),
      ok("FLDCW [BX]", "9B D9 2F", "fldcw WORD PTR [bx]"),
      ok("FSTENV [BX]", "9B D9 37", "fstenv [bx]"),
      ok("FSTCW [BX]", "9B D9 3F", "fstcw WORD PTR [bx]"),
      ok("FBSTP TBYTE PTR [BX]", "9B DF 37", "fbstp TBYTE PTR [bx]"),
      ok("FBLD [BX]", "9B DF 27", "fbld TBYTE PTR [bx]"),
      ok("FRSTOR [BX]", "9B DD 27", "frstor [bx]"),
      ok("FSAVE [BX]", "9B DD 37", "fsave [bx]"),
      ok("FSTSW [BX]", "9B DD 3F", "fstsw WORD PTR [bx]"),
      ok("FNSAVE [BX]", "DD 37", "fnsave [bx]"),
      ok("FNSTCW [BX]", "D9 3F", "fnstcw WORD PTR [bx]"),
      ok("FNSTENV [BX]", "D9 37", "fnstenv [bx]"),
      ok("FNSTSW WORD PTR [SI+2]", "DD 7C 02", "fnstsw WORD PTR [si+0x2]"),
      ok("FSTSW QWORD PTR [BX]", "9B DD 3F", "fstsw WORD PTR [bx]"),
      err("FSTCW AX", "$9B {!Error: Incorrect or No Operand}", 8, "Incorrect or No Operand"),
      err("FNSTSW AX", "{!Error: Incorrect or No Operand}", 9, "Incorrect or No Operand"),

      // FILD group.
      ok("FILD WORD PTR [BX]", "9B DF 07", "fild WORD PTR [bx]"),
      ok("FILD DWORD PTR [BX]", "9B DB 07", "fild DWORD PTR [bx]"),
      ok("FILD QWORD PTR [BX]", "9B DF 2F", "fild QWORD PTR [bx]"),
      ok("FIST WORD PTR [BX]", "9B DF 17", "fist WORD PTR [bx]"),
      ok("FIST DWORD PTR [BX]", "9B DB 17", "fist DWORD PTR [bx]"),
      ok("FISTP WORD PTR [BX]", "9B DF 1F", "fistp WORD PTR [bx]"),
      ok("FISTP DWORD PTR [BX]", "9B DB 1F", "fistp DWORD PTR [bx]"),
      ok("FISTP QWORD PTR [DI]", "9B DF 3D", "fistp QWORD PTR [di]"),
      err("FIST QWORD PTR [BX]", "$9B {!Error: QWORD not Permitted}", 19, "QWORD not Permitted"),
      err("FILD TBYTE PTR [BX]", "{!Error: WORD, DWORD, or QWORD Req'd}", 19,
          "WORD, DWORD, or QWORD Req'd"),
      err("FILD [BX]", "{!Error: WORD, DWORD, or QWORD Req'd}", 9, "WORD, DWORD, or QWORD Req'd"),
      err("FILD AX", "{!Error: Incorrect or No Operand}", 7, "Incorrect or No Operand"),

      // FADDP group: every word.
      ok("FADDP", "9B DE C1", "faddp st(1),st"),
      ok("FADDP ST(2),ST", "9B DE C2", "faddp st(2),st"),
      ok("FADDP ST,ST(2)", "9B DE C2", "faddp st(2),st"),
      ok("FMULP ST(1),ST", "9B DE C9", "fmulp st(1),st"),
      ok("FSUBP ST(1),ST", "9B DE E9", "fsubp st(1),st"),
      ok("FSUBRP ST(1),ST", "9B DE E1", "fsubrp st(1),st"),
      ok("FDIVP ST(3),ST", "9B DE FB", "fdivp st(3),st"),
      ok("FDIVRP ST(1),ST", "9B DE F1", "fdivrp st(1),st"),
      ok("FFREE ST(3)", "9B DD C3", "ffree st(3)"),
      ok("FXCH", "9B D9 C9", "fxch st(1)"),
      ok("FXCH ST(2)", "9B D9 CA", "fxch st(2)"),
      err("FFREE AX", "{!Error: Incorrect or No Operand}$9B/$DD/$C0 ", 8,
          "Incorrect or No Operand"),

      // 8087 no-operand group: every word.
      ok("FNOP", "9B D9 D0", "fnop"),
      ok("FCHS", "9B D9 E0", "fchs"),
      ok("FABS", "9B D9 E1", "fabs"),
      ok("FTST", "9B D9 E4", "ftst"),
      ok("FXAM", "9B D9 E5", "fxam"),
      ok("FLD1", "9B D9 E8", "fld1"),
      ok("FLDL2T", "9B D9 E9", "fldl2t"),
      ok("FLDL2E", "9B D9 EA", "fldl2e"),
      ok("FLDPI", "9B D9 EB", "fldpi"),
      ok("FLDLG2", "9B D9 EC", "fldlg2"),
      ok("FLDLN2", "9B D9 ED", "fldln2"),
      ok("FLDZ", "9B D9 EE", "fldz"),
      ok("F2XM1", "9B D9 F0", "f2xm1"),
      ok("FYL2X", "9B D9 F1", "fyl2x"),
      ok("FPTAN", "9B D9 F2", "fptan"),
      ok("FPATAN", "9B D9 F3", "fpatan"),
      ok("FXTRACT", "9B D9 F4", "fxtract"),
      ok("FDECSTP", "9B D9 F6", "fdecstp"),
      ok("FINCSTP", "9B D9 F7", "fincstp"),
      ok("FPREM", "9B D9 F8", "fprem"),
      ok("FYL2XP1", "9B D9 F9", "fyl2xp1"),
      ok("FSQRT", "9B D9 FA", "fsqrt"),
      ok("FRNDINT", "9B D9 FC", "frndint"),
      ok("FSCALE", "9B D9 FD", "fscale"),
      ok("FENI", "9B DB E0", "feni(8087 only)"),
      ok("FDISI", "9B DB E1", "fdisi(8087 only)"),
      ok("FCLEX", "9B DB E2", "fclex"),
      ok("FINIT", "9B DB E3", "finit"),
      ok("FCOMPP", "9B DE D9", "fcompp"),
      ok("FNCLEX", "DB E2", "fnclex"),
      ok("FNDISI", "DB E1", "fndisi(8087 only)"),
      ok("FNENI", "DB E0", "fneni(8087 only)"),
      ok("FNINIT", "DB E3", "fninit"),
      err("FINIT ST", "$9B/$DB/$E3 {!Error: End of Line Exp}", 8, "End of Line Exp"),

      // The WAIT byte and explicit WAIT prefixes.
      ok("FWAIT/FLD ST(1)", "9B D9 C1", "fld st(1)"),
      ok("WAIT/FLDZ", "9B D9 EE", "fldz"),
      ok("FWAIT/NOP/FLD ST(1)", "9B 90 9B D9 C1", "fwait ; nop ; fld st(1)"),
      ok("FWAIT FLD ST(1)", "9B D9 C1", "fld st(1)"),
      ok("FWAIT/L: FLDZ", "9B D9 EE", "fldz"),
      ok("ES: FLD DWORD PTR [BX]", "26 9B D9 07", "fld DWORD PTR es:[bx]"),
      ok("FWAIT ES: FLD DWORD PTR [BX]", "9B 26 D9 07", "fld DWORD PTR es:[bx]"),
      ok("FWAIT/FNINIT", "9B DB E3", "finit"),
      // A segment prefix between the WAIT and the instruction, also in a
      // later statement, keeps the WAIT standing for it.
      ok("FWAIT/ES: FLDZ", "9B 26 D9 EE", ""),
      ok("LOCK FWAIT FLDZ", "F0 9B D9 EE", ""),
  };
}

}  // namespace

// Gives code outside this source file access to the list, since make_cases and the two helpers
// have internal linkage in the unnamed namespace.
const std::vector<EncodingCase>& encoding_cases_8087() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the strings are set up once. Being a local static, it also does not depend on the order in
  // which other source files initialise their globals.
  static const std::vector<EncodingCase> cases = make_cases();
  // Later calls return the same vector, so references to its elements may be kept between calls.
  return cases;
}

}  // namespace lit::assembler::asm_test
