/*
 * Walks the list from dot to dot, counting the words passed until one equals the word sought,
 * whose trailing blanks and tabs are dropped first.
 */
#include "assembler/word_list.h"

namespace lit::assembler {

bool lookup_word(std::string_view word_list, std::string_view word, int& index) {
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  if (word.empty()) return false;
  int position = 0;
  std::size_t start = 0;
  while (start < word_list.size()) {
    std::size_t dot = word_list.find('.', start);
    // A last word without its dot still counts.
    if (dot == std::string_view::npos) dot = word_list.size();
    if (word_list.substr(start, dot - start) == word) {
      index = position;
      return true;
    }
    ++position;
    start = dot + 1;
  }
  return false;
}

}  // namespace lit::assembler
