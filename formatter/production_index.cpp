/*
 * Builds lookup tables so that a matching production is found without testing each candidate row.
 * For each pair of first and second categories the constructor stores the rows that can match, in
 * trial order, as bit sets closed by an end entry, then records where trial starts for each third
 * category. Pairs without rows share entry 0. A plain search over the rows serves categories too
 * large for the tables.
 */
#include "formatter/production_index.h"

#include <span>

namespace lit::formatter {

namespace {

// Bit c is set when the test takes category c, so below may be at most 32.
uint32_t accepted(const CategoryTest& test, unsigned below) {
  uint32_t set = 0;
  for (unsigned c = 0; c < below; ++c)
    if (test.matches(static_cast<ScrapCategory>(c))) set |= uint32_t{1} << c;
  return set;
}

}  // namespace

ProductionIndex::ProductionIndex() : first_(indexed * indexed * indexed) {
  constexpr uint32_t all = ~uint32_t{0};
  constexpr Entry end{all, all, nullptr};
  entries_.push_back(end);
  for (unsigned c1 = 0; c1 < indexed; ++c1) {
    std::span<const Production> rows = productions_for(static_cast<ScrapCategory>(c1));
    for (unsigned c2 = 0; c2 < indexed; ++c2) {
      const size_t begin = entries_.size();
      for (const Production& row : rows) {
        if (!row.pattern[0].matches(static_cast<ScrapCategory>(c2))) continue;
        entries_.push_back(
            {accepted(row.pattern[1], indexed), accepted(row.pattern[2], indexed), &row});
        // A row that takes every S3 and S4 ends the trial of this pair.
        if (entries_.back().accepts3 == all && entries_.back().accepts4 == all) break;
      }
      if (entries_.size() == begin) continue;
      entries_.push_back(end);
      for (unsigned c3 = 0; c3 < indexed; ++c3) {
        // The end entry accepts every c3, so this stops there at the latest.
        size_t i = begin;
        while (((entries_[i].accepts3 >> c3) & 1) == 0) ++i;
        first_[(c1 * indexed + c2) * indexed + c3] = static_cast<uint16_t>(i);
      }
    }
  }
}

const Production* ProductionIndex::find_row_by_row(const ScrapCategory* c) {
  for (const Production& row : productions_for(c[0])) {
    bool all = true;
    for (size_t s = 0; s < row.pattern.size() && all; ++s) all = row.pattern[s].matches(c[s + 1]);
    if (all) return &row;
  }
  return nullptr;
}

}  // namespace lit::formatter
