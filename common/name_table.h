#pragma once
// The name table: identifiers, preprocessed strings and section names, each
// entered once and referred to by its index. Characters live in 16 banks,
// each a contiguous run of the block; entry p is in bank p mod 16 and ends
// where entry p + 16 of the same bank starts.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/reporting.h"
#include "platform/zeroed_allocator.h"

namespace lit {

// 32 bits wide, so that a run with larger capacities (--capacity) can
// number more names than 16 bits hold; at the document's capacities every
// index is the same.
using NameRef = uint32_t;

namespace name_bytes {
inline uint64_t load8(const uint8_t* q) {
  uint64_t w;
  std::memcpy(&w, q, 8);
  return w;
}
inline uint32_t load4(const uint8_t* q) {
  uint32_t w;
  std::memcpy(&w, q, 4);
  return w;
}
// The l bytes of a text shorter than eight, read in at most two loads that
// stay inside it (they overlap when l is not 4), as one word: equal texts
// of the same length give equal words, and so do only they.
inline uint64_t short_word(const uint8_t* q, int l) {
  if (l >= 4) return static_cast<uint64_t>(load4(q)) << 32 | load4(q + l - 4);
  if (l == 0) return 0;
  // One to three bytes: the first, the middle and the last.
  return static_cast<uint64_t>(q[0]) << 16 | static_cast<uint64_t>(q[l >> 1]) << 8 | q[l - 1];
}
}  // namespace name_bytes

// Whether a[0..l) equals b[0..l), as memcmp would tell, but in word loads
// without a call: names are short, and most lookups find their name. Only
// bytes inside the two ranges are read.
inline bool same_bytes(const uint8_t* a, const uint8_t* b, int l) {
  using name_bytes::load8;
  if (l >= 8) {
    for (int i = 0; i + 8 < l; i += 8)
      if (load8(a + i) != load8(b + i)) return false;
    // The last eight bytes, overlapping the step before.
    return load8(a + l - 8) == load8(b + l - 8);
  }
  return name_bytes::short_word(a, l) == name_bytes::short_word(b, l);
}

class NameTable {
 public:
  static constexpr int ww = 16;
  static constexpr int chain_count = 353;

  NameTable(Reporter& reporter, int bank_capacity, int max_index);

  int bank_capacity() const { return bank_capacity_; }
  int max_index() const { return max_index_; }

  // Back to the empty table: no names, empty banks, empty chains.
  void reset();

  int length(NameRef p) const { return name_start[p + ww] - name_start[p]; }
  // The characters of entry p lie together in its bank.
  const uint8_t* chars(NameRef p) const {
    return byte_mem.data() + static_cast<size_t>(p % ww) * static_cast<size_t>(bank_capacity_) +
           name_start[p];
  }
  uint8_t char_at(NameRef p, int i) const { return chars(p)[i]; }
  bool equals(NameRef p, const uint8_t* text, int l) const {
    return length(p) == l && same_bytes(chars(p), text, l);
  }
  static int hash(const uint8_t* text, int l);
  // A well-mixed 64-bit hash of a text for the programs' lookup indexes,
  // in word loads that stay inside the text (a multiply per byte made the
  // hash the longest step of a lookup); its top bits are the best mixed.
  // The indexes are only probed, never walked, so nothing depends on the
  // values beyond equal texts hashing alike.
  static uint64_t index_hash64(const uint8_t* text, int l, uint64_t seed) {
    constexpr uint64_t mix = 0x9E3779B97F4A7C15u;
    uint64_t h = seed * mix;
    if (l < 8) return (h ^ name_bytes::short_word(text, l)) * mix;
    int i = 0;
    for (; i + 8 < l; i += 8) h = (h ^ name_bytes::load8(text + i)) * mix;
    // The last eight bytes, overlapping the step before.
    return (h ^ name_bytes::load8(text + l - 8)) * mix;
  }

  // Writes the entry's characters, or "IMPOSSIBLE" for an index not yet in use.
  void print_name(Console& console, int p) const;

  // Stores the characters of the new entry name_count, after the two
  // capacity tests, and advances name_count.
  void store_new_entry(const uint8_t* text, int l);
  // Tests the name capacity for the entry name_count.
  void check_name_capacity();

  // What an entry stands for: the extractor's meaning, the formatter's
  // first cross reference.
  void set_meaning(NameRef p, uint32_t meaning) { name_meaning[p] = meaning; }
  // The section-name tree's links: the left and the right subtree of p, the
  // root kept with entry 0.
  void set_left(NameRef p, NameRef q) { name_link[p] = q; }
  void set_right(NameRef p, NameRef q) { name_kind[p] = q; }
  void set_section_root(NameRef q) { name_kind[0] = q; }

  int name_count = 1;
  // Zeroed tables whose pages are mapped only when names reach them.
  std::vector<uint8_t, ZeroedAllocator<uint8_t>> byte_mem;
  std::array<int, ww> bank_fill{};
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> name_start;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> name_link;
  // The extractor's kind, or the formatter's category; for section names the
  // right subtree, and for entry 0 the root of the section-name tree.
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> name_kind;
  // The extractor's meaning, or the formatter's cross-reference head.
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> name_meaning;
  std::array<uint32_t, chain_count> hash_heads{};

 protected:
  Reporter& reporter_;

 private:
  int bank_capacity_;
  int max_index_;
};

}  // namespace lit
