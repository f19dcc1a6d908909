// The operand parser on its own: values and sums, token kinds, size words,
// and what each operand parser makes of its operand.
#include "assembler/operand_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lit::assembler {
namespace {

// Readable test names: the case's number, then its text with every
// symbol spelled out ("5-3+1" gives 0_5_minus_3_plus_1); the same words,
// without the number, stand for the case in test listings.
const char* word_for_symbol(char ch) {
  // A character without a word here, such as a blank, gives null and only separates its neighbours
  // in the name.
  switch (ch) {
    case '+':
      return "plus";
    case '-':
      return "minus";
    case '*':
      return "times";
    case ',':
      return "comma";
    case '$':
      return "hex";
    case '<':
      return "lt";
    case '>':
      return "gt";
    case ':':
      return "colon";
    case ';':
      return "semicolon";
    case '/':
      return "slash";
    case '[':
      return "open";
    case ']':
      return "close";
    case '(':
      return "lparen";
    case ')':
      return "rparen";
    case '#':
      return "hash";
    case '@':
      return "at";
    case '.':
      return "dot";
    case '\'':
      return "quote";
    default:
      return nullptr;
  }
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name. "5 +3" becomes
// "5_plus_3": the blank sets gap, the plus is written as a word, and the word sets gap again for
// the 3.
std::string spelled_out(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char ch : text) {
    bool letter = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    const char* word = letter ? nullptr : word_for_symbol(ch);
    if (!letter && !word) {
      gap = true;
      continue;
    }
    // No underscore goes in front of the first piece, and letters or digits that follow one
    // another stay together.
    if (!name.empty() && (gap || word || !letter)) name.push_back('_');
    if (word)
      name += word;
    else
      name.push_back(ch);
    gap = word != nullptr;
  }
  // The empty operand is a test case too and needs a printable name.
  return name.empty() ? "empty" : name;
}

// Works with each case struct that has a text member. The index in front keeps names unique where
// two texts spell out alike, as GoogleTest requires.
struct NameFromText {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::to_string(info.index) + "_" + spelled_out(info.param.text);
  }
};

// A statement's operand text, read the way the driver starts a statement.
class ParserFixture {
 public:
  // The order matters: the text must be complete before start_run, and read_char must load the
  // first character, because the parser looks at upper() before it reads on. No token is scanned
  // here, so tests of operand parsers call next_operand_token first, while parse_sum can be called
  // at once.
  explicit ParserFixture(std::string_view text) {
    source.start_inline_input();
    for (char ch : text) source.append_inline_input(ch);
    source.start_run();
    source.read_char();
    source.skip_blanks();
    source.mark_statement_start();
    parser.start_statement();
  }

  // Members are built in the order they are declared. errors takes references to console, source
  // and code, and parser takes source and errors, so each must stay below what it uses.
  CapturedConsole console;
  AsmSource source;
  ObjectCode code{console};
  AsmErrorReporter errors{console, source, code};
  OperandParser parser{source, errors};
};

