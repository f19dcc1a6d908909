/*
 * Hands out the characters of a fixed buffer one at a time. start_run leaves an end mark current,
 * so read_char must run before the first character is seen. The position counts characters read,
 * which makes it the current character's place counted from 1.
 */
#include "assembler/asm_source.h"

namespace lit::assembler {

bool AsmSource::append_inline_input(char ch) {
  if (length_ >= inline_input_capacity) return false;
  inline_input_[length_++] = ch;
  return true;
}

void AsmSource::start_run() {
  position_ = 0;
  raw_ = upper_ = end_mark;
  text_exhausted_ = false;
  statement_start_ = 0;
  current_word_.clear();
}

void AsmSource::read_char() {
  if (position_ < length_) {
    unsigned char c = static_cast<unsigned char>(inline_input_[position_]);
    if (c == '/') c = end_mark;
    raw_ = c;
    upper_ = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    ++position_;
  } else {
    raw_ = upper_ = end_mark;
    text_exhausted_ = true;
  }
}

void AsmSource::skip_blanks() {
  while (is_blank()) read_char();
}

void AsmSource::read_word() {
  skip_blanks();
  current_word_.clear();
  while ((upper_ >= '@' && upper_ <= 'Z') || (upper_ >= '0' && upper_ <= '9')) {
    // Characters beyond the capacity are read but dropped, so the reader still stops behind the
    // whole word.
    if (current_word_.size() < word_capacity) current_word_.push_back(static_cast<char>(upper_));
    read_char();
  }
}

void AsmSource::pass_rest_of_statement() {
  while (!at_end_mark() && upper_ != ';') read_char();
}

void AsmSource::restore(const State& state) {
  position_ = state.position;
  raw_ = state.raw;
  upper_ = state.upper;
}

std::string_view AsmSource::statement_text() const {
  if (statement_start_ == 0) return {};
  // The start counts from 1, so 0 means no statement yet and 1 is index 0.
  std::size_t first = statement_start_ - 1u;
  std::size_t last = first;
  while (last < length_ && inline_input_[last] != '/' && last - first < statement_text_capacity) {
    ++last;
  }
  return std::string_view(inline_input_.data() + first, last - first);
}

int AsmSource::chars_read_in_statement() const {
  if (statement_start_ == 0) return 0;
  return position_ - (statement_start_ - 1);
}

}  // namespace lit::assembler
