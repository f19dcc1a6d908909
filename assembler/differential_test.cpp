// A differential check of the encoders: from a fixed seed, thousands of
// valid statements of every family and operand form are generated together
// with the instruction text the system's objdump must show for them. Each
// statement is assembled, its bytes are laid out in a file (each statement
// on a 16-byte boundary, NOP padding between), the file is disassembled and
// every statement's instructions are compared with what was expected.
//
// The expected texts are written from the published 8086/8087 encodings.
// Where this assembler deliberately encodes differently from other
// assemblers, the expectation follows this assembler; each such place is
// listed here with the reason:
// - ADC/ADD/AND/CMP/OR/SBB/SUB/XOR with an immediate in -128..127 take
//   opcode 82 for a byte destination, with one immediate byte, and 81 with
//   a word immediate for a word destination; 83 is never written. (The
//   disassembler shows 82 as the plain operation.)
// - E0 is written LOOPN and shown as loopne; LOOPNZ and LOOPNE are not
//   words of this assembler.
// - A waiting 8087 instruction brings its own WAIT byte (9B), which the
//   disassembler folds into the waiting mnemonic; the no-wait forms have
//   none. A WAIT or FWAIT written just before an 8087 instruction stands
//   in for the family's own WAIT, so FWAIT FNINIT shows as finit.
// - A segment prefix written before an 8087 instruction comes out before
//   the family's WAIT; the disassembler still shows it on the memory
//   operand.
// - XCHG of a register with a memory operand is encoded 86/87 whichever
//   way round it is written, and XCHG of AX with a word register is the
//   single byte 90 plus both register numbers (XCHG AX,AX is 90, shown as
//   nop).
// - TEST of a register with a memory operand has no direction bit, so it
//   is shown memory first.
// - POP CS (0F) is left out here: the disassembler reads 0F as the escape of
//   later processors and takes the following byte with it. Its encoding is
//   checked in the family table.
// - FENI, FDISI, FNENI, FNDISI are shown marked "(8087 only)".
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/test_support.h"

namespace lit::assembler::asm_test {
namespace {

// One generated statement (or a few, separated by "/") and the
// instructions the disassembler must show for its bytes. A jump target is
// written "{n}": the offset n from the statement's first byte, within the
// 64K segment.
struct Sample {
  std::string text;
  // One entry for each instruction, in address order, because the test joins them with " ; " and
  // compares the result with the joined listing.
  std::vector<std::string> expected;
  // When not -1: the number of bytes, and the first byte after the
  // prefixes (texts the disassembler shows alike, 80/82 or 81/83).
  int length = -1;
  int opcode = -1;
};

std::string hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", value);
  return buffer;
}

// Byte and word registers stand in the order of their 8086 register numbers. mov_group relies on
// index 0 being AL and AX when it expects the short accumulator forms and the one-byte XCHG.
constexpr std::array<const char*, 8> byte_registers = {"AL", "CL", "DL", "BL",
                                                       "AH", "CH", "DH", "BH"};
constexpr std::array<const char*, 8> word_registers = {"AX", "CX", "DX", "BX",
                                                       "SP", "BP", "SI", "DI"};
constexpr std::array<const char*, 4> segment_registers = {"ES", "CS", "SS", "DS"};

std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// A memory operand as written and as the disassembler shows it (without
// its size).
struct Memory {
  std::string text;
  std::string shown;
  // True for a bare address without registers. MOV between such an operand and AL or AX is
  // expected without a size word, so register_memory asks for this.
  bool direct = false;
  int bytes = 1;  // ModR/M byte and displacement
};

// Draws each statement together with its expected listing text, with methods by instruction
// family. Every random choice comes from the single engine random_, so an added or removed draw
// shifts the statements generated after it.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // The counts add up to 20500 samples, while the test expects more than 20000 to be compared;
  // lowering a count here may need that bound lowered too.
  std::vector<Sample> all() {
    std::vector<Sample> samples;
    for (int i = 0; i < 1000; ++i) samples.push_back(no_operand());
    for (int i = 0; i < 1500; ++i) samples.push_back(dec_group());
    for (int i = 0; i < 8000; ++i) samples.push_back(mov_group());
    for (int i = 0; i < 800; ++i) samples.push_back(conditional_jump());
    for (int i = 0; i < 1500; ++i) samples.push_back(call_jmp());
    for (int i = 0; i < 1200; ++i) samples.push_back(shift());
    for (int i = 0; i < 1500; ++i) samples.push_back(ret_group());
    for (int i = 0; i < 5000; ++i) samples.push_back(fpu());
    for (Sample& s : samples) {
      // About a quarter of the statements are put in lower case. Those with a quote are passed
      // over, because lowering 'A' would turn the constant 65 into 97 and the expected number
      // would no longer match.
      if (s.text.find_first_of("'\"") == std::string::npos && coin(4)) s.text = lower(s.text);
    }
    return samples;
  }

 private:
  std::mt19937 random_;

  // A plain remainder gives the same numbers with any standard library, which
  // std::uniform_int_distribution does not promise. n must be above zero; the result lies in
  // 0..n-1.
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool coin(int one_in = 2) { return below(one_in) == 0; }
  // Returns a reference into the list. With a temporary list, as in comma(), it lasts only to the
  // end of the full expression, so such callers copy the element into a string at once.
  template <typename T>
  const auto& pick(const T& list) {
    return list[static_cast<std::size_t>(below(static_cast<int>(std::size(list))))];
  }

  std::string comma() { return pick(std::array<const char*, 4>{",", ", ", " ,", ","}); }