// value is compared only when found is true. An erroneous number can still be found, so error and
// found are independent.
struct SumCase {
  const char* text;
  bool found;
  uint16_t value;
  const char* error;  // "" when no error is expected
};
// GoogleTest finds this overload through the namespace of the argument and uses it in listings and
// failure messages. Without it the struct would be shown as raw bytes, pointers included.
void PrintTo(const SumCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class ParseSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(ParseSum, ValueAndError) {
  const SumCase& c = GetParam();
  ParserFixture f(c.text);
  uint16_t value = 0;
  EXPECT_EQ(f.parser.parse_sum(value), c.found);
  if (c.found) {
    EXPECT_EQ(value, c.value);
  }
  // A case without an error demands an empty console, so an unexpected message fails it too. Where
  // an error is expected, only its text is searched for, because the output also repeats the
  // statement.
  if (*c.error == '\0') {
    EXPECT_EQ(f.console.text(), "");
  } else {
    EXPECT_NE(f.console.text().find(std::string("^Error: ") + c.error), std::string::npos)
        << f.console.text();
  }
}

// The large values follow from 16-bit wrapping: "-1" is 65535 and "65536" is 0. "123456789" keeps
// its first eight digits, and 12345678 mod 65536 is 24910; in "0000000012" the eight digits kept
// are all zeros. 'ABC' loses its first character and leaves 0x4243. "5 +3" stops at the blank, and
// "- 5" fails because no blank may follow the sign.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseSum,
    ::testing::Values(SumCase{"5-3+1", true, 3, ""}, SumCase{"5-3-1", true, 1, ""},
                      SumCase{"-1", true, 65535, ""}, SumCase{"+7", true, 7, ""},
                      SumCase{"255", true, 255, ""}, SumCase{"65535", true, 65535, ""},
                      SumCase{"65536", true, 0, ""}, SumCase{"123456789", true, 24910, ""},
                      SumCase{"0000000012", true, 0, ""}, SumCase{"(5)", true, 5, ""},
                      SumCase{"(5)+(2)", true, 7, ""}, SumCase{"$FFFF", true, 65535, ""},
                      SumCase{"$ff", true, 255, ""}, SumCase{"$1234+1", true, 0x1235, ""},
                      SumCase{"$10000", true, 0, "Overflow"},
                      SumCase{"$", true, 0, "Hex number exp"}, SumCase{"'A'", true, 0x41, ""},
                      SumCase{"'a'", true, 0x61, ""}, SumCase{"'AB'", true, 0x4142, ""},
                      SumCase{"\"AB\"", true, 0x4142, ""}, SumCase{"''", true, 0, ""},
                      SumCase{"'ABC'", true, 0x4243, "Overflow"}, SumCase{"'A'+1", true, 0x42, ""},
                      SumCase{"5 +3", true, 5, ""}, SumCase{"5+BX", true, 5, ""},
                      SumCase{"- 5", false, 0, ""}, SumCase{"BX", false, 0, ""},
                      SumCase{"(BX)", false, 0, ""}, SumCase{"", false, 0, ""}),
    NameFromText());

// Checks the position of the source, which the table above does not see. After "5+BX" the plus is
// unread again, so the scanner can deliver it as a token of its own before the register.
TEST(ParseSum, LeavesAPlusBeforeARegisterForTheScanner) {
  ParserFixture f("5+BX");
  uint16_t value = 0;
  ASSERT_TRUE(f.parser.parse_sum(value));
  EXPECT_EQ(f.source.upper(), '+');
  ParserFixture g("BX");
  ASSERT_FALSE(g.parser.parse_sum(value));
  EXPECT_EQ(g.source.upper(), 'B');  // the scan is back where it began
}

// value matters only for byte, word and far tokens; the other kinds carry 0 as a filler. For a far
// address it is the offset.
struct TokenCase {
  const char* text;
  TokenKind kind;
  uint16_t value;
};
void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class ScanToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ScanToken, Kind) {
  const TokenCase& c = GetParam();
  ParserFixture f(c.text);
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), c.kind) << c.text;
  if (c.kind == TokenKind::byte_value || c.kind == TokenKind::word_value ||
      c.kind == TokenKind::far_address) {
    EXPECT_EQ(f.parser.token_value, c.value) << c.text;
  }
  // None of the texts in this table may cause a message, not even the lone "-" or "#".
  EXPECT_EQ(f.console.text(), "");
}

// The numbers sit on both sides of the byte limits: 255 and -128 (65408) are bytes, 256 and -129
// (65407) are words. "STX" shows that ST must be the whole word. "_A" is an other_char because a
// word may start with "@" or a letter but not with an underscore.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScanToken,
    ::testing::Values(
        TokenCase{"255", TokenKind::byte_value, 255}, TokenCase{"256", TokenKind::word_value, 256},
        TokenCase{"-1", TokenKind::byte_value, 65535},
        TokenCase{"-128", TokenKind::byte_value, 65408},
        TokenCase{"-129", TokenKind::word_value, 65407},
        TokenCase{"$1234:$5678", TokenKind::far_address, 0x5678},
        TokenCase{"1 : 2", TokenKind::far_address, 2},
        TokenCase{"FAR", TokenKind::distance_word, 0},
        TokenCase{"near", TokenKind::distance_word, 0},
        TokenCase{"SHORT", TokenKind::distance_word, 0}, TokenCase{"ST", TokenKind::stack_top, 0},
        TokenCase{"STX", TokenKind::word_token, 0}, TokenCase{"AL", TokenKind::word_token, 0},
        TokenCase{"@@1", TokenKind::word_token, 0}, TokenCase{"[", TokenKind::open_bracket, 0},
        TokenCase{"]", TokenKind::close_bracket, 0}, TokenCase{"+", TokenKind::plus_sign, 0},
        TokenCase{",", TokenKind::comma, 0}, TokenCase{";", TokenKind::end_of_statement, 0},
        TokenCase{"/NOP", TokenKind::end_of_statement, 0},
        TokenCase{"", TokenKind::end_of_statement, 0}, TokenCase{"#", TokenKind::other_char, 0},
        TokenCase{"-", TokenKind::other_char, 0}, TokenCase{"_A", TokenKind::other_char, 0}),
    NameFromText());

