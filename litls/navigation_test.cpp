// Definition, references, hover, symbols and completion, asked as the
// editor asks them.
#include <gtest/gtest.h>

#include "litls/session_test_support.h"

namespace lit::litls {
namespace {

using testing::Session;

constexpr const char* master = "/w/p.lit";
constexpr const char* part = "/w/part";

// Sections 1 (starred) to 3 in the master, 4 (starred) in the include file.
const char* master_text =
    "\\input litmac\n"                        // 0
    "@* Intro. The program.\n"                // 1
    "@d max_count = 100\n"                    // 2
    "@d twice_max = max_count + max_count\n"  // 3
    "@d show(#) == writeln(#)\n"              // 4
    "@p program nav(output);\n"               // 5
    "var total: integer;\n"                   // 6
    "begin @<Count the things@>;\n"           // 7
    "show(total);\n"                          // 8
    "end.\n"                                  // 9
    "@ Counting. Uses |total|.\n"             // 10
    "@<Count the things@>=\n"                 // 11
    "total := twice_max;\n"                   // 12
    "@ Again.\n"                              // 13
    "@<Count...@>=\n"                         // 14
    "total := total + 1;\n"                   // 15
    "@i part\n";                              // 16
const char* part_text =
    "@* Parts.\n"              // 0
    "@<Count the things@>=\n"  // 1
    "total := 0;\n";           // 2

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The include file is put in place first, so it can be found once the master names it; only
    // the master is opened as a document.
    s.disk.files[part] = part_text;
    s.start();
    s.open(master, master_text);
  }
  json ask(const char* method, int line, int character, const char* path = master) {
    json r = s.request(method, s.position(path, line, character));
    EXPECT_TRUE(r.contains("result")) << r;
    return r["result"];
  }
  // Begin and end are UTF-16 columns on one line. Plain joining gives the URI because these paths
  // need no escaping.
  static json loc(const std::string& path, int line, int begin, int end) {
    return {{"uri", "file://" + path},
            {"range",
             {{"start", {{"line", line}, {"character", begin}}},
              {"end", {{"line", line}, {"character", end}}}}}};
  }
  Session s;
};

// Later expectations rest on a source that reads without complaint, so both files must report
// nothing, the include file too.
TEST_F(Navigation, TheSourceHasNoFaults) {
  EXPECT_EQ(s.diagnostics(master), json::array());
  EXPECT_EQ(s.diagnostics(part), json::array());
}

// Ranges take in the brackets but not the "=": 2 + 16 + 2 makes 20 columns, and "@<Count...@>" is
// 12. Results follow merged order, so the include file comes last.
TEST_F(Navigation, ASectionNameGoesToEverySectionThatDefinesIt) {
  json all = {loc(master, 11, 0, 20), loc(master, 14, 0, 12), loc(part, 1, 0, 20)};
  EXPECT_EQ(ask("textDocument/definition", 7, 10), all);
  // From the abbreviation, and from inside the include file.
  EXPECT_EQ(ask("textDocument/definition", 14, 3), all);
  EXPECT_EQ(ask("textDocument/definition", 1, 5, part), all);
}

// The cursor stands inside a use each time and the answer covers the name alone, from column 3
// behind "@d ". The second case starts from a use within another macro's definition.
TEST_F(Navigation, AMacroGoesToItsDefinition) {
  EXPECT_EQ(ask("textDocument/definition", 12, 10), json::array({loc(master, 3, 3, 12)}));
  EXPECT_EQ(ask("textDocument/definition", 3, 16), json::array({loc(master, 2, 3, 12)}));
  EXPECT_EQ(ask("textDocument/definition", 8, 1), json::array({loc(master, 4, 3, 7)}));
}

TEST_F(Navigation, AnIdentifierGoesWhereTheIndexUnderlinesIt) {
  // var total: underlined in section 1, where "total" first stands on
  // line 6.
  EXPECT_EQ(ask("textDocument/definition", 15, 10), json::array({loc(master, 6, 4, 9)}));
  // The program's name, defined by "program"; the reserved word itself is
  // not in the index.
  EXPECT_EQ(ask("textDocument/definition", 5, 12), json::array({loc(master, 5, 11, 14)}));
  // An empty array, unlike null, means that a name was found at the cursor but no definition for
  // it.
  EXPECT_EQ(ask("textDocument/definition", 5, 5), json::array());
}

