#pragma once
// The Pascal reserved words that the formatter knows, with the categories
// that decide how each is typeset, in the order they are entered.
#include <array>
#include <string_view>

#include "formatter/formatter_names.h"
#include "formatter/word_categories.h"

namespace lit::formatter {

struct ReservedWord {
  std::string_view word;
  WordCategory category;
};

extern const std::array<ReservedWord, 36> reserved_words;

// Enters every reserved word with its category.
void enter_reserved_words(FormatterNames& names);

}  // namespace lit::formatter
