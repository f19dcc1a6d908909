/*
 * Runs the inline assembler over the buffered source text and collects the object code as text. A
 * run is split into blocks, a block into statements, and a statement into an optional label or
 * prefixes, one instruction and its operands. The instruction word is offered to the 8086 and 8087
 * families in turn, and DB, NEW and END are handled here. NEW and END act only through flags that
 * the two loops test.
 */
#include "assembler/inline_assembler.h"

#include <string>

#include "assembler/opcode_tables.h"
#include "assembler/word_list.h"

namespace lit::assembler {

namespace {

// A comment note is a tab, "{", the statement text, "}" and the line end,
// 127 characters at most.
constexpr std::size_t comment_text_capacity = 127 - 5;
constexpr uint16_t output_line_width = 72;

}  // namespace

InlineAssembler::InlineAssembler(Console& console)
    : console_(console),
      code_(console_),
      errors_(console_, source_, code_),
      labels_(code_, errors_, console_),
      parser_(source_, errors_),
      families_8086_(AssemblerParts{source_, code_, errors_, labels_, parser_}),
      families_8087_(AssemblerParts{source_, code_, errors_, labels_, parser_}) {}

void InlineAssembler::start_inline_input() {
  source_.start_inline_input();
}

bool InlineAssembler::append_inline_input(char ch) {
  return source_.append_inline_input(ch);
}

uint16_t InlineAssembler::object_code_length() const {
  return code_.length();
}

const char* InlineAssembler::object_code() const {
  return code_.text();
}

// The flag starts out true so that the first block runs without a NEW. The result can only go from
// true to false, so one failed statement or unresolved jump in any block fails the run.
bool InlineAssembler::assemble_inline(bool with_comments) {
  code_.start_run();
  source_.start_run();
  end_seen_ = false;
  new_block_flag_ = true;
  bool result = true;
  while (new_block_flag_ && !end_flag()) assemble_block(with_comments, result);
  return result;
}

// Labels and the location counter start afresh in each block, so jumps still open are reported at
// its end.
void InlineAssembler::assemble_block(bool with_comments, bool& result) {
  new_block_flag_ = false;
  code_.set_location_counter(0);
  labels_.start_block();
  while (!end_flag() && !new_block_flag_) {
    errors_.start_statement();
    parser_.start_statement();
    source_.read_char();
    source_.skip_blanks();
    if (!source_.at_end_mark()) {
      source_.mark_statement_start();
      statement_started();
      assemble_statement();
      if (errors_.statement_failed()) {
        // A statement shows one error: what is left of it after the error
        // is not read as further statements.
        result = false;
        source_.pass_rest_of_statement();
      }
      if (with_comments && !new_block_flag_) append_comment_note();
      // Tested after whole statements, so a line may run past 72 characters but no statement is
      // split here.
      if (code_.chars_on_line() > output_line_width) code_.line_end();
    }
    if (end_flag() || new_block_flag_) code_.blank_last_separator();
  }
  if (!labels_.report_unresolved_jumps()) result = false;
}

// The text is cut at 127 - 5 = 122 characters; a statement of 130 loses its last 8.
void InlineAssembler::append_comment_note() {
  std::string_view text = source_.statement_text();
  if (text.empty()) return;
  std::string note = "\t{";
  note.append(text.substr(0, comment_text_capacity));
  note.push_back('}');
  code_.append_object_text(note);
  code_.line_end();
}

void InlineAssembler::read_label_or_first_prefix() {
  const std::string word = source_.current_word();
  // Prefixes are tried first, or the colon in ES: would be taken for the end of a label.
  if (families_8086_.prefix_family(word)) {
    source_.read_word();
    return;
  }
  source_.skip_blanks();
  if (word.empty() || source_.upper() != ':') return;
  parser_.set_kind(TokenKind::word_token);
  // A register name is reported and not defined, but its colon is passed
  // as for any label, and the statement goes on.
  const bool register_name = in_word_list(asm_tables::register_words, word);
  if (register_name) errors_.report_asm_error("Register name used as label");
  source_.read_char();  // past the colon
  if (!register_name) labels_.define_label(word);
  source_.read_word();
  // A note the label left in the object code lies before the instruction,
  // whose opcode may still be patched at instruction_start.
  code_.instruction_start = code_.length();
}

// The || chain stops at the first family that claims the word, and a family that refuses has done
// nothing, so trying them in turn is harmless.
bool InlineAssembler::offer_to_families(std::string_view word) {
  return families_8086_.no_operand_family(word) || families_8086_.dec_group(word) ||
         families_8086_.mov_group(word) || families_8086_.conditional_jumps(word) ||
         families_8086_.call_jmp(word) || families_8086_.shifts(word) ||
         families_8086_.ret_group(word) || families_8087_.fadd_group(word) ||
         families_8087_.no_operand_group(word) || families_8087_.fiadd_group(word) ||
         families_8087_.fld_group(word) || families_8087_.fldenv_group(word) ||
         families_8087_.fild_group(word) || families_8087_.faddp_group(word);
}

void InlineAssembler::assemble_statement() {
  code_.instruction_start = code_.length();
  source_.read_word();
  read_label_or_first_prefix();
  while (families_8086_.prefix_family(source_.current_word())) source_.read_word();

  const std::string word = source_.current_word();
  if (word.empty()) {
    // A statement of only a label or prefixes still needs a token read, so that the check at the
    // end sees the end of the statement.
    parser_.next_operand_token();
  } else if (!offer_to_families(word)) {
    if (word == "DB") {
      families_8086_.assemble_db();
    } else if (word == "NEW") {
      new_block_flag_ = true;
      parser_.next_operand_token();
    } else if (word == "END") {
      end_seen_ = true;
      parser_.next_operand_token();
    } else {
      errors_.report_asm_error("Unknown Instruction");
    }
  }
  // One check serves all the branches, which must leave the token after their operands current.
  // FINIT ST is caught here, after its bytes are written.
  if (parser_.kind() != TokenKind::end_of_statement) errors_.report_asm_error("End of Line Exp");
}

}  // namespace lit::assembler