  // A number as written: decimal, hexadecimal, negative, a sum, or a
  // character constant; its 16-bit value is `value`.
  std::string number(uint16_t value, bool allow_quote = true) {
    switch (below(7)) {
      case 0:
      case 1:
        return std::to_string(value);
      case 2: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, coin() ? "$%X" : "$%04X", value);
        return buffer;
      }
      case 3:
        // The upper half of the 16-bit range is written as a negative number: 65534 gives 65536 -
        // 65534 = 2 and so -2. Smaller values stay plain decimals.
        if (value >= 0x8000 || (value >= 0xFF80)) return "-" + std::to_string(65536 - value);
        return std::to_string(value);
      case 4: {
        int a = between(0, 300);
        // The first term is cut to 16 bits, so the assembler has to wrap the difference. With
        // value 65500 and a = 100 the text is 64-100, which is -36 and again 65500.
        return std::to_string((value + a) & 0xFFFF) + "-" + std::to_string(a);
      }
      case 5: {
        int a = between(0, value < 100 ? value : 100);
        return std::to_string(a) + "+" + std::to_string(value - a);
      }
      default: {
        // A slash or semicolon would end the statement inside the constant and a quote would end
        // the constant, so values with such bytes are written as numbers.
        auto printable = [](int c) {
          return c > ' ' && c < 127 && c != '\'' && c != '/' && c != ';' && c != '"';
        };
        if (!allow_quote) return std::to_string(value);
        int high = value >> 8;
        int low = value & 0xFF;
        // One character stands for the low byte alone; two put the first into the high byte, so
        // 0x4142 is 'AB'.
        if (high == 0 && printable(low)) return std::string("'") + char(low) + "'";
        if (printable(high) && printable(low))
          return std::string("'") + char(high) + char(low) + "'";
        return "(" + std::to_string(value) + ")";
      }
    }
  }

  // A value that fits a byte (0..255 or -128..-1).
  uint16_t byte_value() {
    // The value stays in its 16-bit form, so -2 is 0xFFFE; callers mask with 0xFF to get the byte
    // 0xFE that the listing shows.
    return coin(3) ? static_cast<uint16_t>(between(0xFF80, 0xFFFF))
                   : static_cast<uint16_t>(between(0, 255));
  }
  uint16_t word_value() {
    switch (below(4)) {
      case 0:
        return static_cast<uint16_t>(between(0, 255));
      case 1:
        return static_cast<uint16_t>(between(0xFF00, 0xFFFF));
      default:
        return static_cast<uint16_t>(random_() & 0xFFFF);
    }
  }

  static std::string signed_displacement(int d) {
    return d < 0 ? "-" + hex(static_cast<unsigned>(-d)) : "+" + hex(static_cast<unsigned>(d));
  }

  // Every register combination with no, byte and word displacements, in
  // the different ways of writing them.
  Memory memory(const std::string& segment = "") {
    // The empty set stands for a direct address; the other eight are the register combinations
    // that the ModR/M byte can encode.
    static const std::array<std::vector<std::string>, 9> sets = {{{},
                                                                  {"BX"},
                                                                  {"SI"},
                                                                  {"DI"},
                                                                  {"BP"},
                                                                  {"BX", "SI"},
                                                                  {"BX", "DI"},
                                                                  {"BP", "SI"},
                                                                  {"BP", "DI"}}};
    const std::vector<std::string> regs = pick(sets);
    Memory m;
    std::string prefix = segment.empty() ? "" : lower(segment) + ":";
    if (regs.empty()) {
      uint16_t address = word_value();
      m.direct = true;
      m.bytes = 3;
      m.text = "[" + number(address, false) + "]";
      // The listing names ds: on a direct address even without an override, unlike on an operand
      // with registers.
      m.shown = (segment.empty() ? std::string("ds:") : prefix) + hex(address);
      return m;
    }
    // Displacement: none, 0, byte, word.
    int kind = below(4);
    // Kinds 0 to 3 are no displacement, a written zero, one in byte range and one outside it; d
    // stays 0 for the first two.
    int d = 0;
    if (kind == 2) d = between(-128, 127);
    if (kind == 3) {
      d = coin() ? between(128, 32767) : between(-32768, -129);
    }
    std::string reg_text;
    for (std::size_t i = 0; i < regs.size(); ++i) {
      if (i > 0) reg_text += "+";
      reg_text += lower(regs[i]);
    }
    // BP alone has no encoding without a displacement, because that ModR/M slot means a direct
    // address. [BP] therefore carries a zero byte, takes two bytes and is shown as [bp+0x0].
    bool bp_alone = regs.size() == 1 && regs[0] == "BP";
    // A zero displacement is dropped from the encoding when other registers are used, so [BX+0]
    // counts as one byte and is shown as [bx]. BP alone with a written zero goes to the other
    // branch, where signed_displacement gives +0x0.
    if (kind == 0 || (kind == 1 && !bp_alone) || (kind >= 2 && d == 0 && !bp_alone)) {
      m.shown = prefix + "[" + reg_text + (bp_alone ? "+0x0" : "") + "]";
      m.bytes = bp_alone ? 2 : 1;
    } else {
      m.shown = prefix + "[" + reg_text + signed_displacement(d) + "]";
      // The limits are those of a signed byte: 127 takes ModR/M and one byte, 128 takes ModR/M and
      // two.
      m.bytes = d >= -128 && d <= 127 ? 2 : 3;
    }
    std::vector<std::string> regs_written = regs;
    if (regs.size() == 2 && coin()) std::swap(regs_written[0], regs_written[1]);
    std::string disp;
    if (kind >= 1) {
      // A negative displacement may also be written as its 16-bit value: -5 becomes +65531, which
      // must wrap and still be encoded in one byte.
      uint16_t value = static_cast<uint16_t>(d);
      if (d < 0 && coin()) {
        disp = "-" + std::to_string(-d);
      } else {
        disp = number(value, false);
        // The text has to follow a register, so it needs a sign; a number that came back negative
        // has one already.
        if (disp[0] != '-') disp = "+" + disp;
      }
    }
    switch (below(4)) {
      case 0:  // [BX+SI+4]
      case 1: {
        m.text = "[" + regs_written[0];
        if (regs_written.size() == 2) m.text += "+" + regs_written[1];
        m.text += disp + "]";
        break;
      }
      case 2: {  // [BX][SI+4]
        // Each register and the displacement get brackets of their own: BX, SI and 4 give
        // [BX][SI][+4].
        m.text = "[" + regs_written[0] + "]";
        if (regs_written.size() == 2) m.text += "[" + regs_written[1] + "]";
        if (!disp.empty()) m.text += "[" + disp + "]";
        break;
      }
      default: {  // [4+BX+SI]
        // With the number in front the leading plus goes and a plus follows: +4 becomes 4+ and -4
        // becomes -4+.
        std::string lead = disp.empty() ? "" : (disp[0] == '+' ? disp.substr(1) : disp) + "+";
        m.text = "[" + lead + regs_written[0];
        if (regs_written.size() == 2) m.text += "+" + regs_written[1];
        m.text += "]";
        break;
      }
    }
    return m;
  }

  static std::string size_name(int width) { return width == 1 ? "WORD" : "BYTE"; }
  std::string size_word(const std::string& size) { return coin() ? size + " PTR " : size + " "; }

  // An optional segment override; returns the prefix text and sets the
  // name shown on the memory operand.
  std::string segment_prefix(std::string& segment) {
    segment.clear();
    // Three draws in four leave the segment empty. The caller hands the same string to memory(),
    // which keeps the written prefix and the shown one in step.
    if (!coin(4)) return "";
    segment = pick(segment_registers);
    return segment + (coin() ? ": " : " ");
  }

  Sample no_operand() {
    struct Word {
      const char* word;
      const char* shown;
    };
    // A star marks texts that depend on the segment in force; they are built further down from the
    // word itself.
    static const std::array<Word, 32> words = {{{"DAA", "daa"},
                                                {"AAA", "aaa"},
                                                {"NOP", "nop"},
                                                {"MOVSB", "*"},
                                                {"MOVSW", "*"},
                                                {"CMPSB", "*"},
                                                {"CMPSW", "*"},
                                                {"XLAT", "*"},
                                                {"HLT", "hlt"},
                                                {"CMC", "cmc"},
                                                {"DAS", "das"},
                                                {"AAS", "aas"},
                                                {"CBW", "cbw"},
                                                {"CWD", "cwd"},
                                                {"PUSHF", "pushf"},
                                                {"POPF", "popf"},
                                                {"SAHF", "sahf"},
                                                {"LAHF", "lahf"},
                                                {"STOSB", "stos BYTE PTR es:[di],al"},
                                                {"STOSW", "stos WORD PTR es:[di],ax"},
                                                {"LODSB", "*"},
                                                {"LODSW", "*"},
                                                {"SCASB", "scas al,BYTE PTR es:[di]"},
                                                {"SCASW", "scas ax,WORD PTR es:[di]"},
                                                {"INTO", "into"},
                                                {"IRET", "iret"},
                                                {"CLC", "clc"},
                                                {"STC", "stc"},
                                                {"CLI", "cli"},
                                                {"STI", "sti"},
                                                {"CLD", "cld"},
                                                {"STD", "std"}}};
    const Word& w = pick(words);
    const std::string word = w.word;
    const bool is_string = word.rfind("MOVS", 0) == 0 || word.rfind("CMPS", 0) == 0 ||
                           word.rfind("STOS", 0) == 0 || word.rfind("LODS", 0) == 0 ||
                           word.rfind("SCAS", 0) == 0;
    std::string segment;
    std::string rep;
    std::string rep_shown;
    if (is_string && coin()) {
      static const std::array<const char*, 5> reps = {"REP", "REPZ", "REPE", "REPNZ", "REPNE"};
      rep = pick(reps);
      // REPNZ and REPNE are one prefix and the three others another. The listing names the latter
      // repz before CMPS and SCAS and rep before the rest, so REPE MOVSB is expected as rep movs.
      bool f2 = rep == "REPNZ" || rep == "REPNE";
      bool compares = word[0] == 'C' || (word[0] == 'S' && word[1] == 'C');
      rep_shown = f2 ? "repnz " : (compares ? "repz " : "rep ");
    }
    // STOS and SCAS are left out because they address memory through ES:DI, which no prefix
    // changes.
    const bool overridable = word.rfind("MOVS", 0) == 0 || word.rfind("CMPS", 0) == 0 ||
                             word.rfind("LODS", 0) == 0 || word == "XLAT";
    std::string text;
    if (overridable && coin(3)) segment = pick(segment_registers);
    // Without a memory operand the disassembler shows the prefix on its own.
    std::string lone_segment;
    // Such a prefix has no effect on the instruction, but it still shows in the listing, so CS:
    // CLC is expected as cs clc.
    if (!is_string && !overridable && coin(6)) {
      segment = pick(segment_registers);
      lone_segment = lower(segment) + " ";
    }
    // DS is the default segment for the SI and BX operands, so the listing has ds: without a
    // prefix and with a DS prefix alike.
    const std::string s = segment.empty() ? "ds" : lower(segment);
    std::string shown = w.shown;
    const char* size = word.back() == 'W' ? "WORD" : "BYTE";
    if (word.rfind("MOVS", 0) == 0) {
      shown = std::string("movs ") + size + " PTR es:[di]," + size + " PTR " + s + ":[si]";
    } else if (word.rfind("CMPS", 0) == 0) {
      shown = std::string("cmps ") + size + " PTR " + s + ":[si]," + size + " PTR es:[di]";
    } else if (word.rfind("LODS", 0) == 0) {
      shown = std::string("lods ") + (word.back() == 'W' ? "ax," : "al,") + size + " PTR " + s +
              ":[si]";
    } else if (word == "XLAT") {
      shown = "xlat BYTE PTR " + s + ":[bx]";
    }
    std::string seg_text = segment.empty() ? "" : segment + (coin() ? ": " : " ");
    // The two prefixes may be written in either order; both give the same listing, since the
    // disassembler folds the segment into the operand.
    if (coin()) {
      text = seg_text + (rep.empty() ? "" : rep + " ") + word;
    } else {
      text = (rep.empty() ? "" : rep + " ") + seg_text + word;
    }
    return {text, {lone_segment + rep_shown + shown}};
  }

  Sample dec_group() {
    static const std::array<const char*, 6> words = {"DEC", "INC", "PUSH", "POP", "NOT", "NEG"};
    const std::string word = pick(words);
    const bool push_pop = word == "PUSH" || word == "POP";
    const std::string shown_word = lower(word);
    switch (below(3)) {
      case 0: {  // register
        // PUSH and POP exist for word registers alone, so they always take this branch; the others
        // use it half the time.
        if (push_pop || coin()) {
          const std::string r = pick(word_registers);
          return {word + " " + r, {shown_word + " " + lower(r)}};
        }
        const std::string r = pick(byte_registers);
        return {word + " " + r, {shown_word + " " + lower(r)}};
      }
      case 1:  // segment register
        if (push_pop) {
          std::string s = pick(segment_registers);
          if (word == "POP" && s == "CS") s = "DS";
          return {word + " " + s, {shown_word + " " + lower(s)}};
        }
        // The other four words have no segment register form and fall through, so they draw a
        // memory operand twice as often as PUSH and POP.
        [[fallthrough]];
      default: {  // memory
        std::string segment;
        std::string prefix = segment_prefix(segment);
        Memory m = memory(segment);
        std::string lock;
        if (!push_pop && coin(5)) lock = "LOCK ";
        if (push_pop) {
          // PUSH and POP move a word whatever size is written, so even BYTE [BX] is expected as
          // WORD PTR [bx].
          static const std::array<const char*, 6> sizes = {"",           "WORD PTR ", "BYTE ",
                                                           "DWORD PTR ", "QWORD ",    "TBYTE PTR "};
          return {prefix + word + " " + pick(sizes) + m.text,
                  {shown_word + " WORD PTR " + m.shown}};
        }
        int width = below(2);
        return {lock + prefix + word + " " + size_word(size_name(width)) + m.text,
                {(lock.empty() ? "" : "lock ") + shown_word + " " + size_name(width) + " PTR " +
                 m.shown}};
      }
    }
  }

  Sample mov_group() {
    static const std::array<const char*, 14> words = {"MOV",  "ADC", "ADD", "AND", "CMP",
                                                      "OR",   "SBB", "SUB", "XOR", "TEST",
                                                      "XCHG", "LDS", "LES", "LEA"};
    // The index matters beyond the name: 0 is MOV, 9 TEST, 10 XCHG and 11 to 13 the three loads,
    // and immediate_opcode and memory_first test 0 and 9. Reordering the table would break these
    // checks.
    const int n = below(14);
    const std::string word = words[static_cast<std::size_t>(n)];
    const std::string op = lower(word);
    const bool mov = n == 0;
    const bool xchg = n == 10;
    const bool load = n >= 11;
    const int width = load ? 1 : below(2);
    const int r1 = below(8);
    const std::string reg1 = width ? word_registers[r1] : byte_registers[r1];
    const std::string shown1 = lower(reg1);
    const std::string c = comma();
    // Forms 0 to 3 are register with register, register with immediate, memory with immediate and
    // register with memory; 4 to 6 move segment registers and are drawn for MOV alone. The loads
    // have only form 3.
    int form = below(load ? 1 : (mov ? 7 : 4));
    if (load) form = 3;
    switch (form) {
      case 0: {  // register, register
        const int r2 = below(8);
        const std::string reg2 = width ? word_registers[r2] : byte_registers[r2];
        const std::string shown2 = lower(reg2);
        std::string text = word + " " + reg1 + c + reg2;
        // With a word width and AX on either side the other register is shown first: XCHG AX,CX
        // and XCHG CX,AX both give xchg cx,ax. A byte XCHG with AL has no such form.
        if (xchg && width && (r1 == 0 || r2 == 0)) {
          if (r1 == 0 && r2 == 0) return {text, {"nop"}};
          return {text, {"xchg " + (r1 == 0 ? shown2 : shown1) + ",ax"}};
        }
        return {text, {op + " " + shown1 + "," + shown2}};
      }
      case 1: {  // register, immediate (register, memory for XCHG)
        if (xchg) return register_memory(word, op, width, reg1, c);
        uint16_t value = width ? word_value() : byte_value();
        // A byte destination shows just the low byte: ADD CL,-2 has the value 0xFFFE and is
        // expected with 0xfe.
        unsigned shown_value = width ? value : (value & 0xFF);
        Sample s{word + " " + reg1 + c + number(value),
                 {op + " " + shown1 + "," + hex(shown_value)}};
        // MOV to a register and the AL and AX forms name the register through the opcode, so no
        // ModR/M byte follows. MOV CL,5 is 1 + 1 = 2 bytes, ADD CX,5 is 2 + 2 = 4.
        const bool short_form = mov || r1 == 0;
        s.length = (short_form ? 1 : 2) + (width ? 2 : 1);
        if (!short_form) s.opcode = immediate_opcode(n, width, value);
        return s;
      }
      case 2:
        if (!xchg) return memory_first(word, op, n);
        [[fallthrough]];
      case 3:
        return register_memory(word, op, width, reg1, c);
      case 4: {  // MOV word register, segment register
        const std::string r = word_registers[r1];
        const std::string s = pick(segment_registers);
        return {"MOV " + r + c + s, {"mov " + lower(r) + "," + lower(s)}};
      }
      case 5: {  // MOV segment register, register or memory
        const std::string r = word_registers[r1];
        const std::string s = pick(segment_registers);
        if (coin()) return {"MOV " + s + c + r, {"mov " + lower(s) + "," + lower(r)}};
        std::string segment;
        std::string prefix = segment_prefix(segment);
        Memory m = memory(segment);
        std::string size = coin(3) ? size_word("WORD") : "";
        return {prefix + "MOV " + s + c + size + m.text,
                {"mov " + lower(s) + ",WORD PTR " + m.shown}};
      }
      default: {  // MOV memory, segment register
        const std::string s = pick(segment_registers);
        std::string segment;
        std::string prefix = segment_prefix(segment);
        Memory m = memory(segment);
        return {prefix + "MOV " + m.text + c + s, {"mov WORD PTR " + m.shown + "," + lower(s)}};
      }
    }
  }

  // The immediate-to-register/memory opcode: C6/C7 for MOV, F6/F7 for
  // TEST, 80/81 for the arithmetic words and 82 for a byte destination
  // with an immediate in -128..127.
  static int immediate_opcode(int n, int width, uint16_t value) {
    if (n == 0) return 0xC6 + width;
    if (n == 9) return 0xF6 + width;
    if (width == 1) return 0x81;
    // Tested on the 16-bit form: 100 and 0xFFF0 (-16) give 82, while 200 lies outside the signed
    // range and gives 80.
    return (value <= 127 || value >= 0xFF80) ? 0x82 : 0x80;
  }

  Sample register_memory(const std::string& word, const std::string& op, int width,
                         const std::string& reg1, const std::string& c) {
    std::string segment;
    std::string prefix = segment_prefix(segment);
    Memory m = memory(segment);
    const std::string shown1 = lower(reg1);
    const std::string size = size_name(width);
    std::string size_text =
        (coin(3) && word != "LEA" && word != "LDS" && word != "LES") ? size_word(size) : "";
    const bool xchg = word == "XCHG";
    // XCHG and TEST also take the memory operand first.
    if ((xchg || word == "TEST" || word == "MOV" || coin(3)) && coin() && word != "LEA" &&
        word != "LDS" && word != "LES") {
      // With memory as destination LOCK may come in front, for about one in six; MOV and TEST,
      // which do not read, change and write back, never get it.
      std::string lock = (word != "MOV" && word != "TEST" && coin(6)) ? "LOCK " : "";
      std::string text = lock + prefix + word + " " + size_text + m.text + c + reg1;
      std::string shown;
      // This pair has an accumulator form of its own, which the listing prints without a size: MOV
      // [$1234],AL is expected as mov ds:0x1234,al.
      if (word == "MOV" && m.direct && (reg1 == "AL" || reg1 == "AX")) {
        shown = "mov " + m.shown + "," + shown1;
      } else {
        shown = op + " " + size + " PTR " + m.shown + "," + shown1;
      }
      return {text, {(lock.empty() ? "" : "lock ") + shown}};
    }
    std::string text = prefix + word + " " + reg1 + c + size_text + m.text;
    std::string shown;
    if (word == "MOV" && m.direct && (reg1 == "AL" || reg1 == "AX")) {
      shown = "mov " + shown1 + "," + m.shown;
    } else if (word == "LEA") {
      shown = "lea " + shown1 + "," + m.shown;
    } else if (word == "LDS" || word == "LES") {
      shown = op + " " + shown1 + ",DWORD PTR " + m.shown;
    } else if (xchg || word == "TEST") {
      // The order of the written operands is lost in the encoding, so TEST CX,[BX] is expected as
      // test WORD PTR [bx],cx.
      shown = op + " " + size + " PTR " + m.shown + "," + shown1;
    } else {
      shown = op + " " + shown1 + "," + size + " PTR " + m.shown;
    }
    return {text, {shown}};
  }

  // Builds the form with an immediate into memory, where length and opcode are checked besides the
  // text. n is the index into mov_group's table; 0 and 9, MOV and TEST, get no LOCK.
  Sample memory_first(const std::string& word, const std::string& op, int n) {
    std::string segment;
    std::string prefix = segment_prefix(segment);
    Memory m = memory(segment);
    const int width = below(2);
    const std::string size = size_name(width);
    uint16_t value = width ? word_value() : byte_value();
    unsigned shown_value = width ? value : (value & 0xFF);
    std::string lock = (n != 0 && n != 9 && coin(6)) ? "LOCK " : "";
    // The size word may also stand before the immediate.
    std::string text =
        coin(4) ? lock + prefix + word + " " + m.text + comma() + size_word(size) + number(value)
                : lock + prefix + word + " " + size_word(size) + m.text + comma() + number(value);
    Sample s{text,
             {(lock.empty() ? "" : "lock ") + op + " " + size + " PTR " + m.shown + "," +
              hex(shown_value)}};
    // The sum counts LOCK, the segment prefix, the opcode, the operand and the immediate: LOCK ES:
    // ADD WORD [BX+4],5 is 1 + 1 + 1 + 2 + 2 = 7 bytes.
    s.length = (lock.empty() ? 0 : 1) + (segment.empty() ? 0 : 1) + 1 + m.bytes + (width ? 2 : 1);
    s.opcode = immediate_opcode(n, width, value);
    return s;
  }

  // The names use only characters that read_word accepts, from @ to Z and the digits, so a name
  // put in lower case reads back the same after upper-casing.
  std::string label() {
    static const std::array<const char*, 7> names = {"L",    "L1", "AGAIN", "@@1",
                                                     "NEXT", "X9", "DONE"};
    return pick(names);
  }

  // `count` NOP bytes written with DB (empty for 0), and their texts.
  static std::string filler(int count, std::vector<std::string>& shown) {
    // Texts are appended to shown in address order, so a caller adds what precedes the filler
    // first. Every hundredth byte starts a new DB statement: 250 bytes take three of them, and 144
    // and $90 are the same byte.
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += i == 0 ? "DB 144" : (i % 100 == 0 ? "/DB $90" : ",$90");
      shown.push_back("nop");
    }
    return text;
  }

  Sample conditional_jump() {
    struct Word {
      const char* word;
      const char* shown;
    };
    static const std::array<Word, 35> words = {
        {{"JO", "jo"},       {"JNO", "jno"},   {"JB", "jb"},        {"JNAE", "jb"},
         {"JNB", "jae"},     {"JAE", "jae"},   {"JE", "je"},        {"JZ", "je"},
         {"JNE", "jne"},     {"JNZ", "jne"},   {"JBE", "jbe"},      {"JNA", "jbe"},
         {"JNBE", "ja"},     {"JA", "ja"},     {"LOOPN", "loopne"}, {"LOOPZ", "loope"},
         {"LOOPE", "loope"}, {"LOOP", "loop"}, {"JCXZ", "jcxz"},    {"JS", "js"},
         {"JNS", "jns"},     {"JP", "jp"},     {"JPE", "jp"},       {"JNP", "jnp"},
         {"JPO", "jnp"},     {"JL", "jl"},     {"JNGE", "jl"},      {"JNL", "jge"},
         {"JGE", "jge"},     {"JLE", "jle"},   {"JNG", "jle"},      {"JNLE", "jg"},
         {"JG", "jg"},       {"JC", "jb"},     {"JNC", "jae"}}};
    const Word& w = pick(words);
    const std::string l = label();
    Sample s;
    if (coin()) {  // backwards, up to the limit of -128
      // The displacement counts from the end of the two-byte jump, so k filler bytes give -(k +
      // 2); 126 gives the limit of -128.
      int k = between(0, 126);
      std::string fill = filler(k, s.expected);
      s.text = l + ":" + (k ? " " + fill + "/" : " ") + w.word + " " + l;
      s.expected.push_back(std::string(w.shown) + " {0}");
    } else {  // forwards, up to 127
      int k = between(0, 127);
      // The jump is pushed before its filler to keep address order. Its target lies behind the two
      // jump bytes and k more, and k is the displacement itself, at most 127.
      s.expected.push_back(std::string(w.shown) + " {" + std::to_string(2 + k) + "}");
      std::string fill = filler(k, s.expected);
      s.text = std::string(w.word) + " " + l + "/" + (k ? fill + "/" : "") + l + ": NOP";
      s.expected.push_back("nop");
    }
    return s;
  }

  Sample call_jmp() {
    const bool call = coin();
    const std::string word = call ? "CALL" : "JMP";
    const std::string op = call ? "call" : "jmp";
    switch (below(6)) {
      case 0: {  // far direct
        uint16_t segment = word_value();
        uint16_t offset = word_value();
        return {
            word + (coin() ? " FAR " : " ") + number(segment, false) + ":" + number(offset, false),
            {op + " " + hex(segment) + ":" + hex(offset)}};
      }
      case 1: {  // register
        const std::string r = pick(word_registers);
        return {word + (coin(3) ? " NEAR " : " ") + r, {op + " " + lower(r)}};
      }
      case 2: {  // memory, near or far
        std::string segment;
        std::string prefix = segment_prefix(segment);
        Memory m = memory(segment);
        // The disassembler reads a DS prefix on a near indirect jump or
        // call as the "notrack" prefix of later processors.
        Memory near_m = m;
        std::string near_op = op;
        if (segment == "DS") {
          near_op = "notrack " + op;
          // Only the register form drops its ds:, since the search needs the bracket: ds:[bx]
          // becomes [bx], while a direct ds:0x12 keeps the name.
          std::size_t ds = near_m.shown.find("ds:[");
          if (ds != std::string::npos) near_m.shown.erase(ds, 3);
        }
        // No size, NEAR and WORD all mean a near target through a word; FAR and DWORD mean a far
        // pointer and use the unchanged name, since notrack is shown on near forms alone.
        switch (below(5)) {
          case 0:
            return {prefix + word + " " + m.text, {near_op + " WORD PTR " + near_m.shown}};
          case 1:
            return {prefix + word + " NEAR " + m.text, {near_op + " WORD PTR " + near_m.shown}};
          case 2:
            return {prefix + word + " " + size_word("WORD") + m.text,
                    {near_op + " WORD PTR " + near_m.shown}};
          case 3:
            return {prefix + word + " FAR " + m.text, {op + " DWORD PTR " + m.shown}};
          default:
            return {prefix + word + " " + size_word("DWORD") + m.text,
                    {op + " DWORD PTR " + m.shown}};
        }
      }
      case 3: {  // backward label
        const std::string l = label();
        Sample s;
        // Half of the draws stop at 130, just past 126, the largest count a short backward jump
        // can span; the rest go up to 400.
        int k = coin() ? between(0, 130) : between(0, 400);
        std::string fill = filler(k, s.expected);
        int distance = coin(4) ? 1 : (coin(3) ? 2 : 0);  // NEAR, SHORT, none
        const char* distance_text = distance == 1 ? "NEAR " : (distance == 2 ? "SHORT " : "");
        if (call || distance == 2) {
          // SHORT is only taken when the label is within reach.
          if (!call && k > 126) distance_text = "";
        }
        s.text = l + ":" + (k ? " " + fill + "/" : " ") + word + " " + distance_text + l;
        // The target is the label at the statement's first byte. The length is left open, so a
        // two-byte and a three-byte jump to it both pass.
        s.expected.push_back(op + " {0}");
        return s;
      }
      case 4: {  // forward label
        const std::string l = label();
        Sample s;
        int distance = below(3);
        const char* distance_text = distance == 1 ? "NEAR " : (distance == 2 ? "SHORT " : "");
        // A forward jump without SHORT is expected to take three bytes even when the target is
        // near, and CALL takes three with any word. The length goes into the target: SHORT with k
        // = 5 gives {7}, otherwise {8}.
        const bool short_jump = !call && distance == 2;
        int k = short_jump ? between(0, 127) : (coin() ? between(0, 130) : between(0, 400));
        int length = short_jump ? 2 : 3;
        s.expected.push_back(op + " {" + std::to_string(length + k) + "}");
        std::string fill = filler(k, s.expected);
        s.text = word + " " + distance_text + l + "/" + (k ? fill + "/" : "") + l + ": NOP";
        s.expected.push_back("nop");
        return s;
      }
      default: {  // immediate displacement
        if (!call && coin()) {
          uint16_t value = byte_value();
          // The number is the displacement, not the target. 254 and -2 both have the low byte
          // 0xFE, which gives d = -2 and the target 2 - 2 = 0, the jump itself.
          int d = static_cast<int8_t>(value & 0xFF);
          return {"JMP SHORT " + number(value), {"jmp {" + std::to_string((2 + d) & 0xFFFF) + "}"}};
        }
        // The range leaves out what fits a byte, 0..255 and 65408..65535, so the three-byte form
        // is the one expected. The target is the displacement plus 3, cut to 16 bits.
        uint16_t value = static_cast<uint16_t>(between(256, 65407));
        return {word + (coin() ? " NEAR " : " ") + number(value),
                {op + " {" + std::to_string((3 + value) & 0xFFFF) + "}"}};
      }
    }
  }

  Sample shift() {
    static const std::array<const char*, 8> words = {"RCL", "RCR", "ROL", "ROR",
                                                     "SAL", "SAR", "SHL", "SHR"};
    std::string word = pick(words);
    std::string op = word == "SAL" ? "shl" : lower(word);
    const bool by_cl = coin();
    const std::string count = by_cl ? "CL" : "1";
    const std::string count_shown = by_cl ? "cl" : "1";
    // One time in five a blank alone parts the register from the count, as in ROL AX CL. The
    // memory form draws its own comma and does not use this.
    std::string separator = coin(5) ? " " : comma();
    if (coin()) {
      int width = below(2);
      std::string r = width ? pick(word_registers) : pick(byte_registers);
      return {word + " " + r + separator + count, {op + " " + lower(r) + "," + count_shown}};
    }
    std::string segment;
    std::string prefix = segment_prefix(segment);
    Memory m = memory(segment);
    int width = below(2);
    return {prefix + word + " " + size_word(size_name(width)) + m.text + comma() + count,
            {op + " " + size_name(width) + " PTR " + m.shown + "," + count_shown}};
  }

  Sample ret_group() {
    switch (below(8)) {
      case 0: {
        bool far = coin();
        if (coin()) return {far ? "RETF" : "RET", {far ? "retf" : "ret"}};
        uint16_t value = word_value();
        return {std::string(far ? "RETF " : "RET ") + number(value),
                {std::string(far ? "retf " : "ret ") + hex(value)}};
      }
      case 1:
        // Both are two-byte instructions whose second byte is the base ten, which the listing
        // shows as an operand.
        return coin() ? Sample{"AAM", {"aam 0xa"}} : Sample{"AAD", {"aad 0xa"}};
      case 2: {  // IN
        bool word = coin();
        std::string a = word ? "AX" : "AL";
        if (coin()) return {"IN " + a + comma() + "DX", {"in " + lower(a) + ",dx"}};
        uint16_t port = byte_value();
        return {"IN " + a + comma() + number(port), {"in " + lower(a) + "," + hex(port & 0xFF)}};
      }
      case 3: {  // OUT
        bool word = coin();
        std::string a = word ? "AX" : "AL";
        if (coin()) return {"OUT DX" + comma() + a, {"out dx," + lower(a)}};
        uint16_t port = byte_value();
        return {"OUT " + number(port) + comma() + a, {"out " + hex(port & 0xFF) + "," + lower(a)}};
      }
      case 4: {  // INT
        uint16_t n = byte_value();
        // Interrupt 3 has a one-byte instruction, listed as int3 without an operand, and is
        // written here as the plain digit.
        if ((n & 0xFF) == 3 && n == 3) return {"INT 3", {"int3"}};
        return {"INT " + number(n), {"int " + hex(n & 0xFF)}};
      }
      default: {  // MUL, IMUL, DIV, IDIV
        static const std::array<const char*, 4> words = {"MUL", "IMUL", "DIV", "IDIV"};
        std::string word = pick(words);
        int width = below(2);
        if (coin()) {
          std::string r = width ? pick(word_registers) : pick(byte_registers);
          return {word + " " + r, {lower(word) + " " + lower(r)}};
        }
        std::string segment;
        std::string prefix = segment_prefix(segment);
        Memory m = memory(segment);
        return {prefix + word + " " + size_word(size_name(width)) + m.text,
                {lower(word) + " " + size_name(width) + " PTR " + m.shown}};
      }
    }
  }

  // "ST(i)", "ST i", "ST(i),ST" as first operand, or "ST,ST(i)".
  std::string stack_text(int i, bool dest_is_st) {
    std::string index = coin(4) ? "ST " + std::to_string(i) : "ST(" + std::to_string(i) + ")";
    if (dest_is_st) return "ST" + comma() + index;
    return coin() ? index : index + comma() + "ST";
  }

  Sample fpu() {
    // The WAIT or segment prefixes before the instruction.
    std::string segment;
    std::string prefix;
    bool explicit_wait = coin(8);
    const int family = below(7);
    const bool memory_form_possible = family != 5 && family != 6;
    if (memory_form_possible && coin(5)) {
      segment = pick(segment_registers);
    }
    // Captures by reference and reads the segment when called, so a branch that has no memory
    // operand must clear it first. WAIT and segment come in either order, with the same expected
    // text.
    auto prefixes = [&]() {
      std::string seg = segment.empty() ? "" : segment + (coin() ? ": " : " ");
      std::string wait = explicit_wait ? std::string(coin() ? "FWAIT " : "WAIT ") : "";
      return coin() ? wait + seg : seg + wait;
    };
    switch (family) {
      case 0: {  // FADD group
        static const std::array<const char*, 8> words = {"FADD", "FMUL",  "FCOM", "FCOMP",
                                                         "FSUB", "FSUBR", "FDIV", "FDIVR"};
        const int n = below(8);
        const std::string word = words[static_cast<std::size_t>(n)];
        const std::string op = lower(word);
        if (coin()) {
          Memory m = memory(segment);
          std::string size = coin() ? "DWORD" : "QWORD";
          return {prefixes() + word + " " + size_word(size) + m.text,
                  {op + " " + size + " PTR " + m.shown}};
        }
        segment.clear();
        const int i = below(8);
        const bool dest_is_st = coin();
        std::string text = prefixes() + word + " " + stack_text(i, dest_is_st);
        std::string st = "st(" + std::to_string(i) + ")";
        // The compare words have one form, with ST understood, so either way of writing the
        // operands shows just the register.
        if (n == 2 || n == 3) return {text, {op + " " + st}};
        // Here the destination matters: FSUB ST,ST(3) is expected as fsub st,st(3) and FSUB
        // ST(3),ST as fsub st(3),st.
        return {text, {op + " " + (dest_is_st ? "st," + st : st + ",st")}};
      }
      case 1: {  // FIADD group
        static const std::array<const char*, 8> words = {"FIADD", "FIMUL",  "FICOM", "FICOMP",
                                                         "FISUB", "FISUBR", "FIDIV", "FIDIVR"};
        const std::string word = pick(words);
        Memory m = memory(segment);
        std::string size = coin() ? "DWORD" : "WORD";
        return {prefixes() + word + " " + size_word(size) + m.text,
                {lower(word) + " " + size + " PTR " + m.shown}};
      }
      case 2: {  // FLD group
        static const std::array<const char*, 3> words = {"FLD", "FST", "FSTP"};
        const std::string word = pick(words);
        if (coin()) {
          Memory m = memory(segment);
          std::string size = pick(std::array<const char*, 3>{"DWORD", "QWORD", "TBYTE"});
          // FST has no ten-byte form, unlike FLD and FSTP, so the size is replaced.
          if (word == "FST" && size == "TBYTE") size = "QWORD";
          return {prefixes() + word + " " + size_word(size) + m.text,
                  {lower(word) + " " + size + " PTR " + m.shown}};
        }
        segment.clear();
        const int i = below(8);
        std::string index = "ST(" + std::to_string(i) + ")";
        std::string text = prefixes() + word + " " + (coin() ? index : "ST" + comma() + index);
        return {text, {lower(word) + " st(" + std::to_string(i) + ")"}};
      }
      case 3: {  // FLDENV group
        struct Word {
          const char* word;
          const char* shown;
          const char* size;
          bool waits;
        };
        // The size belongs to the instruction, and is empty where the listing shows none. The last
        // four rows are the no-wait forms, entered under the waiting name that a WAIT in front
        // gives them; the n is put back below when there is none.
        static const std::array<Word, 13> words = {{{"FLDENV", "fldenv", "", true},
                                                    {"FLDCW", "fldcw", "WORD PTR ", true},
                                                    {"FSTENV", "fstenv", "", true},
                                                    {"FSTCW", "fstcw", "WORD PTR ", true},
                                                    {"FBSTP", "fbstp", "TBYTE PTR ", true},
                                                    {"FBLD", "fbld", "TBYTE PTR ", true},
                                                    {"FRSTOR", "frstor", "", true},
                                                    {"FSAVE", "fsave", "", true},
                                                    {"FSTSW", "fstsw", "WORD PTR ", true},
                                                    {"FNSAVE", "fsave", "", false},
                                                    {"FNSTCW", "fstcw", "WORD PTR ", false},
                                                    {"FNSTENV", "fstenv", "", false},
                                                    {"FNSTSW", "fstsw", "WORD PTR ", false}}};
        const Word& w = pick(words);
        Memory m = memory(segment);
        // The written size has no influence: FLDCW with QWORD PTR is still expected as WORD PTR.
        static const std::array<const char*, 6> sizes = {"",       "BYTE PTR ",  "WORD PTR ",
                                                         "DWORD ", "QWORD PTR ", "TBYTE PTR "};
        std::string shown = w.shown;
        // Without WAIT of its own or written before it, a no-wait form is
        // shown with its "n".
        if (!w.waits && !explicit_wait) shown = "fn" + shown.substr(1);
        return {prefixes() + w.word + " " + pick(sizes) + m.text, {shown + " " + w.size + m.shown}};
      }
      case 4: {  // FILD group
        static const std::array<const char*, 3> words = {"FILD", "FIST", "FISTP"};
        const std::string word = pick(words);
        Memory m = memory(segment);
        std::string size = pick(std::array<const char*, 3>{"WORD", "DWORD", "QWORD"});
        if (word == "FIST" && size == "QWORD") size = "DWORD";
        return {prefixes() + word + " " + size_word(size) + m.text,
                {lower(word) + " " + size + " PTR " + m.shown}};
      }
      case 5: {  // FADDP group
        static const std::array<const char*, 8> words = {"FADDP", "FMULP",  "FSUBP", "FSUBRP",
                                                         "FDIVP", "FDIVRP", "FFREE", "FXCH"};
        const int n = below(8);
        const std::string word = words[static_cast<std::size_t>(n)];
        // Without an operand the register is ST(1), so FADDP is expected as faddp st(1),st.
        int i = 1;
        std::string text = prefixes() + word;
        if (!coin(4)) {
          i = below(8);
          // FFREE and FXCH, at index 6 and 7, take a single register; the popping words accept the
          // pair in either order.
          text += " " + (n >= 6 ? "ST(" + std::to_string(i) + ")" : stack_text(i, coin()));
        }
        std::string st = "st(" + std::to_string(i) + ")";
        return {text, {lower(word) + " " + (n >= 6 ? st : st + ",st")}};
      }
      default: {  // no-operand group
        // The four no-wait words must stay last, from index 29 on, because the index decides which
        // names lose their n; FNOP at the front is no such form.
        static const std::array<const char*, 33> words = {
            "FNOP",   "FCHS",    "FABS",    "FTST",    "FXAM",    "FLD1",  "FLDL2T",
            "FLDL2E", "FLDPI",   "FLDLG2",  "FLDLN2",  "FLDZ",    "F2XM1", "FYL2X",
            "FPTAN",  "FPATAN",  "FXTRACT", "FDECSTP", "FINCSTP", "FPREM", "FYL2XP1",
            "FSQRT",  "FRNDINT", "FSCALE",  "FENI",    "FDISI",   "FCLEX", "FINIT",
            "FCOMPP", "FNCLEX",  "FNDISI",  "FNENI",   "FNINIT"};
        const int n = below(33);
        std::string word = words[static_cast<std::size_t>(n)];
        std::string shown = lower(word);
        // Written after a WAIT, FNINIT loses fn and gets f, giving finit. This comes before the
        // 8087 check, so FNENI is already feni there.
        if (n >= 29 && explicit_wait) shown = "f" + shown.substr(2);
        if (shown == "feni" || shown == "fdisi" || shown == "fneni" || shown == "fndisi") {
          shown += "(8087 only)";
        }
        return {prefixes() + word, {shown}};
      }
    }
  }
};

