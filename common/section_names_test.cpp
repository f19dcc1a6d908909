/*
 * Checks which entry a section-name lookup returns, where new names hang in the tree and which
 * messages reach the console. The fixture copies a name into the tree's buffer and looks it up;
 * the entries returned by earlier lookups then serve as expected answers, so the order of lookups
 * in a test fixes the tree's shape. Messages collect in a captured console that is emptied when
 * read, so a check sees what came since the last one.
 */
#include "common/section_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "extractor/extractor_names.h"
#include "formatter/formatter_names.h"

namespace lit {
namespace {

class SectionNames : public ::testing::Test {
 protected:
  // What a longer earlier name left in the buffer stays there; the length passed on keeps it out
  // of the lookup. A name may have at most 400 characters, as position 0 is not used.
  NameRef look(const std::string& s) {
    std::memcpy(tree.section_name_buf.data() + 1, s.data(), s.size());
    return tree.lookup_section_name(static_cast<int>(s.size()));
  }
  std::string text_of(NameRef p) {
    CapturedConsole c;
    names.print_name(c, p);
    return c.text();
  }
  std::string messages() {
    std::string t = console.text();
    console.clear();
    return t;
  }
  // The order of these members matters: they are built from the top down, and the later ones are
  // given the earlier ones.
  CapturedConsole console;
  Reporter reporter{console};
  extractor::ExtractorNames names{reporter, extractor::extractor_bank_capacity};
  SectionNameTree tree{names, reporter};
};

TEST_F(SectionNames, FullNamesEnterAndFind) {
  NameRef a = look("Print the totals");
  EXPECT_EQ(tree.section_root(), a);
  NameRef b = look("Print the header");
  NameRef c = look("Zed");
  EXPECT_EQ(look("Print the totals"), a);
  EXPECT_EQ(look("Print the header"), b);
  EXPECT_EQ(look("Zed"), c);
  EXPECT_EQ(names.name_link[a], b);  // "header" sorts before "totals"
  EXPECT_EQ(names.name_kind[a], c);
  EXPECT_EQ(messages(), "");
}

TEST_F(SectionNames, Prefixes) {
  NameRef totals = look("Print the totals");
  NameRef header = look("Print the header");
  NameRef other = look("Other");
  EXPECT_EQ(look("Print the t..."), totals);
  EXPECT_EQ(look("Oth..."), other);
  EXPECT_EQ(look("Other..."), other);  // the whole name, written with the dots
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(look("Print the..."), header);  // the match found last
  EXPECT_EQ(messages(), "\n! Ambiguous prefix");
  EXPECT_EQ(look("Nothing..."), 0);
  EXPECT_EQ(messages(), "\n! Name does not match");
}

// The root matches and its right subtree is put aside while the walk goes
// left; the second match lies in that subtree.
TEST_F(SectionNames, AmbiguousAcrossSubtrees) {
  NameRef header = look("Print the header");
  NameRef totals = look("Print the totals");
  EXPECT_EQ(names.name_kind[header], totals);  // the right child of the root
  // The first match, the root, has a right child, so the lookup moves on to the next match, which
  // has none, and stops there.
  EXPECT_EQ(look("Print the..."), totals);
  EXPECT_EQ(messages(), "\n! Ambiguous prefix");
  EXPECT_EQ(look("Print the h..."), header);
  EXPECT_EQ(look("Print the t..."), totals);
  EXPECT_EQ(messages(), "");
}

TEST_F(SectionNames, OneCharacterPrefix) {
  NameRef all = look("all the rest");
  look("Beginning");
  // Length 4 just passes the test l > 3, which leaves the single character "a" as the text.
  EXPECT_EQ(look("a..."), all);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(look("b..."), 0);  // letter case counts
  EXPECT_EQ(messages(), "\n! Name does not match");
}

TEST_F(SectionNames, KnownNameShorterThanTheAbbreviation) {
  NameRef print = look("Print");
  // No known name begins with "Printing", so the answer is the neighbour before it, which begins
  // the text.
  EXPECT_EQ(look("Printing..."), print);
  EXPECT_EQ(messages(), "");
}

TEST_F(SectionNames, IncompatibleNames) {
  look("Print the totals");
  int count = names.name_count;
  EXPECT_EQ(look("Print"), 0);
  EXPECT_EQ(messages(), "\n! Incompatible section names");
  EXPECT_EQ(look("Print the totals now"), 0);
  EXPECT_EQ(messages(), "\n! Incompatible section names");
  EXPECT_EQ(names.name_count, count);
}

TEST_F(SectionNames, ThreeDotsAloneIsAFullName) {
  // Length 3 fails the test l > 3, so the dots are not taken off.
  NameRef dots = look("...");
  EXPECT_EQ(text_of(dots), "...");
  EXPECT_EQ(look("..."), dots);
  EXPECT_EQ(messages(), "");
}

TEST(FormatterSectionNames, QuietInTheFirstPass) {
  CapturedConsole console;
  Reporter reporter(console);
  formatter::FormatterNames names(reporter);
  SectionNameTree tree(names, reporter);
  reporter.set_front_end_quiet(true);
  std::memcpy(tree.section_name_buf.data() + 1, "Abc...", 6);
  // Being quiet hides the message but not the failed result.
  EXPECT_EQ(tree.lookup_section_name(6), 0);
  EXPECT_EQ(console.text(), "");
  reporter.set_front_end_quiet(false);
  EXPECT_EQ(tree.lookup_section_name(6), 0);
  EXPECT_EQ(console.text(), "\n! Name does not match");
}

}  // namespace
}  // namespace lit