// The plus belongs to the first symbol, and the blank ends it. "<" makes a byte value and ">" a
// word value, whatever the name is.
TEST(ScanToken, SymbolsKeepTheirTextUpperCased) {
  ParserFixture f("<x+2 >Name_1");
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::byte_value);
  EXPECT_TRUE(f.parser.symbolic);
  EXPECT_EQ(f.parser.symbol_name, "X+2");
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::word_value);
  EXPECT_EQ(f.parser.symbol_name, "NAME_1");
}

// The name has 26 letters and 10 digits. The first 32 characters are kept, which ends it at "5";
// the remaining four are read and dropped, so the next token is the semicolon and not "6789".
TEST(ScanToken, SymbolTextKeepsThirtyTwoCharacters) {
  ParserFixture f(">ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;");
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.symbol_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::end_of_statement);
}

// The missing name is reported, yet the token remains a byte value, so an operand parser can
// continue with it. The caret stands one place behind the "<", where the scan had arrived.
TEST(ScanToken, SymbolWithoutName) {
  ParserFixture f("<");
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::byte_value);
  EXPECT_EQ(f.console.text(), "\n<\n ^Error: Symbol Name Exp\n");
}

// The second scan returns before it touches the source. This lets the operand parsers ask for one
// token more at the end of a statement without running into the text behind it.
TEST(ScanToken, EndOfStatementIsSticky) {
  ParserFixture f("; NOP");
  f.parser.next_operand_token();
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::end_of_statement);
  EXPECT_EQ(f.source.upper(), ';');
}

// The whole "1:2" has been read when the error is reported, so the caret comes after three
// characters. An empty message prints as a bare "^Error". The kind is still the other_char that
// start_statement set.
TEST(ScanToken, FarAddressWhereForbiddenIsASyntaxError) {
  ParserFixture f("1:2");
  f.parser.far_forbidden = true;
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.kind(), TokenKind::other_char);  // the kind stays as it was
  EXPECT_EQ(f.console.text(), "\n1:2\n   ^Error\n");
}

// following is the kind of the token after the size word and an optional PTR, which is the one the
// operand parsers would see.
struct SizeCase {
  const char* text;
  OperandSize size;
  TokenKind following;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class SizeWords : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeWords, SetTheOperandSize) {
  const SizeCase& c = GetParam();
  ParserFixture f(c.text);
  f.parser.next_operand_token();
  EXPECT_EQ(f.parser.operand_size, c.size) << c.text;
  EXPECT_EQ(f.parser.kind(), c.following) << c.text;
}

// The size words match as whole words and in either case. "WORDS" is therefore an ordinary word,
// and PTR without a size word in front of it is one as well; both leave the size at none.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeWords,
    ::testing::Values(SizeCase{"BYTE PTR [BX]", OperandSize::byte_size, TokenKind::open_bracket},
                      SizeCase{"BYTE [BX]", OperandSize::byte_size, TokenKind::open_bracket},
                      SizeCase{"word ptr 5", OperandSize::word_size, TokenKind::byte_value},
                      SizeCase{"DWORD PTR X", OperandSize::dword_size, TokenKind::word_token},
                      SizeCase{"QWORD [SI]", OperandSize::qword_size, TokenKind::open_bracket},
                      SizeCase{"TBYTE PTR ST", OperandSize::tbyte_size, TokenKind::stack_top},
                      SizeCase{"PTR [BX]", OperandSize::none, TokenKind::word_token},
                      SizeCase{"WORDS [BX]", OperandSize::none, TokenKind::word_token},
                      SizeCase{"[BX]", OperandSize::none, TokenKind::open_bracket}),
    NameFromText());

