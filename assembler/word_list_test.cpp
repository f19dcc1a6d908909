#include "assembler/word_list.h"

#include <gtest/gtest.h>

namespace lit {
namespace {

struct LookupCase {
  const char* word;
  bool found;
  int index;
};

class LookupWord : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupWord, WholeWordsOnly) {
  const LookupCase& c = GetParam();
  int index = -1;
  EXPECT_EQ(lookup_word("ES.CS.SS.DS.MOVSB.", c.word, index), c.found) << c.word;
  if (c.found) {
    EXPECT_EQ(index, c.index) << c.word;
  }
}

INSTANTIATE_TEST_SUITE_P(Words, LookupWord,
                         ::testing::Values(LookupCase{"ES", true, 0}, LookupCase{"CS", true, 1},
                                           LookupCase{"DS", true, 3}, LookupCase{"MOVSB", true, 4},
                                           LookupCase{"DS  ", true, 3}, LookupCase{"", false, 0},
                                           LookupCase{"SB", false, 0}, LookupCase{"MOVS", false, 0},
                                           LookupCase{"E", false, 0}, LookupCase{"ESX", false, 0},
                                           LookupCase{"es", false, 0},
                                           LookupCase{"CS.SS", false, 0},
                                           LookupCase{".", false, 0}));

}  // namespace
}  // namespace lit
