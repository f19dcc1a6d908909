#include "formatter/cross_refs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/run_stop.h"
#include "formatter/word_categories.h"

namespace lit::formatter {
namespace {

// The store on its own, over a name table; lists are written as their
// section numbers, a definition marked with "d".
class CrossRefsTest : public ::testing::Test {
 protected:
  // k is the capacity factor of the run.
  explicit CrossRefsTest(int k = 1) : names(reporter, k), refs(names, reporter, k) {}
  NameRef name(const std::string& text, uint16_t category = wc_ordinary) {
    return names.lookup_name(category, reinterpret_cast<const uint8_t*>(text.data()),
                             static_cast<int>(text.size()));
  }

  std::string list(NameRef p) {
    std::string out;
    for (int r = refs.first_ref(p); r != 0; r = refs.next_ref(r)) {
      uint32_t tag = refs.section_tag(r);
      if (!out.empty()) out += " ";
      out += tag >= refs.definition_tag() ? std::to_string(tag - refs.definition_tag()) + "d"
                                          : std::to_string(tag);
    }
    return out;
  }

  void use(NameRef p, int section) { refs.add_name_ref(p, section); }
  void define(NameRef p, int section) {
    refs.mark_next_name_defined();
    refs.add_name_ref(p, section);
  }
  void use_section(NameRef p, int section) { refs.add_section_ref(p, section); }
  void define_section(NameRef p, int section) {
    refs.mark_section_names_defined(true);
    refs.add_section_ref(p, section);
  }