// When recognised is false the fields after it are not compared and hold fillers.
struct MemoryCase {
  const char* text;
  bool recognised;
  uint8_t mod;
  uint8_t rm;
  ValueSize size;
  uint16_t number;
  const char* symbol;  // "" for a numeric displacement
  const char* error;   // "" when no error is expected
};
void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class MemoryOperands : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryOperands, ModRmAndDisplacement) {
  const MemoryCase& c = GetParam();
  ParserFixture f(c.text);
  f.parser.next_operand_token();
  MemoryOperand m;
  ASSERT_EQ(f.parser.parse_memory_operand(m), c.recognised) << c.text;
  if (c.recognised) {
    EXPECT_EQ(m.mod, c.mod) << c.text;
    EXPECT_EQ(m.rm, c.rm) << c.text;
    // The reg field, which lies between mod and r/m, must still be zero here. "[BP+300]" gives 2 *
    // 64 + 6 = 134.
    EXPECT_EQ(m.modrm_base, c.mod * 64 + c.rm) << c.text;
    EXPECT_EQ(m.displacement_size, c.size) << c.text;
    EXPECT_EQ(m.displacement.number, c.number) << c.text;
    EXPECT_EQ(m.displacement.symbolic, *c.symbol != '\0') << c.text;
    EXPECT_EQ(m.displacement.symbol, c.symbol) << c.text;
  }
  if (*c.error == '\0') {
    EXPECT_EQ(f.console.text(), "") << c.text;
  } else {
    EXPECT_NE(f.console.text().find(c.error), std::string::npos) << f.console.text();
  }
  // The parser forbids far addresses while it works and must put the flag back on success as well
  // as on refusal.
  EXPECT_FALSE(f.parser.far_forbidden);
}

// "[BP]" needs mod 1 and a zero byte, because mod 0 with r/m 6 is the direct form used by
// "[1234]". "[SI+200]" takes a word since 200 exceeds 127, and "[BX+2+<X]" because a symbol and a
// number are combined. "[AX]" is reported and skipped, which leaves no register and so a direct
// address of 0. In "[BX+1:2]" the refused address leaves the BX token current, so BX is counted
// again without effect and 1 is never added.
INSTANTIATE_TEST_SUITE_P(
    Operands, MemoryOperands,
    ::testing::Values(
        MemoryCase{"[BX+SI+4]", true, 1, 0, ValueSize::byte, 4, "", ""},
        MemoryCase{"[BX+DI]", true, 0, 1, ValueSize::none, 0, "", ""},
        MemoryCase{"[BP+SI]", true, 0, 2, ValueSize::none, 0, "", ""},
        MemoryCase{"[BP+DI]", true, 0, 3, ValueSize::none, 0, "", ""},
        MemoryCase{"[SI]", true, 0, 4, ValueSize::none, 0, "", ""},
        MemoryCase{"[DI]", true, 0, 5, ValueSize::none, 0, "", ""},
        MemoryCase{"[BX]", true, 0, 7, ValueSize::none, 0, "", ""},
        MemoryCase{"[BP]", true, 1, 6, ValueSize::byte, 0, "", ""},
        MemoryCase{"[BP+300]", true, 2, 6, ValueSize::word, 300, "", ""},
        MemoryCase{"[1234]", true, 0, 6, ValueSize::word, 1234, "", ""},
        MemoryCase{"[5]", true, 0, 6, ValueSize::word, 5, "", ""},
        MemoryCase{"[BX][SI]", true, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"[SI][BX]", true, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"4[BX]", true, 1, 7, ValueSize::byte, 4, "", ""},
        MemoryCase{"[BX+SI+BX]", true, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"[SI+200]", true, 2, 4, ValueSize::word, 200, "", ""},
        MemoryCase{"[SI+127]", true, 1, 4, ValueSize::byte, 127, "", ""},
        MemoryCase{"[SI-128]", true, 1, 4, ValueSize::byte, 65408, "", ""},
        MemoryCase{"[SI-129]", true, 2, 4, ValueSize::word, 65407, "", ""},
        MemoryCase{"[DI+2+3]", true, 1, 5, ValueSize::byte, 5, "", ""},
        MemoryCase{"[DI+2][3]", true, 1, 5, ValueSize::byte, 5, "", ""},
        MemoryCase{"[BX+<X]", true, 1, 7, ValueSize::byte, 0, "X", ""},
        MemoryCase{"[BX+>X]", true, 2, 7, ValueSize::word, 0, "X", ""},
        MemoryCase{"[BX+2+<X]", true, 2, 7, ValueSize::word, 2, "X", ""},
        MemoryCase{"[<X]", true, 0, 6, ValueSize::word, 0, "X", ""},
        MemoryCase{"[<X+<Y]", true, 0, 6, ValueSize::word, 0, "Y", ""},
        MemoryCase{"[<A][<B]", true, 0, 6, ValueSize::word, 0, "B", ""},
        MemoryCase{"[BX+BP]", true, 0, 0, ValueSize::none, 0, "", "Bad Register Combination"},
        MemoryCase{"[SI+DI]", true, 0, 0, ValueSize::none, 0, "", "Bad Register Combination"},
        MemoryCase{"[AX]", true, 0, 6, ValueSize::word, 0, "", "Comma or Line End Exp"},
        MemoryCase{"[BX+1:2]", true, 0, 7, ValueSize::none, 0, "", "^Error\n"},
        MemoryCase{"5", false, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"BX", false, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"X", false, 0, 0, ValueSize::none, 0, "", ""},
        MemoryCase{"", false, 0, 0, ValueSize::none, 0, "", ""}),
    NameFromText());

