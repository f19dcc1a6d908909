/*
 * Turns the characters of an assembler statement into tokens, and the tokens into registers,
 * memory references, immediates and 8087 stack registers. scan_asm_token classifies the next piece
 * of text into kind_, token_value and symbol_name; next_operand_token adds the size words on top.
 * The operand parsers test that current token, consume what belongs to them and leave the
 * following token ready, so start_statement and one next_operand_token must come before the first
 * of them. A failed attempt restores a saved source state. Syntax errors go to errors_, and
 * parsing carries on after them.
 */
#include "assembler/operand_parser.h"

#include "assembler/opcode_tables.h"
#include "assembler/word_list.h"
#include "common/char_classes.h"

namespace lit::assembler {

namespace {

// Expects an upper-cased character. Signs belong to a symbol, so "<X+300" is one symbol named
// "X+300", while the blank in "<X +300" ends the name and leaves 300 as a number.
bool is_symbol_char(unsigned char c) {
  return c == '$' || c == '*' || c == '+' || c == '-' || is_digit(c) || c == '@' ||
         (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

// Reads no token itself. last_rm_ is not reset and carries over from the statement before.
void OperandParser::start_statement() {
  kind_ = TokenKind::other_char;
  far_forbidden = false;
  operand_size = OperandSize::none;
}

bool OperandParser::token_is_word(std::string_view word) const {
  return kind_ == TokenKind::word_token && source_.current_word() == word;
}

// A symbolic token leaves number at 0; a number added to a symbol arrives as a token of its own.
AsmValue OperandParser::token_as_value() const {
  AsmValue value;
  if (symbolic) {
    value.symbolic = true;
    value.symbol = symbol_name;
  } else {
    value.number = token_value;
  }
  return value;
}

// The parentheses are optional and not matched against each other. On false a "(" may already have
// been read, so the caller must restore the source, as parse_sum does.
bool OperandParser::parse_value(uint16_t& value) {
  value = 0;
  bool found = false;
  if (source_.upper() == '(') source_.read_char();
  unsigned char c = source_.upper();
  if (c == '\'' || c == '"') {
    unsigned char quote = c;
    source_.read_char();
    bool overflow = false;
    while (source_.upper() != quote && !overflow) {
      bool exceeded = value > 255;
      // raw() keeps the letter case that upper() would fold. In 'ABC' the value runs 0x41, 0x4142,
      // then 0x4243: the third character pushes the first one out, which the test made before the
      // shift reports.
      value = static_cast<uint16_t>(value * 256 + source_.raw());
      source_.read_char();
      if (exceeded) {
        errors_.report_asm_error("Overflow");
        overflow = true;
      }
    }
    if (source_.upper() == quote) source_.read_char();
    found = true;
  } else if (c == '$') {
    source_.read_char();
    bool any_digit = false;
    while (is_hex_digit(source_.upper())) {
      // Above 0xFFF one more digit would push a digit out of 16 bits. Leading zeros do no harm,
      // since the value is tested and not the digit count.
      if (value > 4095) errors_.report_asm_error("Overflow");
      unsigned char d = source_.upper();
      int digit = is_digit(d) ? d - '0' : d - 'A' + 10;
      value = static_cast<uint16_t>(value * 16 + digit);
      source_.read_char();
      any_digit = true;
    }
    // A lone "$" still counts as a value, 0, so no other reading of the text is tried.
    if (!any_digit) errors_.report_asm_error("Hex number exp");
    found = true;
  } else {
    uint32_t number = 0;
    int counted = 0;
    while (is_digit(source_.upper())) {
      // Eight digits keep the number within 32 bits; later ones are read but ignored. Leading
      // zeros count too, so "0000000012" gives 0.
      if (counted < 8) {
        number = number * 10 + (source_.upper() - '0');
        ++counted;
      }
      source_.read_char();
    }
    found = counted > 0;
    // Decimal numbers wrap without an error: 65536 becomes 0.
    value = static_cast<uint16_t>(number % 65536);
  }
  if (source_.upper() == ')') source_.read_char();
  return found;
}

// Blanks are allowed before the sum but not inside it: "- 5" is no value, and "5 +3" stops after
// 5. On failure the source is back at the start and value is untouched.
bool OperandParser::parse_sum(uint16_t& value) {
  AsmSource::State start = source_.save();
  source_.skip_blanks();
  bool negative = false;
  if (source_.upper() == '-' || source_.upper() == '+') {
    negative = source_.upper() == '-';
    source_.read_char();
  }
  uint16_t term = 0;
  if (!parse_value(term)) {
    source_.restore(start);
    return false;
  }
  uint16_t sum = negative ? static_cast<uint16_t>(-term) : term;
  // Each further signed term is a sum of its own; one that is not a value
  // (a "+" before a register name) is left for the token scanner.
  while (source_.upper() == '+' || source_.upper() == '-') {
    AsmSource::State before_sign = source_.save();
    bool minus = source_.upper() == '-';
    source_.read_char();
    if (!parse_value(term)) {
      source_.restore(before_sign);
      break;
    }
    // Arithmetic wraps at 16 bits, so negative results are two's complement. "5-3+1" goes 5, 2, 3.
    sum = static_cast<uint16_t>(minus ? sum - term : sum + term);
  }
  value = sum;
  return true;
}

// Blanks may surround the colon. Without a colon and a second sum everything is unread, although
// segment may already have been written.
bool OperandParser::parse_far_address(uint16_t& segment, uint16_t& offset) {
  AsmSource::State start = source_.save();
  if (parse_sum(segment)) {
    source_.skip_blanks();
    if (source_.upper() == ':') {
      source_.read_char();
      source_.skip_blanks();
      if (parse_sum(offset)) return true;
    }
  }
  source_.restore(start);
  return false;
}

bool OperandParser::parse_symbol_text() {
  symbol_name.clear();
  bool any = false;
  while (is_symbol_char(source_.upper())) {
    // Characters beyond the capacity are read and dropped, so that the rest of a long name is not
    // taken for the next token.
    if (symbol_name.size() < AsmSource::word_capacity) {
      symbol_name.push_back(static_cast<char>(source_.upper()));
    }
    any = true;
    source_.read_char();
  }
  return any;
}

void OperandParser::scan_asm_token() {
  // Taken before anything changes. The kind is saved with the position because a scan that starts
  // at end_of_statement returns at once.
  asm_token_start_ = {source_.save(), kind_};
  symbolic = false;
  if (kind_ == TokenKind::end_of_statement) return;
  source_.skip_blanks();
  unsigned char c = source_.upper();
  // The terminator is not read, so it stays the current character of the source.
  if (c == AsmSource::end_mark || c == ';') {
    kind_ = TokenKind::end_of_statement;
    return;
  }
  if (c == ',') {
    kind_ = TokenKind::comma;
    source_.read_char();
    return;
  }
  if (c == '<' || c == '>') {
    source_.read_char();
    if (!parse_symbol_text()) errors_.report_asm_error("Symbol Name Exp");
    kind_ = c == '<' ? TokenKind::byte_value : TokenKind::word_value;
    symbolic = true;
    token_value = 0;
    return;
  }
  uint16_t segment = 0;
  uint16_t offset = 0;
  // Tried before a plain sum, which would accept the segment alone and leave the colon behind.
  if (parse_far_address(segment, offset)) {
    // The address has been read, but kind_ keeps the value of the token before it.
    if (far_forbidden) {
      errors_.report_asm_error("");
    } else {
      kind_ = TokenKind::far_address;
      far_segment = segment;
      token_value = offset;
    }
    return;
  }
  uint16_t sum = 0;
  // Comes before the single characters, so "+7" is a value and only a sign without a number
  // reaches the switch.
  if (parse_sum(sum)) {
    token_value = sum;
    kind_ = fits_byte(sum) ? TokenKind::byte_value : TokenKind::word_value;
    return;
  }
  // In ASCII "@" stands just before "A", so "@@1" starts a word, while "_" does not.
  if (c >= '@' && c <= 'Z') {
    source_.read_word();
    symbol_name = source_.current_word();
    if (in_word_list(asm_tables::distance_words, symbol_name)) {
      kind_ = TokenKind::distance_word;
    } else if (symbol_name == "ST") {
      kind_ = TokenKind::stack_top;
    } else {
      kind_ = TokenKind::word_token;
    }
    return;
  }
  switch (c) {
    case '+':
      kind_ = TokenKind::plus_sign;
      break;
    case '[':
      kind_ = TokenKind::open_bracket;
      break;
    case ']':
      kind_ = TokenKind::close_bracket;
      break;
    default:
      kind_ = TokenKind::other_char;
      break;
  }
  source_.read_char();
}

void OperandParser::next_operand_token() {
  scan_asm_token();
  int size = 0;
  if (kind_ == TokenKind::word_token &&
      lookup_word(asm_tables::size_words, source_.current_word(), size)) {
    // The index can be cast because the word list and OperandSize share one order. The scan that
    // follows moves asm_token_start_ past the size word, so a later rescan starts behind it with
    // operand_size still set.
    operand_size = static_cast<OperandSize>(size);
    scan_asm_token();
    if (token_is_word("PTR")) scan_asm_token();
  }
}

void OperandParser::rescan_from(const State& state) {
  source_.restore(state.source);
  kind_ = state.kind;
  next_operand_token();
}

bool OperandParser::parse_register(RegisterOperand& result) {
  int n = 0;
  if (kind_ != TokenKind::word_token ||
      !lookup_word(asm_tables::register_words, source_.current_word(), n)) {
    return false;
  }
  // BX is entry 11 of the list: 11 mod 8 gives register 3, and 11 >= 8 makes it a word.
  result.number = static_cast<uint8_t>(n % 8);
  result.word = n >= 8;
  next_operand_token();
  if (kind_ == TokenKind::comma) next_operand_token();
  return true;
}

bool OperandParser::parse_segment_register(int& number) {
  if (kind_ != TokenKind::word_token ||
      !lookup_word(asm_tables::segment_register_words, source_.current_word(), number)) {
    return false;
  }
  next_operand_token();
  if (kind_ == TokenKind::comma) next_operand_token();
  return true;
}

// Collects registers and displacements in any order up to a comma or the end, then derives mod and
// r/m. Text without a bracket is refused and rescanned, which leaves "5" to parse_immediate and
// "BX" to parse_register.
bool OperandParser::parse_memory_operand(MemoryOperand& result) {
  // Each bit is 1 shifted by the word's index in base_index_words, so the two orders must agree. A
  // register named twice sets the same bit again.
  enum : unsigned { bx_bit = 1, si_bit = 2, di_bit = 4, bp_bit = 8 };
  unsigned registers = 0;
  AsmValue displacement;
  bool word_flag = false;
  bool bracket_seen = false;
  // A copy is needed, since each further scan overwrites asm_token_start_.
  const State start = asm_token_start_;
  const bool far_was_forbidden = far_forbidden;
  far_forbidden = true;

  bool recognised = true;
  while (kind_ != TokenKind::comma && kind_ != TokenKind::end_of_statement) {
    if (kind_ == TokenKind::open_bracket) {
      bracket_seen = true;
      next_operand_token();
    }
    if (kind_ == TokenKind::plus_sign) next_operand_token();
    int n = 0;
    if (kind_ == TokenKind::byte_value || kind_ == TokenKind::word_value) {
      if (kind_ == TokenKind::word_value) word_flag = true;
      if (symbolic) {
        displacement.symbolic = true;
        // The last symbol replaces earlier ones, while numbers add up: "[DI+2][3]" has
        // displacement 5.
        displacement.symbol = symbol_name;
      } else {
        displacement.number = static_cast<uint16_t>(displacement.number + token_value);
      }
      next_operand_token();
    } else if (kind_ == TokenKind::word_token &&
               lookup_word(asm_tables::base_index_words, source_.current_word(), n)) {
      registers |= 1u << n;
      next_operand_token();
    } else if (kind_ == TokenKind::close_bracket) {
      next_operand_token();
    } else if (bracket_seen) {
      // After a bracket the operand can no longer be something else, so a stray token is reported
      // and skipped.
      errors_.report_asm_error("Comma or Line End Exp");
      next_operand_token();
    } else {
      recognised = false;
      break;
    }
  }
  if (!bracket_seen) recognised = false;

  if (!recognised) {
    // The token is scanned again as it was first seen, far address included.
    far_forbidden = far_was_forbidden;
    rescan_from(start);
    return false;
  }

  uint8_t rm = last_rm_;
  switch (registers) {
    case 0:
    // No register and BP alone share r/m 6; mod tells them apart below.
    case bp_bit:
      rm = 6;
      break;
    case bx_bit | si_bit:
      rm = 0;
      break;
    case bx_bit | di_bit:
      rm = 1;
      break;
    case bp_bit | si_bit:
      rm = 2;
      break;
    case bp_bit | di_bit:
      rm = 3;
      break;
    case si_bit:
      rm = 4;
      break;
    case di_bit:
      rm = 5;
      break;
    case bx_bit:
      rm = 7;
      break;
    default:
      errors_.report_asm_error("Bad Register Combination");
      break;
  }
  last_rm_ = rm;
  next_operand_token();

  // The processor sign-extends a byte displacement, so 200 would be read as -56 and needs a word.
  // A symbol plus a number also takes a word.
  if ((displacement.symbolic && displacement.number != 0) ||
      !fits_signed_byte(displacement.number)) {
    word_flag = true;
  }
  uint8_t mod = 0;
  ValueSize size = ValueSize::none;
  if (registers == 0) {
    mod = 0;
    size = ValueSize::word;
  } else if (registers == bp_bit) {
    // Mod 0 with r/m 6 means a direct address, so plain "[BP]" is written with a byte displacement
    // of 0.
    mod = word_flag ? 2 : 1;
    size = word_flag ? ValueSize::word : ValueSize::byte;
  } else if (displacement.number == 0 && !displacement.symbolic) {
    mod = 0;
    size = ValueSize::none;
  } else {
    mod = word_flag ? 2 : 1;
    size = word_flag ? ValueSize::word : ValueSize::byte;
  }
  result.mod = mod;
  result.rm = rm;
  result.modrm_base = static_cast<uint8_t>(mod * 64 + rm);
  result.displacement_size = size;
  result.displacement = displacement;
  far_forbidden = far_was_forbidden;
  return true;
}

// Adjacent values are summed even without a plus, so "5 3" is 8. They must reach the end of the
// statement, otherwise the first token is scanned again. result is overwritten either way.
bool OperandParser::parse_immediate(ImmediateOperand& result) {
  const State start = asm_token_start_;
  result = ImmediateOperand{};
  bool any_value = false;
  while (kind_ == TokenKind::byte_value || kind_ == TokenKind::word_value) {
    any_value = true;
    if (symbolic) {
      result.value.symbolic = true;
      result.value.symbol = symbol_name;
      if (kind_ == TokenKind::word_value) result.needs_word = true;
    } else {
      result.value.number = static_cast<uint16_t>(result.value.number + token_value);
    }
    next_operand_token();
    if (kind_ == TokenKind::plus_sign) next_operand_token();
  }
  bool recognised = any_value && kind_ == TokenKind::end_of_statement;
  // The final sum decides for numbers: "300 -200" is 100 and needs no word.
  if (!fits_byte(result.value.number)) result.needs_word = true;
  if (!recognised) rescan_from(start);
  return recognised;
}

bool OperandParser::parse_stack_index(uint8_t& index, bool& bad) {
  next_operand_token();
  if (kind_ != TokenKind::byte_value) return false;
  // A symbol names no stack register.
  if (symbolic || token_value > 7) bad = true;
  index = static_cast<uint8_t>(symbolic ? 0 : token_value & 7);
  next_operand_token();
  return true;
}

bool OperandParser::parse_stack_operands(StackOperand& result) {
  if (kind_ != TokenKind::stack_top) return false;
  bool bad = false;
  uint8_t index = 0;
  if (parse_stack_index(index, bad)) {
    // The index came first, as in "ST(1),ST"; the trailing ST adds nothing and is skipped.
    result.dest_is_st = false;
    while (kind_ == TokenKind::comma || kind_ == TokenKind::stack_top) next_operand_token();
  } else {
    result.dest_is_st = true;
    if (kind_ == TokenKind::comma) next_operand_token();
    if (kind_ != TokenKind::stack_top || !parse_stack_index(index, bad)) bad = true;
  }
  if (bad) errors_.report_asm_error("");
  // A bad operand still returns true, because its leading ST rules out the other operand kinds.
  result.index = index;
  return true;
}

void OperandParser::require_byte_or_word() {
  if (operand_size != OperandSize::byte_size && operand_size != OperandSize::word_size) {
    errors_.report_asm_error("BYTE or WORD Req'd");
  }
}

}  // namespace lit::assembler
