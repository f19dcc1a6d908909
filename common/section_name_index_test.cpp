// The indexed lookups against the plain walks from the root of the tree, on
// random names over a small alphabet, so that prefixes, extensions,
// ambiguous abbreviations and refused names come often. Both must return the
// same entries, print the same messages and leave the same tree.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/run_stop.h"
#include "common/section_names.h"
#include "extractor/extractor_names.h"
#include "formatter/formatter_names.h"

namespace lit {
namespace {

// The walks, as plain as they can be: every lookup from the root.
class WalkedTree {
 public:
  WalkedTree(NameTable& names, Reporter& reporter) : names_(names), reporter_(reporter) {}

  NameRef lookup(const std::string& s) {
    std::memcpy(buf_ + 1, s.data(), s.size());
    int l = static_cast<int>(s.size());
    if (l > 3 && s.compare(s.size() - 3, 3, "...") == 0) return prefix(l - 3);
    return full(l);
  }

 private:
  SectionComparison compare(NameRef p, int l) {
    return compare_section_name(names_, p, buf_ + 1, l);
  }

  NameRef full(int l) {
    NameRef p = names_.name_kind[0];
    NameRef last = 0;
    SectionComparison c = SectionComparison::greater;
    while (p != 0) {
      c = compare(p, l);
      last = p;
      if (c == SectionComparison::less)
        p = names_.name_link[p];
      else if (c == SectionComparison::greater)
        p = names_.name_kind[p];
      else
        break;
    }
    if (p == 0) {
      NameRef q = static_cast<NameRef>(names_.name_count);
      names_.store_new_entry(buf_ + 1, l);
      if (c == SectionComparison::less)
        names_.name_link[last] = q;
      else
        names_.name_kind[last] = q;
      names_.name_link[q] = 0;
      names_.name_kind[q] = 0;
      names_.name_meaning[q] = 0;
      return q;
    }
    if (c == SectionComparison::equal) return p;
    reporter_.report_front_end_error("! Incompatible section names");
    return 0;
  }

  NameRef prefix(int l) {
    int count = 0;
    NameRef last_match = 0;
    NameRef saved = 0;
    NameRef p = names_.name_kind[0];
    for (;;) {
      if (p == 0) {
        if (saved == 0) break;
        p = saved;
        saved = 0;
      }
      SectionComparison c = compare(p, l);
      if (c == SectionComparison::less) {
        p = names_.name_link[p];
      } else if (c == SectionComparison::greater) {
        p = names_.name_kind[p];
      } else {
        last_match = p;
        ++count;
        saved = names_.name_kind[p];
        p = names_.name_link[p];
      }
    }
    if (count == 0)
      reporter_.report_front_end_error("! Name does not match");
    else if (count > 1)
      reporter_.report_front_end_error("! Ambiguous prefix");
    return last_match;
  }

  NameTable& names_;
  Reporter& reporter_;
  uint8_t buf_[SectionNameTree::buffer_size] = {' '};
};

// One program's name table twice: one looked up through the index, one by
// the walks.
template <typename Names>
struct Side {
  template <typename... Args>
  explicit Side(Args... args) : names(reporter, args...) {}
  CapturedConsole console;
  Reporter reporter{console};
  Names names;
};

// The names a run looks up: their characters and lengths.
struct NameShape {
  std::string alphabet;
  int min_length;
  int max_length;
};

std::string random_name(std::mt19937& rng, const std::string& alphabet, int min_length,
                        int max_length) {
  int l = std::uniform_int_distribution<int>(min_length, max_length)(rng);
  std::string s;
  for (int i = 0; i < l; ++i)
    s.push_back(alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)]);
  return s;
}