// An instruction parser can go straight on to the second operand after a memory operand; the comma
// is never the current token at that point.
TEST(MemoryOperands, ReadsPastTheCommaThatEndsIt) {
  ParserFixture f("[BX],AX");
  f.parser.next_operand_token();
  MemoryOperand m;
  ASSERT_TRUE(f.parser.parse_memory_operand(m));
  EXPECT_EQ(f.parser.kind(), TokenKind::word_token);
  EXPECT_EQ(f.source.current_word(), "AX");
}

// The same token must be usable by another parser after a refusal. "5" is then read as an
// immediate, and "BX,5" as register 3 of word width with the 5 as the current token.
TEST(MemoryOperands, NotRecognisedLeavesTheTokenForTheNextParser) {
  ParserFixture f("5");
  f.parser.next_operand_token();
  MemoryOperand m;
  ASSERT_FALSE(f.parser.parse_memory_operand(m));
  EXPECT_EQ(f.parser.kind(), TokenKind::byte_value);
  ImmediateOperand immediate;
  ASSERT_TRUE(f.parser.parse_immediate(immediate));
  EXPECT_EQ(immediate.value.number, 5);

  ParserFixture g("BX,5");
  g.parser.next_operand_token();
  ASSERT_FALSE(g.parser.parse_memory_operand(m));
  RegisterOperand reg;
  ASSERT_TRUE(g.parser.parse_register(reg));
  EXPECT_EQ(reg.number, 3);
  EXPECT_TRUE(reg.word);
  EXPECT_EQ(g.parser.kind(), TokenKind::byte_value);
}

// The first operand leaves r/m 5 behind, and its comma has already been read, so the second call
// can start at once. BX with BP matches no case of the switch, which keeps the 5. In a fresh
// parser the same operand gives 0, as the table above expects.
TEST(MemoryOperands, BadCombinationReusesThePreviousRm) {
  ParserFixture f("[DI],[BX+BP]");
  f.parser.next_operand_token();
  MemoryOperand m;
  ASSERT_TRUE(f.parser.parse_memory_operand(m));
  ASSERT_TRUE(f.parser.parse_memory_operand(m));
  EXPECT_EQ(m.rm, 5);
}