  CapturedConsole console;
  Reporter reporter{console};
  FormatterNames names;
  CrossRefs refs;
};

TEST_F(CrossRefsTest, StartsEmpty) {
  EXPECT_EQ(refs.cross_ref_count, 0);
  EXPECT_EQ(refs.pending_definition(), 0);
  EXPECT_EQ(refs.section_ref_tag(), 0);
  EXPECT_EQ(refs.section_tag(0), 0);
  EXPECT_EQ(refs.next_ref(0), 0);
  EXPECT_EQ(list(name("alpha")), "");
}

TEST_F(CrossRefsTest, IdentifierListsHoldOneRecordPerSectionNewestFirst) {
  NameRef p = name("alpha");
  use(p, 1);
  use(p, 3);
  // Repeats in the section at the head of the list add nothing, so five uses make three records.
  use(p, 3);
  use(p, 3);
  use(p, 7);
  EXPECT_EQ(list(p), "7 3 1");
  EXPECT_EQ(refs.cross_ref_count, 3);
}

TEST_F(CrossRefsTest, DefinitionMarks) {
  struct Case {
    const char* steps;  // u: use, d: definition, each followed by its section
    const char* list;
    int records;
  } cases[] = {
      {"u3 d3", "3d", 1},  // a use turned into a definition
      {"d3 u3", "3d", 1},           {"d3 d3", "3d", 1},
      {"u2 d3", "3d 2", 2},         {"d2 u3 u3 d4", "4d 3 2d", 3},
      {"u1 d2 u2 u5", "5 2d 1", 3},
  };
  for (const Case& c : cases) {
    refs.reset();
    NameRef p = name(std::string("n") + c.steps);
    std::string steps = c.steps;
    for (size_t i = 0; i < steps.size(); i += 3) {
      int section = steps[i + 1] - '0';
      if (steps[i] == 'u')
        use(p, section);
      else
        define(p, section);
      EXPECT_EQ(refs.pending_definition(), 0) << c.steps;
    }
    EXPECT_EQ(list(p), c.list) << c.steps;
    EXPECT_EQ(refs.cross_ref_count, c.records) << c.steps;
  }
}

TEST_F(CrossRefsTest, OneLetterNamesAndReservedWordsOnlyAsDefinitions) {
  NameRef x = name("x");
  NameRef var = name("var", wc_var);
  NameRef entry = name("q", wc_index_roman);
  NameRef long_entry = name("entry", wc_index_roman);
  // Two of these are skipped for their length of one and "var" for its category; a pending
  // definition gets past both rules.
  for (NameRef p : {x, var, entry}) {
    use(p, 2);
    EXPECT_EQ(list(p), "") << p;
    define(p, 4);
    EXPECT_EQ(list(p), "4d") << p;
    // A later use is still not recorded.
    use(p, 5);
    EXPECT_EQ(list(p), "4d") << p;
  }
  use(long_entry, 2);
  EXPECT_EQ(list(long_entry), "2");
  // The words of the index categories are not reserved.
  NameRef mono = name("ab", wc_index_mono);
  use(mono, 1);
  EXPECT_EQ(list(mono), "1");
}

TEST_F(CrossRefsTest, PendingDefinitionIsUsedUpByTheNextName) {
  NameRef a = name("alpha");
  NameRef b = name("beta");
  define(a, 1);
  use(b, 1);
  EXPECT_EQ(list(a), "1d");
  EXPECT_EQ(list(b), "1");
  // Also when nothing new is recorded for it.
  define(a, 1);
  EXPECT_EQ(refs.pending_definition(), 0);
  use(b, 2);
  EXPECT_EQ(list(b), "2 1");
}

TEST_F(CrossRefsTest, SectionNameListOrder) {
  // Defined in 2, 5 and 9, used in 3 and 7: the first definition, the later
  // ones newest first, then the uses newest first.
  NameRef p = name("Section");
  define_section(p, 2);
  use_section(p, 3);
  define_section(p, 5);
  use_section(p, 7);
  define_section(p, 9);
  EXPECT_EQ(list(p), "2d 9d 5d 7 3");
  EXPECT_EQ(refs.section_ref_tag(), 0);
}

TEST_F(CrossRefsTest, SectionNameUsesBeforeAnyDefinition) {
  NameRef p = name("Later");
  use_section(p, 3);
  use_section(p, 4);
  use_section(p, 4);  // a section that uses the name again adds nothing
  define_section(p, 6);
  define_section(p, 8);
  use_section(p, 9);
  use_section(p, 9);
  EXPECT_EQ(list(p), "6d 8d 9 4 3");
  EXPECT_EQ(refs.cross_ref_count, 5);
}

TEST_F(CrossRefsTest, SectionNameUsedTwiceWhereItIsDefined) {
  // The definition does not count as a use, and the second use is not noted.
  NameRef p = name("Self");
  define_section(p, 2);
  use_section(p, 2);
  use_section(p, 2);
  use_section(p, 3);
  EXPECT_EQ(list(p), "2d 3 2");
}

TEST_F(CrossRefsTest, SectionNameDefinedTwiceInOneSection) {
  NameRef p = name("Twice");
  define_section(p, 2);
  define_section(p, 2);
  use_section(p, 2);
  // Unlike identifiers, section names are not compared with the head, so a repeated definition
  // gets its own record.
  EXPECT_EQ(list(p), "2d 2d 2");
}

// 16 names in 2000 sections fill the store exactly.
class FullStore : public CrossRefsTest {
 protected:
  explicit FullStore(int k = 1) : CrossRefsTest(k), k_(k) {}
  void fill() {
    for (int i = 0; i < 16; ++i) ps[i] = name("name" + std::to_string(i));
    for (int s = 1; s <= 2000 * k_; ++s)
      for (NameRef p : ps) use(p, s);
    ASSERT_EQ(refs.cross_ref_count, max_cross_refs * k_);
    ASSERT_EQ(console.text(), "");
  }
  void expect_overflow(const std::function<void()>& add) {
    try {
      add();
      FAIL() << "no stop";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.exit_code, 3);
    }
    EXPECT_EQ(console.text(), "\n! Sorry, cross reference capacity exceeded");
    EXPECT_EQ(reporter.run_status(), RunStatus::fatal);
  }
  int k_;
  NameRef ps[16] = {};
};

class FullStoreTwice : public FullStore {
 protected:
  FullStoreTwice() : FullStore(2) {}
};

TEST_F(FullStore, NameReferenceStops) {
  fill();
  // Nothing new: no record needed.
  use(ps[0], 2000);
  // The head record for section 2000 is changed from use to definition in place, which works even
  // in a full store.
  define(ps[0], 2000);
  EXPECT_EQ(console.text(), "");
  expect_overflow([this] { use(name("another"), 5); });
}

TEST_F(FullStore, SectionReferenceStops) {
  fill();
  // A section name takes its records from the same store as identifiers, so it meets the same
  // limit.
  expect_overflow([this] { use_section(name("Section"), 5); });
}

// With --capacity=2, 64000 records.
TEST_F(FullStoreTwice, NameReferenceStops) {
  fill();
  expect_overflow([this] { use(name("another"), 5); });
}

// With --capacity=8 sections run past 10240; the definition tag grows with
// them, so a use in a late section stays a use.
class CrossRefsEightTimes : public CrossRefsTest {
 protected:
  CrossRefsEightTimes() : CrossRefsTest(8) {}
};

TEST_F(CrossRefsEightTimes, LateSectionsAreNotTakenForDefinitions) {
  EXPECT_EQ(refs.definition_tag(), 81920u);
  NameRef p = name("alpha");
  use(p, 3);
  define(p, 10300);
  use(p, 15992);
  EXPECT_EQ(list(p), "15992 10300d 3");
  NameRef s = name("Section");
  define_section(s, 12000);
  use_section(s, 10241);
  use_section(s, 15000);
  EXPECT_EQ(list(s), "12000d 15000 10241");
}

}  // namespace
}  // namespace lit::formatter