// Runs the same lookups on both sides, until one of them stops the run;
// returns whether one did.
template <typename Names, typename... Args>
bool compare_runs(uint32_t seed, int lookups, const NameShape& shape, Args... args) {
  std::mt19937 rng(seed);
  Side<Names> indexed(args...);
  Side<Names> walked(args...);
  SectionNameTree tree(indexed.names, indexed.reporter);
  WalkedTree walk(walked.names, walked.reporter);
  std::vector<std::string> seen;
  bool stopped = false;
  for (int i = 0; i < lookups; ++i) {
    std::string s;
    int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    if (pick < 3 && !seen.empty()) {
      // A known name again, or one cut short, or one made longer.
      s = seen[std::uniform_int_distribution<size_t>(0, seen.size() - 1)(rng)];
      if (pick == 1) s = s.substr(0, std::uniform_int_distribution<size_t>(0, s.size())(rng));
      if (pick == 2) s += random_name(rng, shape.alphabet, 1, 2);
    } else {
      s = random_name(rng, shape.alphabet, shape.min_length, shape.max_length);
    }
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) s += "...";
    seen.push_back(s);
    bool quiet = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
    indexed.reporter.set_front_end_quiet(quiet);
    walked.reporter.set_front_end_quiet(quiet);

    std::memcpy(tree.section_name_buf.data() + 1, s.data(), s.size());
    bool indexed_stopped = false;
    bool walked_stopped = false;
    NameRef a = 0;
    NameRef b = 0;
    try {
      a = tree.lookup_section_name(static_cast<int>(s.size()));
    } catch (const RunStop&) {
      indexed_stopped = true;
    }
    try {
      b = walk.lookup(s);
    } catch (const RunStop&) {
      walked_stopped = true;
    }
    EXPECT_EQ(indexed_stopped, walked_stopped) << "lookup " << i << " of \"" << s << "\"";
    EXPECT_EQ(a, b) << "lookup " << i << " of \"" << s << "\"";
    EXPECT_EQ(indexed.console.text(), walked.console.text())
        << "lookup " << i << " of \"" << s << "\"";
    indexed.console.clear();
    walked.console.clear();
    stopped = indexed_stopped || walked_stopped;
    if (stopped || ::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(indexed.names.name_count, walked.names.name_count);
  for (int p = 0; p < indexed.names.name_count; ++p) {
    EXPECT_EQ(indexed.names.name_link[p], walked.names.name_link[p]) << "entry " << p;
    EXPECT_EQ(indexed.names.name_kind[p], walked.names.name_kind[p]) << "entry " << p;
    EXPECT_EQ(indexed.names.name_meaning[p], walked.names.name_meaning[p]) << "entry " << p;
  }
  return stopped;
}

TEST(SectionNameIndex, SameAsTheWalksOnShortNames) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    compare_runs<extractor::ExtractorNames>(seed, 120, {"ab", 0, 5},
                                            extractor::extractor_bank_capacity);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SectionNameIndex, SameAsTheWalksOnLongerNames) {
  // Blanks and dots among the characters, and bytes above 127, which
  // compare as unsigned.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    compare_runs<formatter::FormatterNames>(seed, 600, {std::string("ab .z\xe9", 6), 1, 9});
    if (::testing::Test::HasFailure()) return;
  }
}

// Names that begin with one another are refused, so a table of many names
// needs names of one length; the last run goes on to the name capacity.
TEST(SectionNameIndex, SameAsTheWalksOnManyNames) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    compare_runs<extractor::ExtractorNames>(seed, 3000, {"ab", 11, 11},
                                            extractor::extractor_bank_capacity);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_TRUE(compare_runs<extractor::ExtractorNames>(5, 20000, {"ab", 13, 13},
                                                      extractor::extractor_bank_capacity));
}

// A small bank fills up: both stop at the same lookup with the same message.
TEST(SectionNameIndex, SameStopAtTheByteCapacity) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    EXPECT_TRUE(compare_runs<extractor::ExtractorNames>(seed, 2000, {"abc", 6, 8}, 40));
    if (::testing::Test::HasFailure()) return;
  }
}

// Every abbreviation of a name entered in sorted order, and the sorted
// table's ambiguous ones, where the walk takes the longest way.
TEST(SectionNameIndex, SameAsTheWalksOnSortedNames) {
  CapturedConsole console;
  Reporter reporter(console);
  extractor::ExtractorNames indexed_names(reporter, extractor::extractor_bank_capacity);
  extractor::ExtractorNames walked_names(reporter, extractor::extractor_bank_capacity);
  SectionNameTree tree(indexed_names, reporter);
  WalkedTree walk(walked_names, reporter);
  auto both = [&](const std::string& s) {
    std::memcpy(tree.section_name_buf.data() + 1, s.data(), s.size());
    NameRef a = tree.lookup_section_name(static_cast<int>(s.size()));
    std::string said = console.text();
    console.clear();
    NameRef b = walk.lookup(s);
    EXPECT_EQ(a, b) << s;
    EXPECT_EQ(said, console.text()) << s;
    console.clear();
  };
  for (int i = 0; i < 300; ++i) both("Part " + std::to_string(1000 + i));
  for (int i = 0; i < 300; ++i)
    for (int cut = 5; cut <= 9; ++cut)
      both(("Part " + std::to_string(1000 + 299 - i)).substr(0, cut) + "...");
  for (int p = 0; p < indexed_names.name_count; ++p) {
    EXPECT_EQ(indexed_names.name_link[p], walked_names.name_link[p]);
    EXPECT_EQ(indexed_names.name_kind[p], walked_names.name_kind[p]);
  }
}

// After the name table is emptied the index starts again from nothing, so a
// name of the old table is not found in the new one.
TEST(SectionNameIndex, FollowsATableReset) {
  CapturedConsole console;
  Reporter reporter(console);
  extractor::ExtractorNames names(reporter, extractor::extractor_bank_capacity);
  SectionNameTree tree(names, reporter);
  auto look = [&](const std::string& s) {
    std::memcpy(tree.section_name_buf.data() + 1, s.data(), s.size());
    return tree.lookup_section_name(static_cast<int>(s.size()));
  };
  NameRef a = look("Alpha");
  look("Beta");
  names.reset();
  EXPECT_EQ(look("Gamma"), a);  // the first index of the fresh table
  EXPECT_EQ(tree.section_root(), a);
  EXPECT_EQ(look("Alp..."), 0);
  EXPECT_EQ(console.text(), "\n! Name does not match");
  EXPECT_EQ(look("Gam..."), a);
}

}  // namespace
}  // namespace lit
