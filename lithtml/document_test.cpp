// The renderer on whole documents: sections, notes, lists, titles, and
// what it does with a document that is not as PRINTOR writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lithtml/page.h"
#include "lithtml/render.h"

namespace lithtml {
namespace {

// ---------------------------------------------------------------- documents

const char* kDocStart = "\\input litmac\r\n";

std::string document(const std::string& qel, Diagnostics& diag) {
  return render_document(kDocStart + qel, diag).body;
}

// The number is a link to the section's own anchor, and the line end after the text stays in the
// paragraph as a newline. Both lists have no entries here: \inx and \fin still give their headings
// and an empty ul, closed by \con.
TEST(Document, OrdinarySectionStartsAParagraphWithItsNumber) {
  Diagnostics diag;
  EXPECT_EQ(document("\\M1. Text.\r\n\\fi\r\n\r\n\\inx\r\n\\fin\r\n\\con\r\n", diag),
            "<section class=\"sec\" id=\"s1\">\n<p><a class=\"num\" href=\"#s1\">1.</a> Text.\n"
            "</p>\n</section>\n"
            "<section class=\"index\" id=\"index\">\n<h2>Index</h2>\n<ul class=\"inx\">\n</ul>\n"
            "</section>\n<section class=\"names\" id=\"names\">\n<h2>Names of the sections</h2>\n"
            "<ul class=\"names\">\n</ul>\n</section>\n");
  EXPECT_EQ(diag.count(), 0u);
}

// The title ends at the first full stop, which belongs neither to the heading nor to the paragraph
// after it. The star of the number appears in three places: the class chg, the mark inside the
// link, and the changed flag of the contents entry. The entry's title_html holds the title alone,
// without the number.
TEST(Document, StarredSectionIsAHeadingAndInTheContents) {
  Diagnostics diag;
  Rendering r =
      render_document(std::string(kDocStart) +
                          "\\N3\\*. The {\\it sieve} of $\\|n$. It works.\r\n\\fi\r\n\\con\r\n",
                      diag);
  EXPECT_EQ(r.body,
            "<section class=\"sec chg\" id=\"s3\">\n<h2 class=\"ttl\"><a class=\"num\" "
            "href=\"#s3\">3<span class=\"mark\">*</span>.</a> The <i>sieve</i> of <i>n</i></h2>\n"
            "<p>It works.\n</p>\n</section>\n");
  ASSERT_EQ(r.outline.toc.size(), 1u);
  EXPECT_EQ(r.outline.toc[0].number, 3u);
  EXPECT_TRUE(r.outline.toc[0].changed);
  EXPECT_EQ(r.outline.toc[0].title_html, "The <i>sieve</i> of <i>n</i>");
  EXPECT_EQ(diag.count(), 0u);
}

// No text follows the full stop here, so it is the \Y of the code part that ends the title. The
// stop must be dropped all the same, in the heading as well as in the contents.
TEST(Document, TitleThatRunsToTheCodeLosesItsFullStop) {
  Diagnostics diag;
  Rendering r = render_document(
      std::string(kDocStart) + "\\N1. Only a title.\\Y\\P\\|x\\par\r\n\\fi\r\n\\con\r\n", diag);
  ASSERT_EQ(r.outline.toc.size(), 1u);
  EXPECT_EQ(r.outline.toc[0].title_html, "Only a title");
  EXPECT_NE(r.body.find("</a> Only a title</h2>\n<div class=\"code y\">"), std::string::npos)
      << r.body;
}

// The section name keeps its brackets and its number 1, but title_html must hold no a element,
// unlike a name in running text, which links to its section.
TEST(Document, TitleWithASectionNameLosesItsLinksInTheContents) {
  Diagnostics diag;
  Rendering r = render_document(
      std::string(kDocStart) + "\\N1. About \\X1:Main\\X. Text.\r\n\\fi\r\n\\con\r\n", diag);
  ASSERT_EQ(r.outline.toc.size(), 1u);
  EXPECT_EQ(r.outline.toc[0].title_html, "About <span class=\"sn\">\u27E8Main 1\u27E9</span>");
}

// \A gives the note that begins "See also" and \U the one that begins "This code is used in". The
// ~ before a number becomes a no-break space, U+00A0, and a line end inside the list becomes a
// newline that does not end the note. Sections 2 and 3 are there so that the links have somewhere
// to go; a number without its section would bring a message and fail the last check.
TEST(Document, FootnotesLinkEverySection) {
  Diagnostics diag;
  std::string body = document(
      "\\M1. \\P$\\X1:A\\X\\S$\\6\r\n\\|x\\par\r\n\\A sections~2 and~3\\*.\r\n\\U sections~1, "
      "2,\r\nand~3.\\fi\r\n\r\n\\M2. B.\r\n\\fi\r\n\r\n\\M3\\*. C.\r\n\\fi\r\n\\con\r\n",
      diag);
  EXPECT_NE(body.find("<p class=\"note\">See also sections\u00A0<a href=\"#s2\">2</a> "
                      "and\u00A0<a href=\"#s3\">3<span class=\"mark\">*</span></a>.</p>\n"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<p class=\"note\">This code is used in sections\u00A0<a "
                      "href=\"#s1\">1</a>, <a href=\"#s2\">2</a>,\nand\u00A0<a "
                      "href=\"#s3\">3</a>.</p>\n</section>"),
            std::string::npos)
      << body;
  EXPECT_EQ(diag.count(), 0u);
}

// A number in \[ ] is a definition and gets the class d. Identifiers get an id that begins with
// x-, reserved words one that begins with r-, and the roman and typewriter entries get none. The
// digits of "roman 7.5 entry" belong to the entry's text and must not become links: the section
// numbers start after the comma.
TEST(Document, IndexEntriesLinkEverySectionWithDefinitionsUnderlined) {
  Diagnostics diag;
  std::string body = document(
      "\\M1. A.\r\n\\fi\r\n\\M2. B.\r\n\\fi\r\n\\M3. C.\r\n\\fi\r\n\r\n\\inx\r\n"
      "\\:\\\\{ab1}, 1, \\[2], 3\\*.\r\n\\:\\|{j}, \\[1].\r\n\\:\\&{begin}, 2.\r\n"
      "\\:{roman 7.5 entry}, 3.\r\n\\:\\.{mono}, 1.\r\n\\fin\r\n\\con\r\n",
      diag);
  EXPECT_NE(
      body.find("<ul class=\"inx\">\n"
                "<li id=\"x-ab1\"><i>ab1</i>, <a href=\"#s1\">1</a>, <a class=\"d\" "
                "href=\"#s2\">2</a>, <a href=\"#s3\">3<span class=\"mark\">*</span></a>.</li>\n"
                "<li id=\"x-j\"><i>j</i>, <a class=\"d\" href=\"#s1\">1</a>.</li>\n"
                "<li id=\"r-begin\"><b>begin</b>, <a href=\"#s2\">2</a>.</li>\n"
                "<li>roman 7.5 entry, <a href=\"#s3\">3</a>.</li>\n"
                "<li><span class=\"s\">mono</span>, <a href=\"#s1\">1</a>.</li>\n</ul>\n"),
      std::string::npos)
      << body;
  EXPECT_EQ(diag.count(), 0u);
}

// Every identifier and reserved word that has an entry in the index links
// to it, in code and in commentary; an index entry is an anchor, the first
// of two that bear the same name. A name inside a section name, which is a
// link itself, and a name without an entry are not links.
TEST(Document, IdentifiersLinkToTheirIndexEntries) {
  // The uses stand before \inx, so whether a name becomes a link depends on entries that come
  // later in the document. The name none has no entry and must stay plain italics.
  Diagnostics diag;
  std::string body = document(
      "\\M1. See $\\\\{a\\_b}$.\r\n\\Y\\P\\X1:Use \\\\{a\\_b}\\X\\S$\\&{begin}\\1\\6\\|x\\K"
      "\\\\{a\\_b}+\\\\{none}$\\par\r\n\\fi\r\n\r\n\\inx\r\n\\:\\\\{a\\_b}, 1.\r\n"
      "\\:\\&{begin}, 1.\r\n\\:\\|{x}, 1.\r\n\\:\\\\{a\\_b}, 1.\r\n\\fin\r\n\\con\r\n",
      diag);
  // The \_ of the source is a plain underscore in the link, as it is in the anchor's id: both say
  // x-a_b.
  EXPECT_NE(body.find("See <a class=\"x\" href=\"#x-a_b\"><i>a_b</i></a>."), std::string::npos)
      << body;
  EXPECT_NE(body.find("<a href=\"#s1\">Use <i>a_b</i></a>"), std::string::npos) << body;
  EXPECT_NE(
      body.find("\u2261<a class=\"x\" href=\"#r-begin\"><b>begin</b></a></div>\n"
                "<div class=\"l i4 f-1\"><a class=\"x\" href=\"#x-x\"><i>x</i></a> \u2190 "
                "<a class=\"x\" href=\"#x-a_b\"><i>a_b</i></a>\u2005+\u2005<i>none</i></div>"),
      std::string::npos)
      << body;
  EXPECT_NE(body.find("<li id=\"x-a_b\"><i>a_b</i>, <a href=\"#s1\">1</a>.</li>\n"
                      "<li id=\"r-begin\"><b>begin</b>, <a href=\"#s1\">1</a>.</li>\n"
                      "<li id=\"x-x\"><i>x</i>, <a href=\"#s1\">1</a>.</li>\n"
                      "<li><i>a_b</i>, <a href=\"#s1\">1</a>.</li>\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(diag.count(), 0u);
}

// The name links to the first of its sections, 1, and the numbers 1 and 2 follow with links of
// their own. The number 0 stands for a name without a defining section: neither the name nor the 0
// is a link, and it brings no message, whereas a number such as 7 with no section on the page does
// (LinkToAMissingSection).
TEST(Document, SectionNameListWithUses) {
  Diagnostics diag;
  std::string body = document(
      "\\M1. A.\r\n\\fi\r\n\\M2. B.\r\n\\fi\r\n\r\n\\inx\r\n\\fin\r\n"
      "\\:\\X1, 2:Run\\X\r\n\\U section~2.\r\n\\:\\X0:Missing\\X\r\n\\U section~1.\r\n\\con\r\n",
      diag);
  EXPECT_NE(body.find("<ul class=\"names\">\n"
                      "<li><span class=\"sn\">\u27E8<a href=\"#s1\">Run</a> <a href=\"#s1\">1</a>, "
                      "<a href=\"#s2\">2</a>\u27E9</span>\n<span class=\"use\">Used in "
                      "section\u00A0<a href=\"#s2\">2</a>.</span>\n</li>\n"
                      "<li><span class=\"sn\">\u27E8Missing 0\u27E9</span>\n<span "
                      "class=\"use\">Used in section\u00A0<a href=\"#s1\">1</a>.</span>\n</li>\n"
                      "</ul>\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(diag.count(), 0u);
}

// PRINTOR's capacity is 1999 sections, and a name may be defined in all of
// them: its numbers part, broken into lines as PRINTOR breaks them, runs
// to about 12 KB.
TEST(Document, SectionNameDefinedInEverySection) {
  std::string doc, numbers, line;
  for (int n = 1; n <= 1999; ++n) {
    doc += "\\M" + std::to_string(n) + ". \\P$\\X1:Run\\X\\S\\6$\\par\r\n\\fi\r\n";
    // A comma follows each number but the last, whose colon ends the numbers part and starts the
    // name: "1998," and then "1999:".
    std::string item = std::to_string(n) + (n < 1999 ? "," : ":");
    // The 1 is for the blank between two items, so that no line passes 80 characters. "1234,"
    // takes 5: after 74 characters it still fits and fills the line to 80, after 75 it would reach
    // 81 and starts the next line.
    if (line.size() + item.size() + 1 > 80) {
      numbers += line + "\r\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  numbers += line;
  doc += "\\inx\r\n\\fin\r\n\\:\\X" + numbers + "Run\\X\r\n\\U section~2.\r\n\\con\r\n";
  Diagnostics diag;
  std::string body = document(doc, diag);
  // The body is not streamed into these failure messages, as it is elsewhere, because it holds
  // 1999 sections.
  EXPECT_NE(body.find("<li><span class=\"sn\">\u27E8<a href=\"#s1\">Run</a> <a href=\"#s1\">1</a>, "
                      "<a href=\"#s2\">2</a>, "),
            std::string::npos);
  EXPECT_NE(body.find("<a href=\"#s1999\">1999</a>\u27E9</span>\n<span class=\"use\">"),
            std::string::npos);
  // The streamed text is evaluated only when the check fails, so front() is not called on the
  // empty list of a run without messages.
  EXPECT_EQ(diag.count(), 0u) << diag.lines().front();
}

// The \ch list stands between the last section and \inx. It becomes one paragraph with its own
// anchor, and it sets has_changes in the outline. The \* after a number goes into that number's
// link as its mark.
TEST(Document, ChangedSectionsListed) {
  Diagnostics diag;
  Rendering r = render_document(std::string(kDocStart) +
                                    "\\M1\\*. A.\r\n\\fi\r\n\\M2\\*. B.\r\n\\fi\r\n\r\n\\ch "
                                    "1\\*, 2\\*.\r\n\\inx\r\n\\fin\r\n\\con\r\n",
                                diag);
  EXPECT_TRUE(r.outline.has_changes);
  EXPECT_NE(r.body.find("<p class=\"changes\" id=\"changes\">The following sections were changed "
                        "by the change file: <a href=\"#s1\">1<span class=\"mark\">*</span></a>, "
                        "<a href=\"#s2\">2<span class=\"mark\">*</span></a>.</p>\n"),
            std::string::npos)
      << r.body;
  EXPECT_EQ(diag.count(), 0u);
}

// A \Y before \P gives the code part the class y, the gap above it. The second part has no \Y and
// so no y, yet it still gets a div of its own rather than joining the first. \37 becomes a wbr, a
// place where the line may be broken, and the \7 before \par leaves nothing on the page.
TEST(Document, GapsAndCodePartsOfASection) {
  Diagnostics diag;
  std::string body = document(
      "\\M1. Text.\r\n\r\n\\Y\\P\\D \\37$\\|n=1$\\par\r\n\\P\\|x\\7\\par\r\n\\Y\\P\\|y\\par\r\n"
      "\\fi\r\n\\con\r\n",
      diag);
  EXPECT_EQ(body,
            "<section class=\"sec\" id=\"s1\">\n<p><a class=\"num\" href=\"#s1\">1.</a> Text.\n"
            "</p>\n<div class=\"code y\">\n<div class=\"l i3 f-1\"><b>define</b> <wbr><i>n</i> = "
            "1</div>\n</div>\n<div class=\"code\">\n<div class=\"l i3 f-1\"><i>x</i></div>\n"
            "</div>\n<div class=\"code y\">\n<div class=\"l i3 f-1\"><i>y</i></div>\n</div>\n"
            "</section>\n");
  EXPECT_EQ(diag.count(), 0u);
}

// Section 2 has no paragraph to hold its number, so the number goes into a lead span at the start
// of the code div. Section 3 has neither text nor code and still gets a paragraph, or its number
// would not appear at all.
TEST(Document, NumberOfASectionWithoutCommentaryStandsBesideItsCode) {
  Diagnostics diag;
  EXPECT_EQ(document("\\M2\\*. \\P\\|x\\par\r\n\\fi\r\n\\M3. \\fi\r\n\\con\r\n", diag),
            "<section class=\"sec chg\" id=\"s2\">\n<div class=\"code\">\n<span class=\"lead\"><a "
            "class=\"num\" href=\"#s2\">2<span class=\"mark\">*</span>.</a></span>\n<div "
            "class=\"l i3 f-1\"><i>x</i></div>\n</div>\n</section>\n<section class=\"sec\" "
            "id=\"s3\">\n<p><a class=\"num\" href=\"#s3\">3.</a></p>\n</section>\n");
  EXPECT_EQ(diag.count(), 0u);
}

// The definition goes to the outline, with \& written as &amp;, and must leave nothing in the
// body. The search for "title" works because the renderer's own class for a heading is spelled
// ttl.
TEST(Document, TitleDefinedInThePreamble) {
  Diagnostics diag;
  Rendering r =
      render_document(std::string(kDocStart) +
                          "\\def\\title{PRIMES \\& SIEVES}\r\n\r\n\r\n\\M1. A.\r\n\\fi\r\n"
                          "\\con\r\n",
                      diag);
  EXPECT_EQ(r.outline.title_html, "PRIMES &amp; SIEVES");
  EXPECT_EQ(r.body.find("title"), std::string::npos);
  EXPECT_EQ(diag.count(), 0u);
}

// Text before the first section has no number and no section element around it. Without \inx the
// document also gets no index and no list of names, so the paragraph is the whole body.
TEST(Document, PreambleTextIsAParagraph) {
  Diagnostics diag;
  EXPECT_EQ(document("Some words.\r\n\r\n\\con\r\n", diag), "<p>Some words.\n</p>\n");
  EXPECT_EQ(diag.count(), 0u);
}

// ---------------------------------------------------------------- bad input

struct BadCase {
  const char* name;
  const char* qel;      // after the first line
  const char* message;  // the first message, after "lithtml: t:"
  const char* shown;    // a piece the page must hold
};

// Lets a failing test print the case by its name instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadCase& c) {
  return os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

// Only the first message is compared, as a bad spot may bring further ones after it. The ASSERT
// must come before front(), which needs a line to be there.
TEST_P(BadInputTest, ReportedAndShown) {
  Diagnostics diag("t");
  std::string body = document(GetParam().qel, diag);
  ASSERT_GE(diag.lines().size(), 1u);
  // The prefix ends at the colon because the line number is part of the message. A message without
  // a line has a blank there, as in LinkToAMissingSection, whose text begins with " section 7".
  EXPECT_EQ(diag.lines().front(), std::string("lithtml: t:") + GetParam().message);
  EXPECT_NE(body.find(GetParam().shown), std::string::npos) << body;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits,
// without blanks or punctuation.
std::string bad_name(const testing::TestParamInfo<BadCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadInputTest,
    testing::Values(
        BadCase{"UnknownMacro", "\\M1. A \\foo{x} b.\n\\fi\n\\con\n",
                "2: unknown macro \\foo is shown as written",
                "A <span class=\"unk\">\\foo</span>x b."},
        BadCase{"UnknownControlSymbol", "\\M1. A \\8.\n\\fi\n\\con\n",
                "2: unknown macro \\8 is shown as written", "<span class=\"unk\">\\8</span>."},
        BadCase{"UnmatchedClosingBrace", "\\M1. A} b.\n\\fi\n\\con\n",
                "2: } without a matching { is shown as written", "A} b."},
        BadCase{"GroupNotClosed", "\\M1. A {\\it b\n\\fi\n\\M2. C.\n\\fi\n\\con\n",
                "3: { not closed before the end of section 1",
                "<a class=\"num\" href=\"#s2\">2.</a> C."},
        BadCase{"FormulaNotClosed", "\\M1. A $x\n\nB.\n\\fi\n\\con\n",
                "4: $ not closed before the end of the paragraph", "<p>B.\n</p>"},
        BadCase{"SectionNameNotClosed", "\\M1. \\P\\X1:Run\\6\\par\n\\fi\n\\con\n",
                "2: section name not closed by \\X before the end of the code part",
                "\u27E8<a href=\"#s1\">Run</a></span>"},
        BadCase{"SectionNameWithoutNumbers", "\\M1. A \\Xfoo\\X.\n\\fi\n\\con\n",
                "2: unknown macro \\Xfoo is shown as written", "<span class=\"unk\">\\X</span>."},
        BadCase{"SectionStartWithoutNumber", "\\M. A\n\\fi\n\\con\n",
                "2: unknown macro \\M is shown as written", "<span class=\"unk\">\\M</span>. A"},
        BadCase{"SectionTwice", "\\M1. A.\n\\fi\n\\M1. B.\n\\fi\n\\con\n",
                "4: section 1 comes twice: the links go to the first",
                "<section class=\"sec\">\n<p><a class=\"num\" href=\"#s1\">1.</a> B."},
        BadCase{"LinkToAMissingSection", "\\M1. See \\X7:Gone\\X.\n\\fi\n\\con\n",
                " section 7 is referred to but not on the page: its numbers are not links",
                "\u27E8Gone 7\u27E9"},
        BadCase{"TruncatedDocument", "\\M1. A \\P\\&{be",
                "2: { not closed before the end of the code part", "<b>be</b>"},
        BadCase{"BinaryBytes", "\\M1. A\x01\x80\xFF b.\n\\fi\n\\con\n",
                "2: 3 bytes that are not text are shown as U+FFFD",
                "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD b."},
        BadCase{"MacroThatNeverEnds", "\\def\\a{\\a}\\M1. \\a.\n\\fi\n\\con\n",
                "2: \\a expands too often; it is shown as written",
                "<span class=\"unk\">\\a</span>."},
        BadCase{"DefWithParameters", "\\def\\a#1{x}\n\\con\n",
                "2: \\def\\a with parameters is not understood; it is shown as written",
                "<span class=\"unk\">\\def</span>"}),
    bad_name);

// The markup is put in three places that are written in different ways: commentary, a typewriter
// string and a section name. The \" in the string gives an escaped quote. Such text is ordinary
// content and not a problem in the document, so no message is expected.
TEST(BadInput, MarkupInTheSourceIsEscaped) {
  Diagnostics diag("t");
  std::string body =
      document("\\M1. <script>alert(1)</script> \\.{<b>\\\"} \\X1:<i>\\X\n\\fi\n\\con\n", diag);
  EXPECT_NE(
      body.find("&lt;script&gt;alert(1)&lt;/script&gt; <span class=\"s\">&lt;b&gt;&quot;</span> "
                "<span class=\"sn\">\u27E8<a href=\"#s1\">&lt;i&gt;</a>"),
      std::string::npos)
      << body;
  EXPECT_EQ(body.find("<script"), std::string::npos);
  EXPECT_EQ(diag.count(), 0u);
}

TEST(BadInput, NotAQelDocument) {
  Diagnostics diag("t");
  render_document("Hello.\n", diag);
  ASSERT_EQ(diag.lines().size(), 2u);
  EXPECT_EQ(diag.lines()[0],
            "lithtml: t:1: the first line is not \\input litmac: this may not be "
            "a Qel document");
  EXPECT_EQ(diag.lines()[1], "lithtml: t:1: the document ends before \\con: it may be cut short");
}

// Every link of a page goes to an anchor on it.
::testing::AssertionResult links_resolve(const std::string& page) {
  for (std::size_t i = page.find("href=\"#"); i != std::string::npos;
       i = page.find("href=\"#", i + 1)) {
    // The 7 passes over href="# itself, and the id then runs up to the closing quote.
    std::size_t start = i + 7, end = page.find('"', start);
    std::string id = page.substr(start, end - start);
    // Both quotes are part of the search, so that a link to s1 is not satisfied by the anchor
    // id="s10".
    if (page.find("id=\"" + id + "\"") == std::string::npos) {
      return ::testing::AssertionFailure() << "no anchor " << id;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every prefix of a document, and the document with bytes changed, renders
// without reading outside the text (the sanitizers watch), ends its
// sections and lists, and links only to anchors on the page.
TEST(BadInput, EveryPrefixOfADocumentRenders) {
  // The text goes through a title, a heading, strings, code, a comment in code, a use note, the
  // list of changes, the index and the names, so that the cuts and the changed bytes below fall
  // inside each of them.
  std::string doc = std::string(kDocStart) +
                    "\\def\\title{T}\r\n\r\n\\N1. Top. {\\it x} $\\|a\\K1$ \\.{\\'s\\ \\'}\r\n"
                    "\\Y\\P\\4\\&{program}\\1\\  \\37$\\\\{p}(\\\\{output})$; \\6\r\n\\&{begin} "
                    "\\37\\X2:Do\\X;\\6\r\n\\&{end}.\\par\r\n\\fi\r\n\r\n\\M2\\*. "
                    "\\P$\\X2:Do\\X\\S$\\6\r\n$\\|x\\K\\O{7}$\\C{c |x|}\\par\r\n\\U "
                    "section~1.\\fi\r\n\r\n\\ch 2\\*.\r\n\\inx\r\n\\:\\\\{p}, \\[1].\r\n\\fin\r\n"
                    "\\:\\X2\\*:Do\\X\r\n\\U section~1.\r\n\\con\r\n";
  // The bound is included: n = 0 is the empty document and n = doc.size() the whole one.
  for (std::size_t n = 0; n <= doc.size(); ++n) {
    Diagnostics diag;
    Rendering r = render_document(doc.substr(0, n), diag);
    std::size_t opened = 0, closed = 0;
    // The opening tag is searched without its end because attributes follow it. The slash keeps
    // "</section>" from being counted here as well.
    for (std::size_t i = r.body.find("<section"); i != std::string::npos;
         i = r.body.find("<section", i + 1)) {
      ++opened;
    }
    for (std::size_t i = r.body.find("</section>"); i != std::string::npos;
         i = r.body.find("</section>", i + 1)) {
      ++closed;
    }
    EXPECT_EQ(opened, closed) << "prefix of " << n << " bytes";
    // The links are checked on the built page and not on the body alone, so that those build_page
    // adds from the outline are covered too.
    EXPECT_TRUE(links_resolve(build_page(r, "p"))) << "prefix of " << n << " bytes";
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    for (char c : {'\0', '{', '}', '$', '\\', '\xFF', '9', ':'}) {
      std::string changed = doc;
      changed[i] = c;
      Diagnostics diag;
      EXPECT_TRUE(links_resolve(build_page(render_document(changed, diag), "p")))
          << "byte " << i << " changed to " << int(c);
    }
  }
}

// Fifteen bytes of a macro that doubles itself made a page of 453 MB: what
// macros add to the page is bounded by four times the document and 4 KB.
// The expansion stops where the bound is reached, the document goes on
// after the macro, and a later use is shown as written.
TEST(BadInput, MacrosAddAtMostFourTimesTheDocumentToThePage) {
  Diagnostics diag("t");
  std::string doc =
      std::string(kDocStart) + "\\def\\y{\\y\\y}\r\n\\M1. \\y then \\y after.\r\n\\fi\r\n\\con\r\n";
  std::string body = render_document(doc, diag).body;
  // The document has 64 bytes, so macros may add 4 * 64 + 4096 = 4352. The further 1024 leave room
  // for what is not from macros, the section's own tags and text, which makes the limit 5376.
  EXPECT_LT(body.size(), 4 * doc.size() + 4096 + 1024);
  // (blanks after a control word are passed over, as always)
  EXPECT_NE(body.find("</span>then <span class=\"unk\">\\y</span>after.\n</p>\n</section>\n"),
            std::string::npos);
  std::vector<std::string> lines = diag.lines();
  // The macro is used twice but must be reported once: the second use is shown as written without
  // a message of its own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "lithtml: t:3: \\y would make the page too long; the expansion stops here"),
            1);
}

// Macros that call each other twice over, down to one that is empty, write
// nothing; what stops them is the bound on the bodies read (64 times the
// document and 1 MB), and the time stays short.
TEST(BadInput, MacrosThatWriteNothingStopAtTheBodiesRead) {
  std::string defs;
  for (char c = 'a'; c < 'z'; ++c) {
    // \a is \b\b, \b is \c\c, and so on to \y, which is \z\z. From \a to \z there are 25
    // doublings, so a full expansion would call the empty \z 2^25 = 33,554,432 times.
    defs += std::string("\\def\\") + c + "{\\" + char(c + 1) + "\\" + char(c + 1) + "}";
  }
  defs += "\\def\\z{}\r\n";
  Diagnostics diag("t");
  std::string body = document(defs + "\\M1. \\a.\r\n\\fi\r\n\\con\r\n", diag);
  // Where the bound is met depends on the order of the calls; the message
  // names the macro that met it, once for each macro refused.
  ASSERT_GE(diag.lines().size(), 1u);
  std::string line = diag.lines().front();
  // rfind from position 0 tests whether the line begins with this text. The name after the
  // backslash is left open.
  EXPECT_EQ(line.rfind("lithtml: t:3: \\", 0), 0u) << line;
  EXPECT_NE(line.find(" expands too often; it is shown as written"), std::string::npos) << line;
  EXPECT_NE(body.find("<span class=\"unk\">\\"), std::string::npos);
  EXPECT_LT(body.size(), 64u << 10);
}

// Within the bound a macro expands as often as it is used.
TEST(BadInput, MacrosWithinTheBoundExpandEveryTime) {
  Diagnostics diag("t");
  std::string uses;
  for (int i = 0; i < 2000; ++i) uses += "\\w ";
  // The inner braces keep \it to the one word, so that each use gives an <i>word</i> of its own to
  // count. The document has 6053 bytes, which allows 4 * 6053 + 4096 = 28,308 added by macros;
  // 2000 words of 11 bytes with their tags come to 22,000 and stay below that.
  std::string body =
      document("\\def\\w{{\\it word}}\r\n\\M1. " + uses + "\r\n\\fi\r\n\\con\r\n", diag);
  std::size_t words = 0;
  for (std::size_t i = body.find("<i>word</i>"); i != std::string::npos;
       i = body.find("<i>word</i>", i + 1)) {
    ++words;
  }
  EXPECT_EQ(words, 2000u);
  EXPECT_EQ(diag.count(), 0u);
}

TEST(BadInput, DeepGroupsAndLongLines) {
  Diagnostics diag("t");
  std::string deep = std::string(kDocStart) + "\\M1. " + std::string(100000, '{') + "x" +
                     std::string(100000, '}') + "\n\\fi\n\\con\n";
  Rendering r = render_document(deep, diag);
  // The x must be followed at once by the line end: the closing braces of the ignored groups have
  // to be ignored as well, not shown as unmatched ones.
  EXPECT_NE(r.body.find("> x\n"), std::string::npos);
  EXPECT_EQ(diag.lines().front(),
            "lithtml: t:2: groups nested too deeply; the inner ones are ignored");

  Diagnostics quiet;
  // 10 << 20 is 10,485,760 bytes, forty times DocumentInput::kBlock, without a blank or line end
  // to divide them. Length alone is not a problem to report, and no byte of it may be lost.
  std::string line =
      std::string(kDocStart) + "\\M1. " + std::string(10 << 20, 'a') + "\n\\fi\n\\con\n";
  r = render_document(line, quiet);
  EXPECT_EQ(quiet.count(), 0u);
  EXPECT_GT(r.body.size(), 10u << 20);
}

// The 150 braces bring the same message on the same line, and each one counts. lines() gives the
// 100 that are kept and one more for the other 50, hence kMaxShown + 1. That closing line has no
// line number.
TEST(BadInput, ManyMessagesAreCounted) {
  Diagnostics diag("t");
  std::string doc = std::string(kDocStart);
  for (int i = 0; i < 150; ++i) doc += "}";
  doc += "\n\\con\n";
  render_document(doc, diag);
  EXPECT_EQ(diag.count(), 150u);
  ASSERT_EQ(diag.lines().size(), Diagnostics::kMaxShown + 1);
  EXPECT_EQ(diag.lines().back(), "lithtml: t: 50 further problems not shown");
}

}  // namespace
}  // namespace lithtml