TEST_F(Navigation, AnIncludeLineGoesToTheIncludedFile) {
  // An empty range at the very start of the file serves as its location.
  EXPECT_EQ(ask("textDocument/definition", 16, 1), json::array({loc(part, 0, 0, 0)}));
}

TEST_F(Navigation, NothingToGoToAnswersNull) {
  EXPECT_TRUE(ask("textDocument/definition", 0, 2).is_null());
  EXPECT_TRUE(ask("textDocument/definition", 400, 2).is_null());
}

TEST_F(Navigation, ReferencesOfASectionNameWithAndWithoutItsDefinitions) {
  EXPECT_EQ(ask("textDocument/references", 11, 5),
            json::array({loc(master, 7, 6, 26), loc(master, 11, 0, 20), loc(master, 14, 0, 12),
                  loc(part, 1, 0, 20)}));
  json p = s.position(master, 11, 5);
  p["context"] = {{"includeDeclaration", false}};
  EXPECT_EQ(s.request("textDocument/references", p)["result"], json::array({loc(master, 7, 6, 26)}));
}

TEST_F(Navigation, ReferencesOfAnIdentifierAndOfAMacro) {
  EXPECT_EQ(ask("textDocument/references", 6, 5),
            json::array({loc(master, 6, 4, 9), loc(master, 8, 5, 10), loc(master, 10, 18, 23),
                  loc(master, 12, 0, 5), loc(master, 15, 0, 5), loc(master, 15, 9, 14),
                  loc(part, 2, 0, 5)}));
  json p = s.position(master, 3, 20);
  p["context"] = {{"includeDeclaration", false}};
  EXPECT_EQ(s.request("textDocument/references", p)["result"],
            json::array({loc(master, 3, 15, 24), loc(master, 3, 27, 36)}));
}

// Null becomes an empty string, so a missing hover fails the find checks instead of the access to
// its contents.
std::string hover_text(const json& result) {
  return result.is_null() ? "" : result["contents"]["value"].get<std::string>();
}

TEST_F(Navigation, HoverOnASectionNameShowsNumberFullNameAndCode) {
  std::string h = hover_text(ask("textDocument/hover", 14, 4));
  EXPECT_NE(h.find("**2** `<Count the things>` (also defined in 3, 4)"), std::string::npos) << h;
  EXPECT_NE(h.find("```pascal\ntotal := twice_max;\n```"), std::string::npos) << h;
}

TEST_F(Navigation, HoverOnAMacroShowsItsTextAndANumericMacroItsValue) {
  std::string twice = hover_text(ask("textDocument/hover", 12, 12));
  EXPECT_NE(twice.find("@d twice_max = max_count + max_count\n"), std::string::npos) << twice;
  // EMITTOR's value, 100 + 100.
  EXPECT_NE(twice.find("value 200\n"), std::string::npos) << twice;
  std::string show = hover_text(ask("textDocument/hover", 8, 2));
  EXPECT_NE(show.find("@d show(#) == writeln(#)\n"), std::string::npos) << show;
  EXPECT_EQ(show.find("value"), std::string::npos) << show;
}

TEST_F(Navigation, HoverOnAnIdentifierShowsItsIndexLine) {
  // Brackets mark the section that defines the name. Comparing the whole text also shows that no
  // macro part precedes it.
  EXPECT_EQ(hover_text(ask("textDocument/hover", 12, 1)), "index: total: [1], 2, 3, 4.\n");
  EXPECT_TRUE(ask("textDocument/hover", 9, 3).is_null()) << "end is not in the index";
}

TEST_F(Navigation, SymbolsAreTheSectionsUnderTheirTitles) {
  json m = ask("textDocument/documentSymbol", 0, 0);
  ASSERT_EQ(m.size(), 1u) << m;
  EXPECT_EQ(m[0]["name"], "1 Intro");
  EXPECT_EQ(m[0]["kind"], 3);
  EXPECT_EQ(m[0]["range"]["start"]["line"], 1);
  EXPECT_EQ(m[0]["range"]["end"]["line"], 9);
  ASSERT_EQ(m[0]["children"].size(), 2u);
  EXPECT_EQ(m[0]["children"][0]["name"], "2 <Count the things>");
  EXPECT_EQ(m[0]["children"][0]["selectionRange"]["start"]["line"], 10);
  EXPECT_EQ(m[0]["children"][1]["name"], "3 <Count the things>");
  json p = ask("textDocument/documentSymbol", 0, 0, part);
  ASSERT_EQ(p.size(), 1u) << p;
  EXPECT_EQ(p[0]["name"], "4 Parts <Count the things>");
}