// number and symbol can both be set, since an immediate may be a symbol plus a number.
struct ImmediateCase {
  const char* text;
  bool recognised;
  uint16_t number;
  const char* symbol;
  bool needs_word;
};
void PrintTo(const ImmediateCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class Immediates : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(Immediates, ValueAndSize) {
  const ImmediateCase& c = GetParam();
  ParserFixture f(c.text);
  f.parser.next_operand_token();
  ImmediateOperand imm;
  ASSERT_EQ(f.parser.parse_immediate(imm), c.recognised) << c.text;
  // After a refusal imm may hold a partial sum, so nothing more is checked.
  if (!c.recognised) return;
  EXPECT_EQ(imm.value.number, c.number) << c.text;
  EXPECT_EQ(imm.value.symbolic, *c.symbol != '\0') << c.text;
  EXPECT_EQ(imm.value.symbol, c.symbol) << c.text;
  EXPECT_EQ(imm.needs_word, c.needs_word) << c.text;
}

// A blank decides how a sign is read: "<X+300" is one symbol with number 0, while "<X +300" is the
// symbol X plus 300 and needs a word. "5 3" adds up to 8 without a sign. "5," is refused although
// a value was read, because an immediate must be the last thing in the statement.
INSTANTIATE_TEST_SUITE_P(
    Values, Immediates,
    ::testing::Values(
        ImmediateCase{"5", true, 5, "", false}, ImmediateCase{"-1", true, 65535, "", false},
        ImmediateCase{"300", true, 300, "", true}, ImmediateCase{"-129", true, 65407, "", true},
        ImmediateCase{"<X", true, 0, "X", false}, ImmediateCase{">X", true, 0, "X", true},
        ImmediateCase{"2+>X", true, 2, "X", true}, ImmediateCase{"2 + <X", true, 2, "X", false},
        ImmediateCase{"<X+300", true, 0, "X+300", false},
        ImmediateCase{"<X +300", true, 300, "X", true}, ImmediateCase{"5 3", true, 8, "", false},
        ImmediateCase{"5 BX", false, 0, "", false}, ImmediateCase{"5,", false, 0, "", false},
        ImmediateCase{"BX", false, 0, "", false}, ImmediateCase{"", false, 0, "", false}),
    NameFromText());

// By the time BX stops the parser, the 5 has been read and BX is the current token. The rescan
// must bring back both the kind and the value.
TEST(Immediates, NotRecognisedRestoresTheFirstToken) {
  ParserFixture f("5 BX");
  f.parser.next_operand_token();
  ImmediateOperand imm;
  ASSERT_FALSE(f.parser.parse_immediate(imm));
  EXPECT_EQ(f.parser.kind(), TokenKind::byte_value);
  EXPECT_EQ(f.parser.token_value, 5);
}

struct RegisterCase {
  const char* text;
  uint8_t number;
  bool word;
};
void PrintTo(const RegisterCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class Registers : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(Registers, NumberAndWidth) {
  const RegisterCase& c = GetParam();
  // The added ",X" shows where the parser stops: it must read past the comma and make X the
  // current token.
  ParserFixture f(std::string(c.text) + ",X");
  f.parser.next_operand_token();
  RegisterOperand reg;
  ASSERT_TRUE(f.parser.parse_register(reg)) << c.text;
  EXPECT_EQ(reg.number, c.number) << c.text;
  EXPECT_EQ(reg.word, c.word) << c.text;
  EXPECT_TRUE(f.parser.token_is_word("X"));  // the comma was read past
}

// The sixteen names follow the order of register_words, eight byte registers and then eight word
// registers, with numbers starting again at 0. Two are in lower case to check that the case is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    All, Registers,
    ::testing::Values(RegisterCase{"AL", 0, false}, RegisterCase{"CL", 1, false},
                      RegisterCase{"DL", 2, false}, RegisterCase{"BL", 3, false},
                      RegisterCase{"AH", 4, false}, RegisterCase{"CH", 5, false},
                      RegisterCase{"DH", 6, false}, RegisterCase{"bh", 7, false},
                      RegisterCase{"AX", 0, true}, RegisterCase{"CX", 1, true},
                      RegisterCase{"DX", 2, true}, RegisterCase{"BX", 3, true},
                      RegisterCase{"SP", 4, true}, RegisterCase{"BP", 5, true},
                      RegisterCase{"SI", 6, true}, RegisterCase{"di", 7, true}),
    NameFromText());

// Parts of names and longer words must not match. "ES" belongs to the segment list. "<AX" does
// carry the name AX, but as a byte value, and the parser asks for a word token before it looks the
// name up.
TEST(Registers, OnlyWholeRegisterNames) {
  for (const char* text : {"A", "L", "AXE", "EAX", "ES", "5", "<AX"}) {
    ParserFixture f(text);
    f.parser.next_operand_token();
    RegisterOperand reg;
    EXPECT_FALSE(f.parser.parse_register(reg)) << text;
  }
}

TEST(Registers, SegmentRegisterNumbers) {
  const char* names[] = {"ES", "CS", "SS", "DS"};
  for (int n = 0; n < 4; ++n) {
    ParserFixture f(names[n]);
    f.parser.next_operand_token();
    // Starting from -1 shows that the parser really writes the 0 expected for ES.
    int number = -1;
    ASSERT_TRUE(f.parser.parse_segment_register(number));
    EXPECT_EQ(number, n);
  }
  ParserFixture f("AX");
  f.parser.next_operand_token();
  int number = -1;
  EXPECT_FALSE(f.parser.parse_segment_register(number));
}

// dest_is_st is true when the bare ST came first, as in "ST,ST(2)". index and dest_is_st are
// compared only when bad is false.
struct StackCase {
  const char* text;
  uint8_t index;
  bool dest_is_st;
  bool bad;
};
void PrintTo(const StackCase& c, std::ostream* os) {
  *os << spelled_out(c.text);
}

class StackOperands : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackOperands, IndexAndDirection) {
  const StackCase& c = GetParam();
  ParserFixture f(c.text);
  f.parser.next_operand_token();
  StackOperand s;
  // A bad operand is also expected to return true: the parser claims whatever begins with ST and
  // tells of a fault only through the reporter.
  ASSERT_TRUE(f.parser.parse_stack_operands(s)) << c.text;
  EXPECT_EQ(f.console.text().empty(), !c.bad) << c.text;
  if (!c.bad) {
    EXPECT_EQ(s.index, c.index) << c.text;
    EXPECT_EQ(s.dest_is_st, c.dest_is_st) << c.text;
    EXPECT_EQ(f.parser.kind(), TokenKind::end_of_statement) << c.text;
  }
}

