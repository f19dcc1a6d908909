#include "formatter/production_index.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace lit::formatter {
namespace {

// Every category a scrap has, the filler, and some no scrap has: the last
// of the indexed ones, the first past them, and larger ones up to the top.
std::vector<ScrapCategory> categories_tried() {
  std::vector<ScrapCategory> cats;
  for (int c = 0; c <= cat_section_ref + 1; ++c) cats.push_back(static_cast<ScrapCategory>(c));
  for (int c : {31, 32, 33, 64, 200, 255}) cats.push_back(static_cast<ScrapCategory>(c));
  return cats;
}

// For every sequence of four categories the index picks the row that trying
// the rows one by one picks.
TEST(ProductionIndex, PicksTheRowThatTryingRowByRowPicks) {
  const ProductionIndex index;
  const std::vector<ScrapCategory> cats = categories_tried();
  int found = 0;
  std::array<ScrapCategory, 4> c{};
  for (ScrapCategory c1 : cats)
    for (ScrapCategory c2 : cats)
      for (ScrapCategory c3 : cats)
        for (ScrapCategory c4 : cats) {
          c = {c1, c2, c3, c4};
          const Production* expected = ProductionIndex::find_row_by_row(c.data());
          const Production* got = index.find(c.data());
          if (expected) ++found;
          if (got != expected) {
            ADD_FAILURE() << "categories " << int{c1} << " " << int{c2} << " " << int{c3} << " "
                          << int{c4} << ": row " << (got ? got->number : 0) << " instead of "
                          << (expected ? expected->number : 0);
            return;
          }
        }
  EXPECT_GT(found, 0);
}

// Rows that test S3 or S4 come before rows of the same S1 that test less:
// the first matching row wins, not the most specific one.
struct PickCase {
  std::array<ScrapCategory, 4> cats;
  int row;  // 0: none
};

TEST(ProductionIndex, PicksRowsInTheTablesOrder) {
  const PickCase cases[] = {
      {{cat_open_group, cat_formula, cat_case_group, cat_closer}, 16},
      {{cat_open_group, cat_formula, cat_closer, cat_none}, 17},
      {{cat_open_group, cat_formula, cat_heading, cat_lead_in}, 19},
      {{cat_open_group, cat_formula, cat_heading, cat_plain}, 0},
      {{cat_if_start, cat_clause_body, cat_statement, cat_else}, 35},
      {{cat_if_start, cat_clause_body, cat_statement, cat_none}, 36},
      {{cat_exponent, cat_formula, cat_plain, cat_plain}, 0},
      {{cat_exponent, cat_plain, cat_plain, cat_none}, 0},
      {{cat_exponent, cat_plain, cat_formula, cat_none}, 39},
      {{cat_record_open, cat_lead_in, cat_case_word, cat_none}, 45},
      {{cat_record_open, cat_lead_in, cat_plain, cat_none}, 46},
      {{cat_section_ref, cat_semicolon, cat_none, cat_none}, 53},
      {{cat_section_ref, cat_none, cat_none, cat_none}, 54},
      {{cat_closer, cat_statement, cat_statement, cat_statement}, 0},
      {{cat_none, cat_none, cat_none, cat_none}, 0},
  };
  const ProductionIndex index;
  for (const PickCase& c : cases) {
    const Production* row = index.find(c.cats.data());
    EXPECT_EQ(row ? row->number : 0, c.row)
        << int{c.cats[0]} << " " << int{c.cats[1]} << " " << int{c.cats[2]} << " "
        << int{c.cats[3]};
  }
}

}  // namespace
}  // namespace lit::formatter