TEST_F(Navigation, CompletionOffersTheFullSectionNamesAfterAnOpeningBracket) {
  std::string text = master_text;
  text.replace(text.find("show(total);"), 12, "  @<Co");
  s.change(master, text);
  json r = ask("textDocument/completion", 8, 6);
  ASSERT_EQ(r["items"].size(), 1u) << r;
  const json& item = r["items"][0];
  EXPECT_EQ(item["label"], "Count the things");
  EXPECT_EQ(item["textEdit"]["newText"], "Count the things@>");
  EXPECT_EQ(item["textEdit"]["range"]["start"], json({{"line", 8}, {"character", 4}}));
  EXPECT_EQ(item["textEdit"]["range"]["end"], json({{"line", 8}, {"character", 6}}));
  // Not after a name that is closed, nor outside one.
  EXPECT_EQ(ask("textDocument/completion", 7, 27), json::array());
  EXPECT_EQ(ask("textDocument/completion", 6, 3), json::array());
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

// An ambiguous abbreviation stands for the name the programs' tree gives
// it (the tree's shape follows the order the names first appear in):
// a... for a3, b... for b1, c... for c2, d... for d2.
TEST(AmbiguousAbbreviation, GoesWhereThePrograms) {
  testing::Session s;
  s.start();
  std::string text;
  for (const char* n : {"a1", "a2", "a3", "b2", "b1", "b3", "c1", "c3", "c2", "d1", "d2", "e1"})
    text += std::string("@ @<") + n + "@>=" + n + "\n";
  text += "@ @p @<a...@>,@<b...@>,@<c...@>,@<d...@>\n";
  s.open("/w/t.lit", text);
  // "@ @p @<a...@>," puts the names at columns 5, 14, 23 and 32.
  const std::pair<int, int> expected[] = {{5, 2}, {14, 4}, {23, 8}, {32, 10}};
  for (auto [column, line] : expected) {
    json r = s.request("textDocument/definition", s.position("/w/t.lit", 12, column + 3));
    ASSERT_EQ(r["result"].size(), 1u) << column << r;
    EXPECT_EQ(r["result"][0]["range"]["start"]["line"], line) << column;
  }
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

// The string literals are split before the final "e" because it would otherwise be read as part of
// the hex escape.
TEST(Utf8Names, AreOfferedAndFoundAsTheFileSpellsThem) {
  testing::Session s;
  s.start();
  // "Grüße" is seven bytes, five UTF-16 units.
  s.open("/w/u.lit",
         "@ @p @<Gr\xc3\xbc\xc3\x9f"
         "e@>\n@ @<Gr\xc3\xbc\xc3\x9f"
         "e@>= x\n@ @p @<Gr\n");
  json r = s.request("textDocument/completion", s.position("/w/u.lit", 2, 9));
  ASSERT_EQ(r["result"]["items"].size(), 1u) << r;
  EXPECT_EQ(r["result"]["items"][0]["label"],
            "Gr\xc3\xbc\xc3\x9f"
            "e");
  json d = s.request("textDocument/definition", s.position("/w/u.lit", 0, 8));
  ASSERT_EQ(d["result"].size(), 1u) << d;
  // "@<Grüße@>" ends at UTF-16 column 2 + 2 + 5 + 2.
  EXPECT_EQ(d["result"][0]["range"]["end"], json({{"line", 1}, {"character", 11}}));
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

// Column 14 is the X inside the braces, where no name may be found. The "@ " on the second line
// still starts a section within the comment, which makes two symbols.
TEST(Comments, HoldNoSectionNamesButASectionStillBeginsInOne) {
  testing::Session s;
  s.start();
  s.open("/w/c.lit", "@ @p a {see @<X@> and\n@ more} b\n");
  json r = s.request("textDocument/definition", s.position("/w/c.lit", 0, 14));
  EXPECT_TRUE(r["result"].is_null()) << r;
  json sym =
      s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///w/c.lit"}}}});
  EXPECT_EQ(sym["result"].size(), 2u) << sym;
}

}  // namespace
}  // namespace lit::litls
