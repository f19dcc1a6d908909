/*
 * Feeds short texts to the prescan and checks the sections, titles and lists it finds, including
 * texts that only look like section starts. One test sets it against a real rendering, both where
 * they agree and where a macro makes them differ.
 */
#include "lithtml/prescan.h"

#include <gtest/gtest.h>

#include <string>

namespace lithtml {
namespace {

Prescan scan(const std::string& text) {
  StringSource source(text);
  return prescan(source);
}

TEST(Prescan, SectionsTitlesAndLists) {
  Prescan p = scan(
      "\\input litmac\r\n\r\n\\N1. The {\\it top}. Text.\r\n\\fi\r\n\\M2\\*. B.\r\n\\fi\r\n"
      "\\N12\\*. Later one.\r\n\\fi\r\n\\ch 2\\*.\r\n\\inx\r\n\\fin\r\n\\con\r\n");
  EXPECT_EQ(p.sections, (std::unordered_set<std::uint32_t>{1, 2, 12}));
  // Three sections but two entries: \M2 is not starred.
  ASSERT_EQ(p.toc.size(), 2u);
  EXPECT_EQ(p.toc[0], (TocEntry{1, false, "The <i>top</i>"}));
  EXPECT_EQ(p.toc[1], (TocEntry{12, true, "Later one"}));
  EXPECT_TRUE(p.has_changes);
  EXPECT_TRUE(p.has_index);
  EXPECT_TRUE(p.has_names);
}

// What the interpreter does not read as a section start, the prescan does
// not count either.
TEST(Prescan, EscapedCommentedAndDefinedStartsDoNotCount) {
  Prescan p = scan(
      "\\input litmac\n% \\M7. in a comment\n\\def\\x{\\M8. in a body}\n"
      "\\M1. \\.{\\\\M9} and \\Macro and \\inxs\n\\fi\n");
  // 7 stands in a comment, 8 in a macro body, and 9 follows an escaped backslash. \Macro has no
  // digit after the M, and \inxs is a longer name than \inx.
  EXPECT_EQ(p.sections, (std::unordered_set<std::uint32_t>{1}));
  EXPECT_FALSE(p.has_index);
}

TEST(Prescan, AgreesWithTheRendering) {
  std::string doc =
      "\\input litmac\n\\N1. A. x\n\\fi\n\\M2. \\X1:A\\X.\n\\fi\n\\inx\n\\fin\n\\con\n";
  Diagnostics diag;
  Rendering r = render_qel(doc, diag);
  EXPECT_TRUE(agrees(scan(doc), r));
  // A section made by a macro is one the prescan cannot see.
  std::string made = "\\input litmac\n\\def\\x{\\N5. Made. }\n\\x\n\\con\n";
  EXPECT_FALSE(agrees(scan(made), render_qel(made, diag)));
}

TEST(Prescan, LongCommentAcrossBlocks) {
  // The buffer holds 262144 + 65536 = 327680 bytes, so this comment outlasts several refills. \M3
  // is still on the comment's line; \M4 comes after its end.
  std::string doc = "\\input litmac\n%" + std::string(700000, 'x') + "\\M3. no\n\\M4. yes\n";
  EXPECT_EQ(scan(doc).sections, (std::unordered_set<std::uint32_t>{4}));
}

}  // namespace
}  // namespace lithtml
