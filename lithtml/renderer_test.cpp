// The renderer on pieces of Qel: commentary markup, formulas, code.
#include <gtest/gtest.h>

#include <string>

#include "lithtml/page.h"
#include "lithtml/render.h"

namespace lithtml {
namespace {

// Each piece of Qel in the tables below goes through the renderer, and the HTML that comes back
// must equal the expected text byte for byte. The tables are the parameters of one test: every
// suite hands its cases to FragmentTest, the test renders a case through fragment and compares,
// and case_name gives the case its place in the test's name. Since the test also demands that no
// message was reported, the tables hold only input the renderer takes without complaint, and a
// piece that should draw a message needs a test of its own.
struct Case {
  // Becomes the last part of the test's name, so it must not be empty, must be made of ASCII
  // letters and digits, and must be unique within its suite. The same name may appear in two
  // suites, because the suite's prefix tells them apart.
  const char* name;
  // The input as a C++ literal, so each backslash of Qel is written twice: "\\X5:Strike out\\X" is
  // the text \X5:Strike out\X, and "\n" is a real line end. It becomes a std::string on the way to
  // the renderer, which stops at the first NUL, so a case cannot hold one.
  const char* qel;
  const char* html;
};

// GoogleTest finds this by the namespace of Case when it prints a parameter, so it has to stay in
// the same namespace as the struct. Without it the parameter would be shown as the raw bytes of
// three pointers, which say nothing about the case and can differ from run to run.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  // The name is enough here: a failed comparison prints the expected and the actual HTML anyway,
  // and the input can hold line ends that would break up the description of the test.
  return os << c.name;
}

// The suites reach the renderer through this one call. Taking a std::string lets the test pass the
// literal of a case directly, and the temporary made from it lives until the comparison around the
// call is done. The caller keeps diag, so it can still look at the messages after the rendering
// has returned. A piece needs neither the first line nor the closing macro of a whole document.
std::string fragment(const std::string& qel, Diagnostics& diag) {
  return render_fragment(qel, diag);
}

// The fixture is empty because a case needs no preparation; it exists to give the test GetParam().
// GoogleTest builds a new object for each case, so nothing carries over from one to the next. A
// second TEST_P on this fixture would run for every case of every suite here, while a new table of
// cases needs only another INSTANTIATE_TEST_SUITE_P with a prefix of its own.
class FragmentTest : public testing::TestWithParam<Case> {};

// Runs once for each case of each suite. Both checks are EXPECT and not ASSERT, so that a case
// with wrong HTML still goes on to show the first message, which often explains the difference.
TEST_P(FragmentTest, RendersAsOnPaper) {
  // Made anew for each case, so the count below belongs to this piece of Qel alone, whatever order
  // or selection of cases is run.
  Diagnostics diag("t");
  // The rendering happens inside this comparison, so the check of the count has to come after it.
  // For Dashes, "a--b---c-d" must come back with an en dash for the two hyphens, an em dash for
  // the three, and the single hyphen unchanged.
  EXPECT_EQ(fragment(GetParam().qel, diag), GetParam().html);
  // Correct HTML is not enough: a message on valid input fails the case too. The text after << is
  // evaluated only on failure, and the test for empty lines keeps front() from being called on an
  // empty list, so this line does not rely on count() and lines() agreeing.
  EXPECT_EQ(diag.count(), 0u) << (diag.lines().empty() ? "" : diag.lines().front());
}

// Given as the last argument of each suite, in place of GoogleTest's default, which numbers the
// cases. The Octal case is therefore Names/FragmentTest.RendersAsOnPaper/Octal, can be picked with
// a filter, and keeps that name when cases are added before it.
std::string case_name(const testing::TestParamInfo<Case>& info) {
  // The index in info is left unused, so nothing makes a repeated name unique: GoogleTest stops
  // with an error when the tests are registered if two cases of one suite share a name.
  return info.param.name;
}

// Commentary: groups, fonts, ligatures, line ends, comments, escapes.
INSTANTIATE_TEST_SUITE_P(
    Commentary, FragmentTest,
    testing::Values(Case{"PlainTextCopied", "Plain text, no markup.", "Plain text, no markup."},
                    Case{"LineEndIsABlank", "one\r\ntwo\nthree", "one\ntwo\nthree"},
                    Case{"LeadingBlanksOfALineDropped", "one\n   two", "one\ntwo"},
                    Case{"EmptyLineEndsAParagraph", "one\n\ntwo", "one\ntwo"},
                    Case{"ItalicGroup", "a {\\it b c} d", "a <i>b c</i> d"},
                    Case{"BoldThenRomanInOneGroup", "{\\bf x\\rm y}", "<b>x</b>y"},
                    Case{"SecondFontReplacesFirst", "{\\it x\\bf y}z", "<i>x</i><b>y</b>z"},
                    Case{"TypewriterKeepsQuotesAndDashes", "{\\tt a--b 'c'}",
                         "<span class=\"t\">a--b 'c'</span>"},
                    Case{"Dashes", "a--b---c-d", "a\u2013b\u2014c-d"},
                    Case{"Quotes", "``q'' `s' it's", "\u201Cq\u201D \u2018s\u2019 it\u2019s"},
                    Case{"TieIsANoBreakSpace", "section~7", "section\u00A07"},
                    Case{"HtmlCharactersEscaped", "a<b & c>d \"e\"",
                         "a&lt;b &amp; c&gt;d \u201De\u201D"},
                    Case{"PercentEndsTheLineAndItsEnd", "ab%comment\n  cd", "abcd"},
                    Case{"BackslashAtLineEndIsABlank", "a\\\nb", "a b"},
                    Case{"EscapedCharacters", "\\$5 \\% \\# \\_ \\{x\\}", "$5 % # _ {x}"},
                    Case{"SpacesAfterAControlWordSkipped", "\\ldots   and", "\u2026and"},
                    Case{"ControlSpaceKept", "\\ldots\\ and", "\u2026 and"},
                    Case{"SymbolsOfCommentary", "\\ldots\\quad\\copyright", "\u2026\u2003\u00A9"},
                    Case{"AccentOnTheNextLetter", "caf\\'e na\\\"{i}ve", "cafe\u0301 nai\u0308ve"},
                    Case{"ChangeMark", "7\\*", "7<span class=\"mark\">*</span>"},
                    Case{"InputOfTheMacroFileSkipped", "\\input litmac\nText", "Text"},
                    Case{"Utf8TextKept", "na\xC3\xAFve", "na\xC3\xAFve"}),
    case_name);

// Identifiers, reserved words, strings and constants as PRINTOR writes them.
INSTANTIATE_TEST_SUITE_P(
    Names, FragmentTest,
    testing::Values(
        Case{"Identifier", "\\\\{count}", "<i>count</i>"},
        Case{"IdentifierWithUnderscores", "\\\\{max\\_n}", "<i>max_n</i>"},
        Case{"OneLetterIdentifier", "\\|x and \\|{j}", "<i>x</i> and <i>j</i>"},
        Case{"ReservedWord", "\\&{begin}", "<b>begin</b>"},
        Case{"StringWithEscapedBlanksAndQuotes", "\\.{\\'it\\'\\'s\\ ok\\'}",
             "<span class=\"s\">'it''s ok'</span>"},
        Case{"StringEscapesStandForThemselves", "\\.{\\\\\\{\\}\\#\\%\\$\\^\\~\\&\\_\\`}",
             "<span class=\"s\">\\{}#%$^~&amp;_`</span>"},
        Case{"StringBrokenAtItsBlank", "\\.{a\\\nb}", "<span class=\"s\">a b</span>"},
        Case{"StringBrokenBeforeABackslash", "\\.{a%\n\\ b}", "<span class=\"s\">a b</span>"},
        Case{"Verbatim", "\\={x\\ y}", "<span class=\"v\">x y</span>"},
        Case{"Octal", "\\O{144}", "<span class=\"o\">\u2019144</span>"},
        Case{"Hexadecimal", "\\H{D}", "<span class=\"h\">\u201DD</span>"},
        Case{"Exponent", "$1\\E{5}$", "1\u00D710<sup>5</sup>"},
        Case{"NegativeExponent", "$1.5\\E{-3}$", "1.5\u00D710<sup>\u22123</sup>"},
        Case{"QelTextInCode", "\\hbox{a {\\it b}}", "a <i>b</i>"},
        Case{"CommentInCode", "\\C{the |bits|}", "<span class=\"c\">{the |bits|}</span>"},
        Case{"CommentWithCode", "\\C{see \\\\{x}}", "<span class=\"c\">{see <i>x</i>}</span>"},
        Case{"CustomIndexFormat", "\\9{entry}", "<span class=\"c9\">entry</span>"},
        Case{"CommentDelimiters", "\\B x\\T", "{x}"},
        Case{"PointerAndGlue", "\\|p\\^\\J", "<i>p</i>\u2191"},
        Case{"ChecksumAndPascalLineBreak", "\\)\\]",
             "<span class=\"t\">@$</span><span class=\"pbr\" title=\"line break in the Pascal "
             "file\">\u21B5</span>"}),
    case_name);

// Formulas: the operators as their symbols, spaced as the typesetter spaces
// them (a blank around a relation, a narrower space around an operator,
// none after a sign).
INSTANTIATE_TEST_SUITE_P(
    Formulas, FragmentTest,
    testing::Values(
        Case{"Assignment", "$\\|x\\K1$", "<i>x</i> \u2190 1"},
        Case{"Relations", "$\\|a\\I\\|b\\L\\|c\\G\\|d\\S\\|e$",
             "<i>a</i> \u2260 <i>b</i> \u2264 <i>c</i> \u2265 <i>d</i> \u2261 <i>e</i>"},
        Case{"Operators", "$\\|a+\\|b-\\|c\\ast\\|d$",
             "<i>a</i>\u2005+\u2005<i>b</i>\u2005\u2212\u2005<i>c</i>\u2005\u2217\u2005<i>d</i>"},
        Case{"SignAfterARelation", "$\\|x\\K-1$", "<i>x</i> \u2190 \u22121"},
        Case{"LeadingSign", "$-1$", "\u22121"},
        Case{"LogicalSymbols", "$\\R\\|a\\W\\|b\\V\\|c$",
             "\u00AC<i>a</i>\u2005\u2227\u2005<i>b</i>\u2005\u2228\u2005<i>c</i>"},
        Case{"InAndRange", "$\\|x\\in[0\\to9]$", "<i>x</i> \u2208 [0 \u2192 9]"},
        Case{"CommaGetsAThinSpace", "$\\|i,\\39\\|k$", "<i>i</i>,<wbr>\u2009<i>k</i>"},
        Case{"DivAsOperator", "$\\|n\\mathbin{\\&{div}}8$", "<i>n</i>\u2005<b>div</b>\u20058"},
        Case{"ToAsRelation", "$\\|i\\K0\\mathrel{\\&{to}}\\|n$",
             "<i>i</i> \u2190 0 <b>to</b> <i>n</i>"},
        Case{"AddingToASection", "$\\X2:Globals\\X\\mathrel{+}\\S$",
             "<span class=\"sn\">\u27E8<a href=\"#s2\">Globals</a> <a "
             "href=\"#s2\">2</a>\u27E9</span> "
             "+\u2261"},
        Case{"LettersOfAFormulaItalic", "$ab+c^2$", "<i>ab</i>\u2005+\u2005<i>c</i><sup>2</sup>"},
        Case{"BracedSuperscript", "$x^{10}_i$", "<i>x</i><sup>10</sup><sub><i>i</i></sub>"},
        Case{"EscapedPascalCharacters", "$\\#\\$\\%\\_$", "#$%_"},
        Case{"SpacesIgnored", "$ a  +  b $", "<i>a</i>\u2005+\u2005<i>b</i>"},
        Case{"ColonIsARelation", "$\\|i:\\|w$", "<i>i</i> : <i>w</i>"},
        Case{"DisplayFormula", "$$x$$", "<span class=\"dm\"><i>x</i></span>"}),
    case_name);

// Section names: the name and every number link to the section.
INSTANTIATE_TEST_SUITE_P(
    SectionNames, FragmentTest,
    testing::Values(
        Case{"Defined", "\\X5:Strike out\\X",
             "<span class=\"sn\">\u27E8<a href=\"#s5\">Strike out</a> <a "
             "href=\"#s5\">5</a>\u27E9</span>"},
        Case{"Changed", "\\X2\\*:Head\\X",
             "<span class=\"sn\">\u27E8<a href=\"#s2\">Head</a> <a href=\"#s2\">2<span "
             "class=\"mark\">*</span></a>\u27E9</span>"},
        Case{"NeverDefined", "\\X0:Missing\\X", "<span class=\"sn\">\u27E8Missing 0\u27E9</span>"},
        Case{"AllDefiningSections", "\\X8, 9,\n10:Finish\\X",
             "<span class=\"sn\">\u27E8<a href=\"#s8\">Finish</a> <a href=\"#s8\">8</a>, <a "
             "href=\"#s9\">9</a>, <a href=\"#s10\">10</a>\u27E9</span>"},
        Case{"PascalInTheName", "\\X3:Set $\\|x\\K0$\\X",
             "<span class=\"sn\">\u27E8<a href=\"#s3\">Set <i>x</i> \u2190 0</a> <a "
             "href=\"#s3\">3</a>\u27E9</span>"},
        Case{"FollowedDirectlyByLetters", "\\X1:Foo\\Xbar",
             "<span class=\"sn\">\u27E8<a href=\"#s1\">Foo</a> <a "
             "href=\"#s1\">1</a>\u27E9</span>bar"},
        Case{"TwoInARow", "\\X4:Run\\X\\X8:Finish\\X",
             "<span class=\"sn\">\u27E8<a href=\"#s4\">Run</a> <a href=\"#s4\">4</a>\u27E9</span>"
             "<span class=\"sn\">\u27E8<a href=\"#s8\">Finish</a> <a "
             "href=\"#s8\">8</a>\u27E9</span>"}),
    case_name);

// Macros the preamble defines.
INSTANTIATE_TEST_SUITE_P(
    Definitions, FragmentTest,
    testing::Values(Case{"DefinedMacroExpands", "\\def\\x{a {\\it b}}[\\x]", "[a <i>b</i>]"},
                    Case{"MacroInsideMacro", "\\def\\a{A}\\def\\b{\\a\\a}\\b.", "AA."},
                    Case{"Redefinition", "\\def\\a{1}\\a\\def\\a{2}\\a", "12"},
                    Case{"BodyWithEscapedBraces", "\\def\\a{\\{}\\a", "{"}),
    case_name);

// Code parts: one line a div, indentation from \1 \2 \4, breaks \6 \7.
INSTANTIATE_TEST_SUITE_P(
    CodeLayout, FragmentTest,
    testing::Values(
        Case{"OneLine", "\\P$\\|x\\K1$;\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><i>x</i> \u2190 1;</div>\n</div>\n"},
        Case{"ForcedBreaks", "\\P\\&{begin} \\37$\\|x\\K1$;\\5\n$\\|y\\K2$\\6\n\\&{end};\\par",
             "<div class=\"code\">\n"
             "<div class=\"l i3 f-1\"><b>begin</b> <wbr><i>x</i> \u2190 1; \n<i>y</i> \u2190 "
             "2</div>\n"
             "<div class=\"l i3 f-1\"><b>end</b>;</div>\n</div>\n"},
        Case{"IndentAndOutdent", "\\P\\&{if} $\\|a$ \\1\\&{then}\\6\n\\|b\\2\\6\n\\|c\\par",
             "<div class=\"code\">\n"
             "<div class=\"l i3 f-1\"><b>if</b> <i>a</i> <b>then</b></div>\n"
             "<div class=\"l i4 f-1\"><i>b</i></div>\n"
             "<div class=\"l i3 f-1\"><i>c</i></div>\n</div>\n"},
        Case{"BackOneStep", "\\P\\&{if} \\1\\&{then}\\6\n\\4\\&{else} \\|c;\\2\\par",
             "<div class=\"code\">\n"
             "<div class=\"l i3 f-1\"><b>if</b> <b>then</b></div>\n"
             "<div class=\"l i3 f-1\"><b>else</b> <i>c</i>;</div>\n</div>\n"},
        Case{"HeadingBackAndIndented", "\\P\\4\\&{program}\\1\\  \\37\\|p; \\6\n\\|x\\par",
             "<div class=\"code\">\n"
             "<div class=\"l i3 f-2\"><b>program</b>  <wbr><i>p</i>; </div>\n"
             "<div class=\"l i4 f-1\"><i>x</i></div>\n</div>\n"},
        Case{"GapBeforeALine", "\\P\\|a\\7\\|b\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><i>a</i></div>\n"
             "<div class=\"l i3 f-1 g\"><i>b</i></div>\n</div>\n"},
        Case{"FormulaGoesOnAcrossABreak", "\\P$\\|a\\6\\K\\|b$\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><i>a</i></div>\n"
             "<div class=\"l i3 f-1\"> \u2190 <i>b</i></div>\n</div>\n"},
        Case{"IdentifierGroupReopenedAfterABreak", "\\P\\\\{a\\6b}\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><i>a</i></div>\n"
             "<div class=\"l i3 f-1\"><i>b</i></div>\n</div>\n"},
        Case{"Definition", "\\P\\D \\37$\\\\{max\\_n}=\\O{144}$\\C{the largest}\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><b>define</b> <wbr><i>max_n</i> = "
             "<span class=\"o\">\u2019144</span><span class=\"c\">{the largest}</span></div>\n"
             "</div>\n"},
        Case{"FormatDefinition", "\\P\\F \\37$\\\\{loop}\\S\\\\{begin}$\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><b>format</b> <wbr><i>loop</i> "
             "\u2261 <i>begin</i></div>\n</div>\n"},
        Case{"EmptyLineInsideCodeIgnored", "\\P\\|a\\6\n\n\\|b\\par",
             "<div class=\"code\">\n<div class=\"l i3 f-1\"><i>a</i></div>\n"
             "<div class=\"l i3 f-1\"><i>b</i></div>\n</div>\n"}),
    case_name);

}  // namespace
}  // namespace lithtml
