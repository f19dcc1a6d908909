/*
 * Checks the assembled page by searching it for exact pieces of HTML, so a change in spacing,
 * attribute order or the layout of the style rules breaks these tests. The Rendering is filled by
 * hand or left empty, so no document is read and no renderer runs.
 */
#include "lithtml/page.h"

#include <gtest/gtest.h>

namespace lithtml {
namespace {

bool holds(const std::string& page, const std::string& piece) {
  return page.find(piece) != std::string::npos;
}

TEST(Page, SelfContainedWithoutScript) {
  Rendering r;
  r.body = "<p>x</p>\n";
  std::string page = build_page(r, "prog");
  // Searching backwards from position 0 can match only at the very start of the page.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_TRUE(holds(page,
                    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                    "'none'; style-src 'unsafe-inline'\">"));
  EXPECT_FALSE(holds(page, "<script"));
  // The colon keeps the http-equiv attribute from matching.
  EXPECT_FALSE(holds(page, "http:"));
  EXPECT_FALSE(holds(page, "https:"));
  EXPECT_TRUE(holds(page, "<main>\n<p>x</p>\n</main>\n</body>\n</html>\n"));
  // Nothing to list: no table of contents.
  EXPECT_FALSE(holds(page, "<nav"));
}

TEST(Page, TitleFromTheDocumentOrTheFileName) {
  Rendering r;
  EXPECT_TRUE(holds(build_page(r, "a<b"), "<title>a&lt;b</title>"));
  EXPECT_TRUE(holds(build_page(r, "a<b"), "<h1>a&lt;b</h1>"));
  // This is HTML already: the entity must not be escaped again, and only the title element loses
  // the tags.
  r.outline.title_html = "<i>Sieve</i> &amp; co";
  EXPECT_TRUE(holds(build_page(r, "prog"), "<title>Sieve &amp; co</title>"));
  EXPECT_TRUE(holds(build_page(r, "prog"), "<h1><i>Sieve</i> &amp; co</h1>"));
  // A title of one blank counts as none.
  r.outline.title_html = std::string(1, ' ');
  EXPECT_TRUE(holds(build_page(r, "prog"), "<title>prog</title>"));
}

TEST(Page, ContentsListStarredSectionsAndTheLists) {
  Rendering r;
  r.outline.toc = {{1, false, "Intro"}, {12, true, "More <i>x</i>"}};
  r.outline.has_changes = r.outline.has_index = r.outline.has_names = true;
  EXPECT_TRUE(holds(build_page(r, "p"),
                    "<nav id=\"contents\">\n<h2>Contents</h2>\n<ol>\n"
                    "<li><a href=\"#s1\">1. Intro</a></li>\n"
                    "<li><a href=\"#s12\">12<span class=\"mark\">*</span>. More <i>x</i></a></li>\n"
                    "<li><a href=\"#changes\">Changed sections</a></li>\n"
                    "<li><a href=\"#index\">Index</a></li>\n"
                    "<li><a href=\"#names\">Names of the sections</a></li>\n</ol>\n</nav>\n"));
}

TEST(Page, StyleRuleForEveryIndentation) {
  std::string page = build_page(Rendering(), "p");
  EXPECT_TRUE(holds(page,
                    ".i0{padding-left:0em}\n.i1{padding-left:1.2em}\n"
                    ".i2{padding-left:2.4em}\n.i3{padding-left:3.6em}\n"));
  // 32 steps of 1.2em are 38.4em, and the two rules side by side show that the paddings stop there
  // and the first-line indents begin at -1.
  EXPECT_TRUE(holds(page, ".i32{padding-left:38.4em}\n.f-1{text-indent:-1.2em}\n"));
  EXPECT_TRUE(holds(page, ".f-32{text-indent:-38.4em}\n</style>"));
  EXPECT_FALSE(holds(page, ".i33{"));
}

}  // namespace
}  // namespace lithtml
