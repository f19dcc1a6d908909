/*
 * Holds the table that ties each reserved word to a category, and the loop that enters its rows
 * one by one into a name table.
 */
#include "formatter/reserved_words.h"

#include "formatter/token_codes.h"

namespace lit::formatter {

// Words that share a category, such as array, file and set, get the same scanning rule, while a
// sum such as wc_symbol + tk_in selects the rule of that token code. The size must match the rows,
// since a spare entry would be entered as an empty word.
const std::array<ReservedWord, 36> reserved_words = {{
    {"and", wc_symbol + tk_and},
    {"array", wc_array},
    {"begin", wc_begin},
    {"case", wc_case},
    {"const", wc_const},
    {"div", wc_div},
    {"do", wc_do},
    {"downto", wc_to},
    {"else", wc_else},
    {"end", wc_end},
    {"file", wc_array},
    {"for", wc_for},
    {"function", wc_proc},
    {"goto", wc_goto},
    {"if", wc_if},
    {"in", wc_symbol + tk_in},
    {"label", wc_const},
    {"mod", wc_div},
    {"nil", wc_nil},
    {"not", wc_symbol + tk_not},
    {"of", wc_do},
    {"or", wc_symbol + tk_or},
    {"packed", wc_goto},
    {"procedure", wc_proc},
    {"program", wc_proc},
    {"record", wc_record},
    {"repeat", wc_repeat},
    {"set", wc_array},
    {"then", wc_do},
    {"to", wc_to},
    {"type", wc_const},
    {"until", wc_until},
    {"var", wc_var},
    {"while", wc_for},
    {"with", wc_for},
    {"xclause", wc_loop},
}};

void enter_reserved_words(FormatterNames& names) {
  for (const ReservedWord& r : reserved_words)
    names.lookup_name(r.category, reinterpret_cast<const uint8_t*>(r.word.data()),
                      static_cast<int>(r.word.size()));
}

}  // namespace lit::formatter
