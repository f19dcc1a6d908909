/*
 * Checks the escaping of text and the removal of tags with GoogleTest. A table of EscapeCase rows
 * drives one parameterised test, which compares both the text appended and the number of bytes
 * replaced. Two plain tests cover strip_links and strip_tags.
 */
#include "lithtml/html_text.h"

#include <gtest/gtest.h>

namespace lithtml {
namespace {

struct EscapeCase {
  const char* name;
  std::string in;
  const char* out;
  std::size_t replaced;
};

// Lets GoogleTest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const EscapeCase& c) {
  return os << c.name;
}

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, Escapes) {
  std::string out;
  EXPECT_EQ(append_escaped(out, GetParam().in), GetParam().replaced);
  EXPECT_EQ(out, GetParam().out);
}

// ControlBytes passes the length 5 because its second byte is 0, where a plain literal would end.
// Malformed input counts byte by byte: the cut-off pair E2 82 gives two replacement characters,
// not one.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTest,
    testing::Values(EscapeCase{"Markup", "<a href=\"x\">&</a>",
                               "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;", 0},
                    EscapeCase{"TabIsABlank", "a\tb", "a b", 0},
                    EscapeCase{"ControlBytes", std::string("a\0b\x1b\x7f", 5),
                               "a\xEF\xBF\xBD"
                               "b\xEF\xBF\xBD\xEF\xBF\xBD",
                               3},
                    EscapeCase{"WellFormedUtf8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                               "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
                    EscapeCase{"LoneContinuationByte", "\x80", "\xEF\xBF\xBD", 1},
                    EscapeCase{"OverlongForm", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
                    EscapeCase{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                               3},
                    EscapeCase{"CutShortAtTheEnd", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD", 2},
                    EscapeCase{"AboveUnicode", "\xF4\x90\x80\x80",
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(HtmlText, StripLinksKeepsOtherTags) {
  EXPECT_EQ(strip_links("a <a href=\"#s1\">b <i>c</i></a> d"), "a b <i>c</i> d");
  // A tag that is never closed takes the rest of the text with it.
  EXPECT_EQ(strip_links("<a href"), "");
}

TEST(HtmlText, StripTags) {
  EXPECT_EQ(strip_tags("<b>x</b> &amp; <i>y</i>"), "x &amp; y");
}

}  // namespace
}  // namespace lithtml
