#pragma once
// The document formatter's view of the name table: every entry has a
// category, and the same text may be entered once per category.
#include <vector>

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

  // Back to the empty table, its index emptied too.
  void reset();

  uint16_t& name_category(NameRef p) { return name_kind[p]; }
  uint16_t& name_refs(NameRef p) { return name_meaning[p]; }

  // An ordinary lookup (category 0) also finds a reserved word. Only the
  // reserved words themselves are looked up with their own category, once
  // each into a fresh table.
  NameRef lookup_name(uint16_t category, const uint8_t* text, int l);

 private:
  // Entries are found through an open-addressing index as well as their
  // hash chains, which keep the order the index of the document is built
  // in. An entry's category stays within its class (ordinary or reserved,
  // or one index kind), and a text has at most one entry per class, so the
  // class is part of the key.
  static constexpr uint32_t index_size = 1u << 15;
  static uint16_t category_class(uint16_t category) {
    return category > last_index_category ? 0 : category;
  }
  static uint32_t index_hash(const uint8_t* text, int l, uint16_t cls);
  std::vector<uint16_t> index_;
};

}  // namespace lit