// The parentheses and the comma are optional, so "ST 3" and "ST ST(2)" are accepted. Indexes run
// from 0 to 7: 8 is out of range, and -1 arrives as 65535. A bare "ST" fails because one side must
// carry an index, and "<X" because a symbol cannot be one.
INSTANTIATE_TEST_SUITE_P(
    Forms, StackOperands,
    ::testing::Values(StackCase{"ST(1)", 1, false, false}, StackCase{"ST(1),ST", 1, false, false},
                      StackCase{"ST 3", 3, false, false}, StackCase{"st(7)", 7, false, false},
                      StackCase{"ST,ST(2)", 2, true, false}, StackCase{"ST ST(2)", 2, true, false},
                      StackCase{"ST(8)", 0, false, true}, StackCase{"ST(-1)", 0, false, true},
                      StackCase{"ST", 0, true, true}, StackCase{"ST,", 0, true, true},
                      StackCase{"ST,AX", 0, true, true}, StackCase{"ST,ST(9)", 0, true, true},
                      StackCase{"ST <X", 0, false, true}),
    NameFromText());

// The refusal comes before any scan, so a token that is not ST remains current.
TEST(StackOperands, OnlyFromST) {
  ParserFixture f("AX");
  f.parser.next_operand_token();
  StackOperand s;
  EXPECT_FALSE(f.parser.parse_stack_operands(s));
}

// The size is set by hand and no token is scanned, so the check is seen to depend on operand_size
// alone. none counts as an error like the larger sizes.
TEST(RequireByteOrWord, ReportsOtherSizes) {
  struct Case {
    OperandSize size;
    bool error;
  } cases[] = {{OperandSize::byte_size, false}, {OperandSize::word_size, false},
               {OperandSize::dword_size, true}, {OperandSize::qword_size, true},
               {OperandSize::tbyte_size, true}, {OperandSize::none, true}};
  for (const Case& c : cases) {
    ParserFixture f("X");
    f.parser.operand_size = c.size;
    f.parser.require_byte_or_word();
    EXPECT_EQ(f.errors.statement_failed(), c.error);
    if (c.error) {
      // Reporting an error also writes the message into the object code, as a comment in braces.
      // Comparing the whole text shows that nothing else was written.
      EXPECT_EQ(f.code.view(), "{!Error: BYTE or WORD Req'd}");
    }
  }
}

// 65408 is 65536 - 128, the pattern of -128, and 65407 is that of -129. The two functions differ
// only from 128 to 255: such a value fits an unsigned byte, but as a signed byte it would turn
// negative.
TEST(FitsByte, Limits) {
  EXPECT_TRUE(fits_byte(0));
  EXPECT_TRUE(fits_byte(255));
  EXPECT_FALSE(fits_byte(256));
  EXPECT_FALSE(fits_byte(65407));
  EXPECT_TRUE(fits_byte(65408));
  EXPECT_TRUE(fits_signed_byte(127));
  EXPECT_FALSE(fits_signed_byte(128));
  EXPECT_FALSE(fits_signed_byte(65407));
  EXPECT_TRUE(fits_signed_byte(65408));
  EXPECT_TRUE(fits_signed_byte(65535));
}

}  // namespace
}  // namespace lit::assembler