// "jmp {5}" with the statement at `base` -> "jmp 0x..": targets wrap within
// the 64K segment the statement lies in (each file stays below 64K).
std::string resolve_targets(const std::string& text, unsigned base) {
  // Only the first target in a text is replaced, and a text without one comes back as it is. At
  // base 0x10 the target {65533} gives 0x1000D, cut to 0xd.
  std::size_t open = text.find('{');
  if (open == std::string::npos) return text;
  std::size_t close = text.find('}', open);
  unsigned offset = static_cast<unsigned>(std::stoul(text.substr(open + 1, close - open - 1)));
  return text.substr(0, open) + hex((base + offset) & 0xFFFF) + text.substr(close + 1);
}

// Ties a sample to where its bytes lie in one file. The pointer refers into the test's samples
// vector, which is const and outlives these entries.
struct Placed {
  const Sample* sample;
  std::string object_code;
  unsigned base;
  unsigned length;
  int opcode;  // the first byte after the prefixes
};

// Skips the segment prefixes and LOCK, the only prefixes on samples that carry an expected opcode;
// REP and WAIT are not skipped. Gives -1 when nothing else is left.
int first_byte_after_prefixes(const std::string& bytes) {
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E && b != 0xF0) return b;
  }
  return -1;
}

TEST(Differential, GeneratedStatementsAgreeWithTheDisassembler) {
  if (!objdump_available()) GTEST_SKIP() << "objdump is not installed";
  Generator generator(20240611);
  const std::vector<Sample> samples = generator.all();

  std::vector<std::string> failures;
  std::vector<std::vector<Placed>> files(1);
  std::vector<std::string> file_bytes(1);
  for (const Sample& s : samples) {
    AsmRun run = assemble(s.text);
    std::string bytes;
    // Anything on the console counts as a failure, even with a good result. A failing statement is
    // noted and skipped, so the others are still compared.
    if (!run.result || !run.console.empty() || !numeric_bytes(run.object_code, bytes)) {
      failures.push_back("\"" + s.text + "\" does not assemble: " + run.object_code + " " +
                         run.console);
      continue;
    }
    std::string* image = &file_bytes.back();
    // The 32 spare bytes cover up to 15 of padding before the statement and the 16 NOPs added at
    // the end. Keeping a file below 64K lets addresses and wrapped targets agree.
    if (image->size() + bytes.size() + 32 > 0xF000) {
      files.emplace_back();
      file_bytes.emplace_back();
      // emplace_back may move the strings, so the pointer is taken again.
      image = &file_bytes.back();
    }
    while (image->size() % 16 != 0) image->push_back('\x90');
    // Recorded after the padding and before the bytes are appended, when the image size is the
    // statement's address.
    files.back().push_back({&s, run.object_code, static_cast<unsigned>(image->size()),
                            static_cast<unsigned>(bytes.size()), first_byte_after_prefixes(bytes)});
    *image += bytes;
  }

  std::size_t compared = 0;
  for (std::size_t f = 0; f < files.size(); ++f) {
    // The closing NOPs give the last statement a following instruction, which the boundary check
    // needs.
    file_bytes[f] += std::string(16, '\x90');
    std::map<unsigned, std::string> listing = disassemble_bytes(file_bytes[f]);
    ASSERT_FALSE(listing.empty()) << "objdump gave no listing";
    for (const Placed& p : files[f]) {
      std::string got;
      std::string expected;
      for (const std::string& e : p.sample->expected) {
        if (!expected.empty()) expected += " ; ";
        expected += resolve_targets(e, p.base);
      }
      auto it = listing.find(p.base);
      bool aligned = it != listing.end();
      // Gathers the instructions that begin within the statement's bytes. With base 0x20 and
      // length 3 these are the ones at 0x20 to 0x22.
      for (; it != listing.end() && it->first < p.base + p.length; ++it) {
        if (!got.empty()) got += " ; ";
        got += it->second;
      }
      // The statement's last instruction must end with its bytes.
      if (listing.find(p.base + p.length) == listing.end()) aligned = false;
      // The note is appended to the shown text, so a wrong length makes the comparison fail even
      // when the instructions agree; -1 leaves the length unchecked. The opcode below works the
      // same way.
      if (p.sample->length >= 0 && static_cast<unsigned>(p.sample->length) != p.length) {
        got += " (" + std::to_string(p.length) + " bytes, not " + std::to_string(p.sample->length) +
               ")";
      }
      if (p.sample->opcode >= 0 && p.opcode != p.sample->opcode) {
        got += " (opcode " + hex(static_cast<unsigned>(p.opcode)) + ", not " +
               hex(static_cast<unsigned>(p.sample->opcode)) + ")";
      }
      ++compared;
      if (!aligned || got != expected) {
        failures.push_back(
            "\"" + p.sample->text + "\" -> " + p.object_code + "\n    shown:    " + got +
            (aligned ? "" : " (instruction boundaries differ)") + "\n    expected: " + expected);
      }
    }
  }
  EXPECT_GT(compared, 20000u);
  std::string report;
  for (std::size_t i = 0; i < failures.size() && i < 40; ++i) report += failures[i] + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << samples.size()
                                << " statements disagree:\n"
                                << report;
}

}  // namespace
}  // namespace lit::assembler::asm_test
