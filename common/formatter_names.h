#pragma once
// The document formatter's view of the name table: every entry has a
// category, and the same text may be entered once per category.
#include "common/name_table.h"

namespace lit {

constexpr int formatter_max_name_index = 4984;
constexpr int formatter_bank_capacity = 6400;
// Categories 1 to 3 are index entries; above them the reserved words.
constexpr uint16_t wc_ordinary = 0;
constexpr uint16_t last_index_category = 3;

class FormatterNames : public NameTable {
 public:
  explicit FormatterNames(Reporter& reporter);

  uint16_t& name_category(NameRef p) { return name_kind[p]; }
  uint16_t& name_refs(NameRef p) { return name_meaning[p]; }

  // An ordinary lookup (category 0) also finds a reserved word.
  NameRef lookup_name(uint16_t category, const uint8_t* text, int l);
};

}  // namespace lit
