/*
 * Finds a text under a category by walking its hash chain, or enters it at the chain's head with
 * its meaning zeroed.
 */
#include "common/formatter_names.h"

namespace lit {

FormatterNames::FormatterNames(Reporter& reporter)
    : NameTable(reporter, formatter_bank_capacity, formatter_max_name_index) {
  reset();
}

NameRef FormatterNames::lookup_name(uint16_t category, const uint8_t* text, int l) {
  int h = hash(text, l);
  for (NameRef p = hash_heads[h]; p != 0; p = name_link[p]) {
    if (!equals(p, text, l)) continue;
    uint16_t c = name_kind[p];
    // Category 0 also accepts 4 and above; 1 to 3 must match exactly, so one text can have several
    // entries.
    if (c == category || (category == wc_ordinary && c > last_index_category)) return p;
  }
  NameRef p = static_cast<NameRef>(name_count);
  name_link[p] = hash_heads[h];
  hash_heads[h] = p;
  store_new_entry(text, l);
  name_kind[p] = category;
  name_meaning[p] = 0;
  return p;
}

}  // namespace lit
