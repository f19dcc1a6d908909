/*
 * Holds the storage shared by the name tables: characters go into 16 banks, and the parallel
 * arrays are indexed by entry number. The tables append through store_new_entry, which tests both
 * capacities before it writes.
 */
#include "common/name_table.h"

#include <cstring>
#include <string>

#include "common/char_table.h"

namespace lit {

NameTable::NameTable(Reporter& reporter, int bank_capacity, int max_index)
    : byte_mem(static_cast<size_t>(ww) * bank_capacity),
      name_start(max_index + ww + 2),
      name_link(max_index + ww + 2),
      name_kind(max_index + ww + 2),
      name_meaning(max_index + ww + 2),
      reporter_(reporter),
      bank_capacity_(bank_capacity),
      max_index_(max_index) {}

void NameTable::reset() {
  // Zero up to and including index 16 gives entry 0 length 0 and lets the first entry of each bank
  // start at its beginning.
  name_count = 1;
  bank_fill.fill(0);
  for (int i = 0; i <= ww; ++i) name_start[i] = 0;
  hash_heads.fill(0);
  name_kind[0] = 0;
  name_meaning[0] = 0;
}

int NameTable::hash(const uint8_t* text, int l) {
  // h stays below 353, so 2h + c is below 3 x 353 and two subtractions reduce it.
  int h = 0;
  for (int i = 0; i < l; ++i) {
    h = 2 * h + text[i];
    if (h >= chain_count) h -= chain_count;
    if (h >= chain_count) h -= chain_count;
  }
  return h;
}

void NameTable::print_name(Console& console, int p) const {
  if (p < 0 || p >= name_count) {
    console.write("IMPOSSIBLE");
    return;
  }
  std::string s;
  int l = length(static_cast<NameRef>(p));
  const CharTable& table = reporter_.character_table();
  for (int i = 0; i < l; ++i) s.push_back(printable(table, char_at(static_cast<NameRef>(p), i)));
  console.write(s);
}

void NameTable::check_name_capacity() {
  // Entry max_index_ itself may still be stored.
  if (name_count > max_index_) reporter_.report_overflow("name");
}

void NameTable::store_new_entry(const uint8_t* text, int l) {
  int b = name_count % ww;
  if (bank_fill[b] + l > bank_capacity_) reporter_.report_overflow("byte memory");
  check_name_capacity();
  std::memcpy(
      byte_mem.data() + static_cast<size_t>(b) * static_cast<size_t>(bank_capacity_) + bank_fill[b],
      text, static_cast<size_t>(l));
  bank_fill[b] += l;
  // The end of this entry is also the start of the entry 16 further on. If entry 1 has six
  // characters, name_start[17] becomes 6 and length(1) is 6 - 0.
  name_start[name_count + ww] = static_cast<uint32_t>(bank_fill[b]);
  ++name_count;
}

}  // namespace lit
