/*
 * Enters and finds the extractor's names. A lookup probes an index by the full text; a miss makes
 * a new entry, and a hit that is a definition changes the kind of the known one. Ordinary
 * identifiers are also linked into chains by their first 25 characters, to report those that agree
 * there. The link sits in name_meaning, so an identifier must leave its chain before it gets a
 * meaning as a macro.
 */
#include "extractor/extractor_names.h"

#include <algorithm>
#include <cstring>

#include "common/char_table.h"

namespace lit::extractor {

ExtractorNames::ExtractorNames(Reporter& reporter, int bank_capacity, int k)
    : NameTable(reporter, bank_capacity, extractor_max_name_index * k),
      index_bits_(scaled_index_bits(base_index_bits, k)),
      index_size_(1u << index_bits_) {
  reset();
}

// Both hold references into the table and must be emptied with it; 0 marks an empty chain and a
// free slot.
void ExtractorNames::reset() {
  NameTable::reset();
  prefix_heads_.fill(0);
  index_.assign(index_size_, IndexSlot{});
}

// hp must be the chain of p's own text. If p is not on it, nothing changes.
void ExtractorNames::remove_from_prefix_chain(NameRef p, int hp) {
  if (prefix_heads_[hp] == p) {
    prefix_heads_[hp] = name_meaning[p];
    return;
  }
  for (NameRef q = prefix_heads_[hp]; q != 0; q = name_meaning[q]) {
    if (name_meaning[q] == p) {
      name_meaning[q] = name_meaning[p];
      return;
    }
  }
}

// Reports the first identifier of the prefix chain whose first 25
// characters equal the key.
void ExtractorNames::check_conflict(const uint8_t* key, int key_len, int hp) {
  // New entries go to the front, so the latest agreeing identifier is the one reported. A shorter
  // name does not conflict with a longer one: for key "abc" and q "abcd", the 0 after the key
  // differs from "d".
  for (NameRef q = prefix_heads_[hp]; q != 0; q = name_meaning[q]) {
    int ql = length(q);
    int i = 0;
    bool differ = false;
    while (i < ql && i < conflict_length) {
      // The key ends with a 0 byte after its characters.
      uint8_t k = i < key_len ? key[i] : 0;
      if (char_at(q, i) != k) {
        differ = true;
        break;
      }
      ++i;
    }
    if (differ) continue;
    if (i == ql && i < key_len) continue;  // q is shorter than the key
    Console& c = reporter_.console();
    c.line_break();
    c.write("! Identifier conflict with ");
    print_name(c, q);
    reporter_.show_location();
    return;
  }
}

NameRef ExtractorNames::lookup_name_in_full(NameKind kind, const uint8_t* text, int l,
                                           int double_count) {
  uint32_t mask = index_size_ - 1;
  uint32_t slot = index_hash(text, l) & mask;
  // Slots are never freed singly, so the first free one proves the text is new and is also where
  // it belongs.
  for (;; slot = (slot + 1) & mask) {
    const IndexSlot& s = index_[slot];
    if (s.entry == 0) return enter_name(kind, text, l, double_count, slot);
    if (s.length == static_cast<uint32_t>(l) && same_bytes(s.chars, text, l))
      return kind == kind_ordinary ? s.entry : define_known_name(kind, s.entry, text, l);
  }
}

NameRef ExtractorNames::define_known_name(NameKind kind, NameRef p, const uint8_t* text, int l) {
  if (name_kind[p] == kind_ordinary) {
    int hp = prefix_chain(text, std::min(l, conflict_length));
    // Earlier uses were already read as an identifier, but the name becomes numeric all the same.
    if (kind == kind_numeric) reporter_.report_error("! This identifier has already appeared");
    remove_from_prefix_chain(p, hp);
    name_kind[p] = kind;
    return p;
  }
  reporter_.report_error("! This identifier was defined before");
  name_kind[p] = kind;
  return p;
}

NameRef ExtractorNames::enter_name(NameKind kind, const uint8_t* text, int l, int double_count,
                                   uint32_t slot) {
  NameRef p = static_cast<NameRef>(name_count);
  bool is_string = l > 0 && text[0] == '"';
  if (kind == kind_ordinary && !is_string) {
    int key_len = std::min(l, conflict_length);
    int hp = prefix_chain(text, key_len);
    // Must come before p is linked, or p would be compared with itself.
    check_conflict(text, key_len, hp);
    name_meaning[p] = prefix_heads_[hp];
    prefix_heads_[hp] = p;
  }
  store_new_entry(text, l);
  index_[slot] = IndexSlot{p, static_cast<uint32_t>(l), chars(p)};
  if (!is_string) {
    name_kind[p] = kind;
    return p;
  }
  // A string is numeric whatever kind was asked for, and stays off the prefix chains.
  name_kind[p] = kind_numeric;
  name_meaning[p] = strings_ ? strings_->number_string(text, l, double_count) : 0;
  return p;
}

NameRef ExtractorNames::enter_parameter(uint32_t text) {
  check_name_capacity();
  NameRef p = static_cast<NameRef>(name_count);
  name_meaning[p] = text;
  name_kind[p] = kind_simple;
  // The next entry of this bank starts where p does, which gives p length 0. As p is not in the
  // index, lowering name_count is enough to remove it.
  name_start[p + ww] = static_cast<uint32_t>(bank_fill[p % ww]);
  ++name_count;
  return p;
}

}  // namespace lit::extractor
