#pragma once
// Word lists: every mnemonic family and keyword set is one string of
// upper-case words, each followed by "." ("ES.CS.SS.DS."). A word's index is
// its position in the list, which selects its entry in the opcode tables.
#include <string_view>

namespace lit::assembler {

// True when `word` equals one whole word of `word_list`; `index` then holds
// the number of words before it. An empty word never matches.
bool lookup_word(std::string_view word_list, std::string_view word, int& index);

// The same test when the index is of no interest.
inline bool in_word_list(std::string_view word_list, std::string_view word) {
  int index = 0;
  return lookup_word(word_list, word, index);
}

}  // namespace lit::assembler
