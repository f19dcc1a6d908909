/*
 * Sets up and empties the probing index kept beside the name table's hash chains, and adds a name
 * to both after a lookup has missed.
 */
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

NameRef FormatterNames::enter_name(uint16_t category, const uint8_t* text, int l, uint32_t slot,
                                   uint64_t head) {
  int h = hash(text, l);
  NameRef p = static_cast<NameRef>(name_count);
  name_link[p] = hash_heads[h];
  hash_heads[h] = p;
  store_new_entry(text, l);
  name_kind[p] = category;
  name_meaning[p] = 0;
  // The slot is the free one where lookup_name's probe ended, so a later probe for this text meets
  // it. Reserved words share class 0 with ordinary names.
  index_[slot] = IndexSlot{p, static_cast<uint16_t>(l), static_cast<uint16_t>(category_class(category)),
                           head};
  return p;
}

}  // namespace lit::formatter
