#pragma once
// The assembler's input text and the character reader over it. A "/" and
// the end of the text both read as a carriage return, the end-of-statement
// mark; letters are also seen upper-cased so that keywords ignore case.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lit::assembler {

class AsmSource {
 public:
  static constexpr int inline_input_capacity = 4000;
  static constexpr std::size_t word_capacity = 32;
  static constexpr std::size_t statement_text_capacity = 255;
  static constexpr unsigned char end_mark = '\r';

  // What a parser saves to try a reading and take it back: the position
  // and the current character. Having read past the end stays noted, so
  // the run ends after the statement whose reading reached the end, even
  // when the reading is taken back.
  struct State {
    uint16_t position;
    unsigned char raw;
    unsigned char upper;
  };

  void start_inline_input() { length_ = 0; }
  bool append_inline_input(char ch);

  // Back to the first character, before a run over the whole text.
  void start_run();

  void read_char();
  void skip_blanks();
  void read_word();
  // Passes over what is left of the statement, up to its "/" or ";" or the
  // end of the text.
  void pass_rest_of_statement();

  unsigned char raw() const { return raw_; }
  unsigned char upper() const { return upper_; }
  bool at_end_mark() const { return upper_ == end_mark; }
  bool is_blank() const { return upper_ == ' ' || upper_ == '\t'; }
  // Set once a read went past the last character.
  bool text_exhausted() const { return text_exhausted_; }
  const std::string& current_word() const { return current_word_; }

  State save() const { return {position_, raw_, upper_}; }
  void restore(const State& state);

  // Called when the statement's first non-blank character has become current.
  void mark_statement_start() { statement_start_ = position_; }
  // The position (from 1) of the statement's first non-blank character.
  uint16_t statement_start() const { return statement_start_; }
  // From the statement's first character up to the next "/" or the end of
  // the text, at most 255 characters.
  std::string_view statement_text() const;
  // Characters read from the statement's first one through the current one.
  int chars_read_in_statement() const;

 private:
  std::array<char, inline_input_capacity> inline_input_{};
  uint16_t length_ = 0;
  uint16_t position_ = 0;
  unsigned char raw_ = end_mark;
  unsigned char upper_ = end_mark;
  bool text_exhausted_ = false;
  uint16_t statement_start_ = 0;
  std::string current_word_;
};

}  // namespace lit::assembler
