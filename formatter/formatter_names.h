#pragma once
// The document formatter's view of the name table: every entry has a
// category, and the same text may be entered once per category.
#include <vector>

#include "common/capacity.h"
#include "common/name_table.h"

namespace lit::formatter {

constexpr int formatter_max_name_index = 4984;
constexpr int formatter_bank_capacity = 6400;
// Categories 1 to 3 are index entries; above them the reserved words.
constexpr uint16_t wc_ordinary = 0;
constexpr uint16_t last_index_category = 3;

class FormatterNames : public NameTable {
 public:
  // k multiplies the bank capacity and the number of names.
  explicit FormatterNames(Reporter& reporter, int k = 1);

  // Back to the empty table, its index emptied too.
  void reset();

  uint32_t name_category(NameRef p) const { return name_kind[p]; }
  void set_category(NameRef p, uint32_t category) { name_kind[p] = category; }
  // The first cross reference of a name.
  uint32_t name_refs(NameRef p) const { return name_meaning[p]; }
  void set_name_refs(NameRef p, uint32_t r) { set_meaning(p, r); }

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
  // It grows with the capacity factor.
  static constexpr int base_index_bits = 15;
  static uint32_t category_class(uint32_t category) {
    return category > last_index_category ? 0 : category;
  }
  uint32_t index_hash(const uint8_t* text, int l, uint32_t cls) const;
  int index_bits_;
  uint32_t index_size_;
  std::vector<uint32_t> index_;
};

}  // namespace lit::formatter
