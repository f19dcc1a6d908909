#pragma once
// Categories of name-table entries in the formatter: ordinary identifiers,
// the three kinds of index entry, and the reserved words.
#include <cstdint>

#include "formatter/formatter_names.h"

namespace lit::formatter {

using WordCategory = uint16_t;

// wc_ordinary (0) is declared with the name table.
constexpr WordCategory wc_index_roman = 1;   // @^
constexpr WordCategory wc_index_custom = 2;  // @:
constexpr WordCategory wc_index_mono = 3;    // @.
constexpr WordCategory wc_array = 4;
constexpr WordCategory wc_begin = 5;
constexpr WordCategory wc_case = 6;
constexpr WordCategory wc_const = 7;
constexpr WordCategory wc_div = 8;
constexpr WordCategory wc_do = 9;
constexpr WordCategory wc_else = 10;
constexpr WordCategory wc_end = 11;
constexpr WordCategory wc_for = 12;
constexpr WordCategory wc_goto = 13;
constexpr WordCategory wc_if = 14;
constexpr WordCategory wc_nil = 16;
constexpr WordCategory wc_proc = 17;
constexpr WordCategory wc_record = 18;
constexpr WordCategory wc_repeat = 19;
constexpr WordCategory wc_to = 20;
constexpr WordCategory wc_until = 21;
constexpr WordCategory wc_var = 22;
constexpr WordCategory wc_loop = 23;
// A reserved word typeset as the symbol with code category - wc_symbol.
constexpr WordCategory wc_symbol = 24;

constexpr bool is_reserved_word(WordCategory c) {
  return c >= wc_array;
}

}  // namespace lit::formatter
