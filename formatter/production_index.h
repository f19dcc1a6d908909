#pragma once
// The productions indexed for the reducer: for the categories of S1 and S2,
// the rows that can match, each with the categories it accepts for S3 and
// S4 as bit sets, and for each category of S3 the first of them that
// accepts it. It picks the row that trying the table's rows one by one
// would pick.
#include <array>
#include <cstdint>
#include <vector>

#include "formatter/productions.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class ProductionIndex {
 public:
  // Categories below this are indexed; a scrap of a larger one, which the
  // scanner never makes, is matched row by row.
  static constexpr unsigned indexed = 32;
  static_assert(cat_section_ref < indexed);

  struct Entry {
    uint32_t accepts3;
    uint32_t accepts4;
    const Production* row;
  };

  // The index as plain pointers, for a loop that keeps them in registers
  // while it stores scraps.
  struct View {
    const Entry* entries;
    const uint16_t* begin;
    const uint8_t* first;

    // The first row, in the table's order of trial, whose categories match
    // those of the four scraps from c on; nullptr when none does.
    const Production* find(const ScrapCategory* c) const {
      if ((c[0] | c[1] | c[2] | c[3]) >= indexed) return find_row_by_row(c);
      return find_indexed(c);
    }
    // The same for four categories below indexed.
    const Production* find_indexed(const ScrapCategory* c) const {
      const unsigned c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3];
      const unsigned pair = c1 * indexed + c2;
      // Every list ends in an entry that takes anything and has no row.
      const Entry* e = entries + begin[pair] + first[pair * indexed + c3];
      while (((e->accepts3 >> c3) & (e->accepts4 >> c4) & 1) == 0) ++e;
      return e->row;
    }
  };

  ProductionIndex();

  View view() const { return {entries_.data(), begin_.data(), first_.data()}; }
  const Production* find(const ScrapCategory* c) const { return view().find(c); }

  // The same by trying the rows of S1's category one by one with their
  // tests.
  static const Production* find_row_by_row(const ScrapCategory* c);

 private:
  std::vector<Entry> entries_;
  // The entries of the pair (c1, c2) begin at begin_[p], with
  // p = c1 * indexed + c2; the first that accepts c3 in S3 is
  // first_[p * indexed + c3] places on.
  std::array<uint16_t, indexed * indexed> begin_{};
  std::vector<uint8_t> first_;
};

}  // namespace lit::formatter
