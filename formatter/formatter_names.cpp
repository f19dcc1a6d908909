#include "formatter/formatter_names.h"

#include <cstring>

namespace lit::formatter {

FormatterNames::FormatterNames(Reporter& reporter, int k)
    : NameTable(reporter, formatter_bank_capacity * k, formatter_max_name_index * k),
      index_bits_(scaled_index_bits(base_index_bits, k)),
      index_size_(1u << index_bits_),
      index_(index_size_) {
  reset();
}

void FormatterNames::reset() {
  NameTable::reset();
  index_.assign(index_size_, IndexSlot{});
}

// The slot order the hash gives does not matter, since a text has at most
// one entry per class.
// The slot is the top index_bits_ bits.
uint32_t FormatterNames::index_hash(const uint8_t* text, int l, uint32_t cls) const {
  return static_cast<uint32_t>(index_hash64(text, l, static_cast<uint64_t>(l) << 16 | cls) >>
                               (64 - index_bits_));
}

NameRef FormatterNames::lookup_name(uint16_t category, const uint8_t* text, int l) {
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
  int h = hash(text, l);
  NameRef p = static_cast<NameRef>(name_count);
  name_link[p] = hash_heads[h];
  hash_heads[h] = p;
  store_new_entry(text, l);
  name_kind[p] = category;
  name_meaning[p] = 0;
  index_[slot] = IndexSlot{p, static_cast<uint16_t>(l), static_cast<uint16_t>(cls), head};
  return p;
}

}  // namespace lit::formatter
