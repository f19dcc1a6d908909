/*
 * Checks lookup_word against one fixed list, with a table of words that should or should not be
 * found. Each table row becomes a test of its own, and spelled_out supplies both the readable part
 * of its name and the text printed for it.
 */
#include "assembler/word_list.h"

#include <gtest/gtest.h>

#include <string>

namespace lit::assembler {
namespace {

struct LookupCase {
  const char* word;
  bool found;
  int index;
};

// A word for test names: its letters, a blank or a dot as "_", "empty"
// for no word at all.
std::string spelled_out(const char* word) {
  std::string name;
  for (const char* c = word; *c; ++c)
    name += (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') ? *c : '_';
  return name.empty() ? "empty" : name;
}

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << spelled_out(c.word);
}

class LookupWord : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupWord, WholeWordsOnly) {
  const LookupCase& c = GetParam();
  // No valid index is -1, so a match that left it unset would fail below.
  int index = -1;
  EXPECT_EQ(lookup_word("ES.CS.SS.DS.MOVSB.", c.word, index), c.found) << c.word;
  // For a word not found, the index in the table is not compared.
  if (c.found) {
    EXPECT_EQ(index, c.index) << c.word;
  }
}

// "SB" and "MOVS" are parts of MOVSB, "ESX" is longer than a listed word, and "CS.SS" spans a dot;
// none is a whole word.
INSTANTIATE_TEST_SUITE_P(Words, LookupWord,
                         ::testing::Values(LookupCase{"ES", true, 0}, LookupCase{"CS", true, 1},
                                           LookupCase{"DS", true, 3}, LookupCase{"MOVSB", true, 4},
                                           LookupCase{"DS  ", true, 3}, LookupCase{"", false, 0},
                                           LookupCase{"SB", false, 0}, LookupCase{"MOVS", false, 0},
                                           LookupCase{"E", false, 0}, LookupCase{"ESX", false, 0},
                                           LookupCase{"es", false, 0},
                                           LookupCase{"CS.SS", false, 0},
                                           LookupCase{".", false, 0}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                           // The leading number keeps names unique even where two words are
                           // spelled out alike.
                           return std::to_string(info.index) + "_" + spelled_out(info.param.word);
                         });

}  // namespace
}  // namespace lit::assembler
