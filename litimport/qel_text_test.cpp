/*
 * Compares the escaping, unwrapping and wrapping functions with literal results. Backslashes are
 * doubled in the C++ strings, so the widths in the wrapping test count fewer characters than the
 * literals show.
 */
#include "litimport/qel_text.h"

#include <gtest/gtest.h>

namespace litimport {
namespace {

TEST(QelText, EveryCharacterThatMeansSomethingShowsAsItself) {
  struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a_b", "a\\_b"},
      {"$5 & 10% #1", "\\$5 \\& 10\\% \\#1"},
      {"{x}", "\\{x\\}"},
      {"a|b", "a$\\vert$b"},
      {"c:\\dir", "c:$\\backslash$dir"},
      {"x^2~y", "x\\^{}2\\~{}y"},
      {"mail@home @ 3", "mail@@home @@ 3"},
      {"tab\there\x01", "tab here "},
      {"two\nlines", "two\nlines"},
  };
  for (const auto& c : cases) EXPECT_EQ(qel_escaped(c.text), c.escaped) << c.text;
}

TEST(QelText, CommentInsides) {
  EXPECT_EQ(comment_inside("{ a }"), " a ");
  EXPECT_EQ(comment_inside("(* b *)"), " b ");
  EXPECT_EQ(comment_inside("// c"), " c");
  EXPECT_EQ(comment_inside("{}"), "");
}

// The final line feed leaves an empty last line, dropped like the one after the stars; the two
// empty lines in the middle become one.
TEST(QelText, CommentaryDropsDecorationAndOuterEmptyLines) {
  std::vector<std::string> lines = commentary_lines("*****\n\n  First line.\n\n\n  Second_part.\n-----\n", 200);
  std::vector<std::string> want = {"First line.", "", "Second\\_part."};
  EXPECT_EQ(lines, want);
}

// In the second case `a\_b` has 4 characters and the next `\_` would make 6, over the width of 5,
// so it moves whole to the next line.
TEST(QelText, LongLinesAreWrappedAtBlanksOrBetweenEscapes) {
  std::vector<std::string> lines = commentary_lines("aaaa bbbb cccc", 10);
  std::vector<std::string> want = {"aaaa bbbb", "cccc"};
  EXPECT_EQ(lines, want);
  // A word longer than a line is cut, never inside an escape.
  lines = escaped_lines("a_b_c_d", 5);
  want = {"a\\_b", "\\_c\\_", "d"};
  EXPECT_EQ(lines, want);
}

}  // namespace
}  // namespace litimport
