#include "common/section_name_index.h"

#include <algorithm>
#include <cstring>

namespace lit {

SectionComparison compare_section_name(const NameTable& names, NameRef p, const uint8_t* text,
                                       int l) {
  int pl = names.length(p);
  const uint8_t* name = names.chars(p);
  int n = pl < l ? pl : l;
  int i = 0;
  // Eight characters a step while both have them: names that share a long
  // beginning are compared through it at every node of a search.
  for (; i + 8 <= n; i += 8) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, name + i, 8);
    std::memcpy(&b, text + i, 8);
    if (a != b) break;
  }
  while (i < n && name[i] == text[i]) ++i;
  if (i == pl) return i == l ? SectionComparison::equal : SectionComparison::extension;
  if (i == l) return SectionComparison::prefix;
  return text[i] < name[i] ? SectionComparison::less : SectionComparison::greater;
}

namespace {

// At least twice as many slots as there can be names, so that probe runs
// stay short even when every name is a section name.
int slot_bits_for(int max_index) {
  int bits = 1;
  while ((1 << bits) < 2 * (max_index + 1)) ++bits;
  return bits;
}

}  // namespace

SectionNameIndex::SectionNameIndex(const NameTable& names)
    : names_(names),
      slot_bits_(slot_bits_for(names.max_index())),
      slots_(size_t{1} << slot_bits_, 0),
      left_(names.max_index() + NameTable::ww + 2, 0),
      right_(names.max_index() + NameTable::ww + 2, 0),
      order_next_(names.max_index() + NameTable::ww + 2, 0) {}

void SectionNameIndex::clear() {
  std::fill(slots_.begin(), slots_.end(), NameRef{0});
  count_ = 0;
  root_ = 0;
}

uint32_t SectionNameIndex::slot_of(const uint8_t* text, int l) const {
  return static_cast<uint32_t>(NameTable::index_hash64(text, l, static_cast<uint64_t>(l) + 1) >>
                               (64 - slot_bits_));
}

// A fixed mixing of the index, one to one, so that priorities differ and a
// run is repeatable; names entered in sorted order get priorities in no
// order, which keeps the treap shallow.
uint32_t SectionNameIndex::priority(NameRef p) {
  uint32_t x = p;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

NameRef SectionNameIndex::find(const uint8_t* text, int l) const {
  uint32_t mask = (uint32_t{1} << slot_bits_) - 1;
  for (uint32_t s = slot_of(text, l); slots_[s] != 0; s = (s + 1) & mask)
    if (names_.equals(slots_[s], text, l)) return slots_[s];
  return 0;
}

SectionNameIndex::Neighbours SectionNameIndex::neighbours(const uint8_t* text, int l) const {
  Neighbours around;
  for (NameRef v = root_; v != 0;) {
    SectionComparison c = compare_section_name(names_, v, text, l);
    if (c == SectionComparison::greater || c == SectionComparison::extension) {
      around.before = v;
      v = right_[v];
    } else {
      around.after = v;
      v = left_[v];
    }
  }
  return around;
}

void SectionNameIndex::split(NameRef t, NameRef p, NameRef* low, NameRef* high) {
  const uint8_t* text = names_.chars(p);
  int l = names_.length(p);
  while (t != 0) {
    SectionComparison c = compare_section_name(names_, t, text, l);
    if (c == SectionComparison::greater || c == SectionComparison::extension) {
      *low = t;
      low = &right_[t];
      t = right_[t];
    } else {
      *high = t;
      high = &left_[t];
      t = left_[t];
    }
  }
  *low = 0;
  *high = 0;
}

void SectionNameIndex::insert(NameRef p, Neighbours around) {
  uint32_t mask = (uint32_t{1} << slot_bits_) - 1;
  uint32_t s = slot_of(names_.chars(p), names_.length(p));
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = p;
  ++count_;

  // Down to the first node of lower priority, which with its subtree is
  // split around p to become p's two subtrees.
  NameRef* link = &root_;
  const uint8_t* text = names_.chars(p);
  int l = names_.length(p);
  while (*link != 0 && priority(*link) > priority(p)) {
    SectionComparison c = compare_section_name(names_, *link, text, l);
    bool after_it = c == SectionComparison::greater || c == SectionComparison::extension;
    link = after_it ? &right_[*link] : &left_[*link];
  }
  NameRef rest = *link;
  split(rest, p, &left_[p], &right_[p]);
  *link = p;

  if (around.before != 0) order_next_[around.before] = p;
  order_next_[p] = around.after;
}

}  // namespace lit
