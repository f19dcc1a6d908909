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
  NameRef lookup_name(uint16_t category, const uint8_t* text, int l) {
    // A lookup with a reserved word's own category finds only that category;
    // an ordinary one finds ordinary and reserved entries alike, which is
    // every entry of its class, as an index entry's class is its category.
    uint32_t cls = category_class(category);
    uint32_t slot = index_hash(text, l, cls);
    const uint32_t mask = index_size_ - 1;
    const uint64_t head = head_of(text, l);
    for (;; slot = (slot + 1) & mask) {
      const IndexSlot& s = index_[slot];
      if (s.name == 0) break;
      if (s.head != head || s.length != l || s.cls != cls) continue;
      if (l > 8 && !same_bytes(chars(s.name) + 8, text + 8, l - 8)) continue;
      if (category > last_index_category && name_kind[s.name] != category) continue;
      return s.name;
    }
    return enter_name(category, text, l, slot, head);
  }

 private:
  // Entries are found through an open-addressing index as well as their
  // hash chains, which keep the order the index of the document is built
  // in. An entry's category stays within its class (ordinary or reserved,
  // or one index kind), and a text has at most one entry per class, so the
  // class is part of the key.
  // It grows with the capacity factor. At most 61% of its slots are taken.
  static constexpr int base_index_bits = 13;
  // A slot keeps what tells most texts apart: a lookup that finds its name
  // reads one slot and, for a name of more than eight characters, the rest
  // of its characters. The class of an entry never changes, so it can be
  // kept here; its category can (a format definition sets it).
  struct IndexSlot {
    NameRef name = 0;
    uint16_t length = 0;
    uint16_t cls = 0;
    uint64_t head = 0;  // the first eight characters, or all of a shorter name
  };
  static uint64_t head_of(const uint8_t* text, int l) {
    return l >= 8 ? name_bytes::load8(text) : name_bytes::short_word(text, l);
  }
  static uint32_t category_class(uint32_t category) {
    return category > last_index_category ? 0 : category;
  }
  // The slot order the hash gives does not matter, since a text has at most
  // one entry per class. The slot is the top index_bits_ bits.
  uint32_t index_hash(const uint8_t* text, int l, uint32_t cls) const {
    return static_cast<uint32_t>(index_hash64(text, l, static_cast<uint64_t>(l) << 16 | cls) >>
                                 (64 - index_bits_));
  }
  // A new entry at the free slot a lookup stopped at; out of line, so that
  // a lookup that finds its name stays short.
  [[gnu::noinline]] NameRef enter_name(uint16_t category, const uint8_t* text, int l, uint32_t slot,
                                       uint64_t head);
  int index_bits_;
  uint32_t index_size_;
  std::vector<IndexSlot> index_;
};

}  // namespace lit::formatter
