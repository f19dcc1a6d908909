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
    const uint16_t* first;

    // The first row, in the table's order of trial, whose categories match
    // those of the four scraps from c on; nullptr when none does.
    const Production* find(const ScrapCategory* c) const {
      if ((c[0] | c[1] | c[2] | c[3]) >= indexed) return find_row_by_row(c);
      return find_indexed(c);
    }
    // The same for four categories below indexed.
    const Production* find_indexed(const ScrapCategory* c) const {
      const unsigned c3 = c[2], c4 = c[3];
      // The first entry of the pair that accepts c3 in S3; every list ends
      // in an entry that takes anything and has no row.
      const Entry* e = entries + first[(c[0] * indexed + c[1]) * indexed + c3];
      if (((e->accepts4 >> c4) & 1) != 0) return e->row;
      do ++e;
      while (((e->accepts3 >> c3) & (e->accepts4 >> c4) & 1) == 0);
      return e->row;
    }
  };

  ProductionIndex();

  View view() const { return {entries_.data(), first_.data()}; }
  const Production* find(const ScrapCategory* c) const { return view().find(c); }

  // The same by trying the rows of S1's category one by one with their
  // tests.
  static const Production* find_row_by_row(const ScrapCategory* c);

 private:
  // Entry 0 ends the empty lists; then the list of every pair (c1, c2)
  // that some row can match, each with its end.
  std::vector<Entry> entries_;
  // For c1, c2 and c3 the first entry of the pair's list that accepts c3 in
  // S3, at (c1 * indexed + c2) * indexed + c3.
  std::vector<uint16_t> first_;
};

}  // namespace lit::formatter
