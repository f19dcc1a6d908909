#pragma once
// The extractor's view of the name table: kinds of names, the check that
// ordinary identifiers differ in their first 25 characters, redefinition
// messages, and the numbering of preprocessed strings.
#include <vector>

#include "common/capacity.h"
#include "common/name_table.h"

namespace lit::extractor {

enum NameKind : uint16_t {
  kind_ordinary = 0,
  kind_numeric = 1,
  kind_simple = 2,
  kind_parametric = 3,
  kind_array_parametric = 4,
};

constexpr int extractor_max_name_index = 4584;
constexpr int extractor_bank_capacity = 8000;
constexpr int conflict_length = 25;

// Gives a new preprocessed string its value, in the biased form that
// numeric macros keep in name_meaning, and writes its pool line when it has
// more than one character.
class StringNumbering {
 public:
  virtual ~StringNumbering() = default;
  virtual uint16_t number_string(const uint8_t* text, int l, int double_count) = 0;
};

class ExtractorNames : public NameTable {
 public:
  // bank_capacity is the size of a bank; k multiplies the number of names.
  ExtractorNames(Reporter& reporter, int bank_capacity, int k = 1);

  void set_string_numbering(StringNumbering* strings) { strings_ = strings; }
  void reset();

  // The entry of the text, entered if new; kind is kind_ordinary for a use,
  // or the sort of definition being made. double_count is that of a string.
  NameRef lookup_name(NameKind kind, const uint8_t* text, int l, int double_count = 0) {
    // Names are found through an open-addressing index rather than by
    // walking the 353 hash chains: in the extractor every text has exactly
    // one entry, so which chain holds it is never seen. A slot keeps the
    // length and the place of its entry's characters. A use of a known name
    // of nine to sixteen characters, the usual lookup, is hashed (as
    // index_hash hashes it) and compared here in two overlapping words; a
    // miss and every other lookup take the full way, which alone enters.
    if (kind == kind_ordinary && l > 8 && l <= 16) {
      using name_bytes::load8;
      constexpr uint64_t mix = 0x9E3779B97F4A7C15u;
      uint64_t head = load8(text), tail = load8(text + l - 8);
      uint64_t h = ((static_cast<uint64_t>(l) * mix ^ head) * mix ^ tail) * mix;
      uint32_t mask = index_size_ - 1;
      for (uint32_t slot = static_cast<uint32_t>(h >> (64 - index_bits_)) & mask;;
           slot = (slot + 1) & mask) {
        const IndexSlot& s = index_[slot];
        if (s.entry == 0) break;
        if (s.length == static_cast<uint32_t>(l) && load8(s.chars) == head &&
            load8(s.chars + l - 8) == tail)
          return s.entry;
      }
    }
    return lookup_name_in_full(kind, text, l, double_count);
  }

  // A macro argument in progress: an entry without characters on top of
  // the table, a simple macro whose text is the argument; removed again
  // when its macro has been read.
  NameRef enter_parameter(uint32_t text);
  void remove_parameter() { --name_count; }
  // The innermost argument in progress.
  NameRef innermost_parameter() const { return static_cast<NameRef>(name_count - 1); }

 private:
  [[gnu::noinline]] NameRef lookup_name_in_full(NameKind kind, const uint8_t* text, int l,
                                                int double_count);
  struct IndexSlot {
    NameRef entry = 0;  // 0 for a free slot
    uint32_t length = 0;
    const uint8_t* chars = nullptr;
  };
  // The new entry of the text, whose slot in the index is free.
  [[gnu::noinline]] NameRef enter_name(NameKind kind, const uint8_t* text, int l, int double_count, uint32_t slot);
  // Entry p, known already, is being defined.
  [[gnu::noinline]] NameRef define_known_name(NameKind kind, NameRef p, const uint8_t* text, int l);
  void check_conflict(const uint8_t* key, int key_len, int hp);
  void remove_from_prefix_chain(NameRef p, int hp);

  // Above the largest number of entries by more than three quarters, so
  // probes stay short, and small enough to stay in the processor's nearest
  // cache.
  // It grows with the capacity factor.
  static constexpr int base_index_bits = 13;
  static_assert((1u << base_index_bits) >
                extractor_max_name_index + extractor_max_name_index * 3 / 4);
  uint32_t index_hash(const uint8_t* text, int l) const {
    // The slot order the hash gives does not matter, since a text has
    // exactly one entry.
    return static_cast<uint32_t>(index_hash64(text, l, static_cast<uint64_t>(l)) >>
                                 (64 - index_bits_));
  }

  // The prefix chains hold the identifiers by their first 25 characters (or
  // all, when fewer): identifiers that agree in them, the only ones that can
  // conflict, are on one chain in the order of their entries, however the
  // chains are spread. There are enough chains that most hold one or two.
  static constexpr int prefix_chain_bits = 12;
  int prefix_chain(const uint8_t* key, int key_len) const {
    return static_cast<int>(index_hash64(key, key_len, static_cast<uint64_t>(key_len) + 1) >>
                            (64 - prefix_chain_bits));
  }

  StringNumbering* strings_ = nullptr;
  int index_bits_;
  uint32_t index_size_;
  std::vector<IndexSlot> index_;
  std::array<uint32_t, 1u << prefix_chain_bits> prefix_heads_{};
};

}  // namespace lit::extractor
