#include "formatter/reducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/reporting.h"
#include "common/run_stop.h"
#include "formatter/production_index.h"
#include "formatter/productions.h"
#include "formatter/token_store.h"
#include "platform/console.h"

namespace lit::formatter {
namespace {

// Short names of the output control tokens, as written in the scrap texts of
// these tests and in the flattened results: "[line]begin[cancel]".
const std::map<std::string, TokenValue>& control_names() {
  static const std::map<std::string, TokenValue> names = {
      {"bin", ctl_infix_op},      {"rel", ctl_relation},         {"op", ctl_operator},
      {"all", ctl_cancel_all},    {"cancel", ctl_cancel_breaks}, {"in", ctl_tab_in},
      {"out", ctl_tab_out},       {"soft", ctl_soft_break},      {"back", ctl_step_back},
      {"stmt", ctl_stmt_break},   {"line", ctl_line_break},      {"wide", ctl_wide_break},
      {"list_end", ctl_list_end},
  };
  return names;
}

std::string control_name(TokenValue v) {
  for (const auto& [name, value] : control_names())
    if (value == v) return "[" + name + "]";
  return "[?]";
}

// Text t written out with the texts it holds expanded in place.
std::string flatten(const TokenStore& store, int t) {
  std::string out;
  for (int pos = store.text_begin(t); pos < store.text_end(t); ++pos) {
    TokenValue v = store.token(pos);
    int operand = store.token_operand(v);
    switch (store.token_kind(v)) {
      case TokenKind::character:
        if (v >= ctl_infix_op && v <= ctl_list_end)
          out += control_name(v);
        else
          out += static_cast<char>(v);
        break;
      case TokenKind::text:
      case TokenKind::inner_text:
        // A text holds only texts made before it.
        if (operand >= t) return out + "[bad text " + std::to_string(operand) + "]";
        out += flatten(store, operand);
        break;
      default:
        out += "[token " + std::to_string(v) + "]";
        break;
    }
  }
  return out;
}

// One scrap of a test sequence: its category and its text, in which "[name]"
// stands for an output control token. An empty scrap has the text 0.
struct ScrapSpec {
  ScrapCategory cat;
  std::string_view text;
  bool empty = false;
};

ScrapSpec S(ScrapCategory cat, std::string_view text) {
  return {cat, text, false};
}
ScrapSpec E(ScrapCategory cat) {
  return {cat, "", true};
}

void append_text(TokenStore& store, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') {
      size_t close = text.find(']', i);
      auto it = control_names().find(std::string(text.substr(i + 1, close - i - 1)));
      if (close == std::string_view::npos || it == control_names().end()) {
        ADD_FAILURE() << "unknown control in " << text;
        return;
      }
      store.append_token(it->second);
      i = close;
    } else {
      store.append_token(static_cast<unsigned char>(text[i]));
    }
  }
}

void add_scraps(TokenStore& store, const std::vector<ScrapSpec>& scraps) {
  for (const ScrapSpec& s : scraps) {
    if (s.empty) {
      store.make_empty_scrap(s.cat);
    } else {
      append_text(store, s.text);
      store.make_scrap(s.cat);
    }
  }
}

class ReducerTest : public ::testing::Test {
 protected:
  ReducerTest() {
    reducer.set_trace([this](int row) { fired.push_back(row); });
  }

  // Reduces the scraps and checks that the scrap bounds are left alone.
  std::string reduce() {
    const int top = store->scrap_top;
    const int floor = store->scrap_floor;
    result = reducer.reduce_scraps();
    EXPECT_EQ(store->scrap_top, top);
    EXPECT_EQ(store->scrap_floor, floor);
    return flatten(*store, result);
  }

  // Raises token_top to the given value with a text that no scrap holds.
  void fill_tokens_to(int token_top) {
    while (store->token_top < token_top) store->append_token('.');
    store->seal_text();
  }
  void fill_texts_to(int text_top) {
    while (store->text_top < text_top) store->seal_text();
  }

  // Runs the reduction expecting a fatal stop; returns the console text.
  std::string reduce_to_stop() {
    try {
      reducer.reduce_scraps();
      ADD_FAILURE() << "the reduction did not stop";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.exit_code, 3);
    }
    EXPECT_EQ(reporter.run_status(), RunStatus::fatal);
    return console.text();
  }

  CapturedConsole console;
  Reporter reporter{console};
  std::unique_ptr<TokenStore> store = std::make_unique<TokenStore>(reporter);
  Reducer reducer{*store, reporter};
  std::vector<int> fired;
  int result = -1;
};

// ---------------------------------------------------------------------------
// Sequences as the scanner makes them, with the rows that must fire, in
// order, and the result.

struct ReductionCase {
  const char* name;
  std::vector<ScrapSpec> scraps;
  std::vector<int> rows;
  const char* result;
};

void PrintTo(const ReductionCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr ScrapCategory P = cat_plain, F = cat_formula, LI = cat_lead_in, OG = cat_open_group,
                        BO = cat_block_open, CL = cat_closer, CH = cat_clause_head,
                        CT = cat_clause_tail, SEMI = cat_semicolon, EN = cat_ender,
                        ST = cat_statement, IS = cat_if_start, CB = cat_clause_body, CO = cat_colon,
                        EX = cat_exponent, HD = cat_heading, CG = cat_case_group,
                        RO = cat_record_open, VO = cat_var_open, EL = cat_else, CW = cat_case_word,
                        SR = cat_section_ref;

const std::vector<ReductionCase>& reduction_cases() {
  static const std::vector<ReductionCase> cases = {
      // Statements.
      {"Assignment",  // x := 1;
       {S(P, "x"), S(F, "\\K"), S(P, "1"), S(SEMI, ";")},
       {3, 10, 32, 12},
       "$x\\K1$;"},
      {"AssignmentOfNegative",  // x := -1
       {S(P, "x"), S(F, "\\K"), S(F, "-"), S(P, "1")},
       {3, 9, 10},
       "$x\\K-1$"},
      {"TwoStatements",  // x; y;
       {S(P, "x"), S(SEMI, ";"), S(P, "y"), S(SEMI, ";")},
       {32, 6, 32, 6, 34},
       "x;[stmt]y;"},
      {"BeginEnd",  // begin x; y end;
       {S(BO, "[line]begin[cancel]"), E(LI), S(P, "x"), S(SEMI, ";"), S(P, "y"), E(EN),
        S(CL, "[line]end"), S(SEMI, ";")},
       {32, 6, 13, 27, 6, 27, 32, 26},
       "[line]begin[cancel][stmt] [soft]7[cancel]x;[stmt]y[line]end;"},
      {"EmptyBeginEnd",  // begin end;
       {S(BO, "[line]begin[cancel]"), E(LI), E(EN), S(CL, "[line]end"), S(SEMI, ";")},
       {33, 13, 27, 32, 26},
       "[line]begin[cancel][stmt] [soft]7[cancel][line]end;"},
      {"BlockClosedBeforeStatement",
       {S(BO, "[line]begin[cancel]"), S(CL, "[line]end"), S(ST, "s")},
       {26},
       "[line]begin[cancel][line]ends"},
      {"BlockWithoutFinalSemicolonStaysApart",  // begin x := 1 end
       {S(BO, "[line]begin[cancel]"), E(LI), S(P, "x"), S(F, "\\K"), S(P, "1"), E(EN),
        S(CL, "[line]end")},
       {3, 10, 12, 13, 27},
       "[line]begin[cancel][stmt] [soft]7[cancel]$x\\K1$ [line]end"},
      {"IfThenElse",  // if a then b else c;
       {E(IS), S(CH, "[line]if"), S(P, "a"), S(CT, "then"), S(P, "b"), E(EN),
        S(EL, "[line][back]else"), S(P, "c"), S(SEMI, ";")},
       {31, 29, 6, 35, 32, 6, 37},
       "[line]if $a$ [in]then[stmt]b[line][back]else [cancel][stmt]c;[cancel][out][line]"},
      {"IfThenWithoutElse",  // if a then b;
       {E(IS), S(CH, "[line]if"), S(P, "a"), S(CT, "then"), S(P, "b"), S(SEMI, ";")},
       {31, 29, 32, 6, 36},
       "[line]if $a$ [in]then[stmt]b;[cancel][out][line]"},
      {"ElseOnItsOwn",  // else c;
       {S(EL, "[line][back]else"), S(P, "c"), S(SEMI, ";")},
       {51, 32, 6, 13},
       "[line][back]else [soft]7[cancel]c;"},
      {"Loop",  // loop x;
       {S(CH, "[line]\\~"), S(CT, "loop"), S(P, "x"), S(SEMI, ";")},
       {30, 32, 6, 37},
       "[line]\\~ [in]loop[stmt]x;[cancel][out][line]"},
      {"CaseWithLabelList",  // case c of 1, 2: x; end;
       {E(CW), S(CH, "[line]case"), S(P, "c"), S(CT, "of"), S(P, "1"), S(F, ",[soft]9"), S(P, "2"),
        S(CO, ":"), S(P, "x"), S(SEMI, ";"), S(CL, "[line]end"), S(SEMI, ";")},
       {31, 29, 52, 3, 10, 8, 32, 6, 13, 44, 32, 43},
       "[line]case $c$ [in]of[line][line][back]$1,[soft]92$: [soft]7[cancel]x;"
       "[cancel][out][line]end;"},
      {"FormulaBeforeStatement",
       {S(F, "\\ast"), S(ST, "s")},
       {11},
       "$\\ast$[in][stmt]s[cancel][out][line]"},
      {"FormulaBeforeCloser", {S(F, "\\ast"), S(CL, ")")}, {7}, "$\\ast$ )"},

      // Declarations.
      {"VarHeadingTwoDeclarations",  // var x: integer; y: real;
       {S(VO, "[line][back]var[cancel]"), E(LI), S(P, "x"), S(CO, ":"), S(P, "integer"),
        S(SEMI, ";"), S(P, "y"), S(CO, ":"), S(P, "real"), S(SEMI, ";")},
       {2, 32, 6, 13, 13, 50, 49, 32, 6, 13, 50},
       "[line][back]var[cancel][stmt] [soft]7[cancel][line][back]x: [soft]7[cancel]integer;"
       "[stmt]y: [soft]7[cancel]real;"},
      {"VarHeadingWithNameList",  // var a: t; x, y: u;
       {S(VO, "[line][back]var[cancel]"), E(LI), S(P, "a"), S(CO, ":"), S(P, "t"), S(SEMI, ";"),
        S(P, "x"), S(F, ",[soft]9"), S(P, "y"), S(CO, ":"), S(P, "u"), S(SEMI, ";")},
       {2, 32, 6, 13, 13, 50, 3, 10, 48, 32, 6, 13, 50},
       "[line][back]var[cancel][stmt] [soft]7[cancel][line][back]a: [soft]7[cancel]t;"
       "[stmt]$x,[soft]9y$: [soft]7[cancel]u;"},
      // Row 49 moves one place on from the var heading, where it was found;
      // counted from the new lead-in it would pass over it.
      {"VarHeadingMovesOnFromWhereFound",
       {S(VO, "var"), S(P, "y"), S(CO, ":"), S(ST, "s")},
       {49, 13, 50},
       "var[stmt]y: [soft]7[cancel]s"},
      {"VarPartBeforeBlock",  // var begin end;
       {S(VO, "var"), S(BO, "begin"), E(LI), E(EN), S(CL, "end"), S(SEMI, ";")},
       {47, 33, 13, 27, 32, 26, 34},
       "var[stmt]begin[stmt] [soft]7[cancel]end;"},
      {"ProcedureWithBlock",  // procedure p; begin end;
       {S(HD, "[line][back]procedure[cancel]"), S(LI, "[in]\\ "), S(P, "p"), S(SEMI, ";"),
        S(BO, "[line]begin[cancel]"), E(LI), E(EN), S(CL, "[line]end"), S(SEMI, ";")},
       {32, 6, 13, 41, 33, 13, 27, 32, 40},
       "[line][back]procedure[cancel][stmt][in]\\  [soft]7[cancel]p;[cancel][out]"
       "[line]begin[cancel][stmt] [soft]7[cancel][line]end;"},
      {"CaseInsideRecord",  // record case b: boolean of true: (); end;
       {S(RO, "record"), E(LI), E(CW), S(CH, "[line]case"), S(P, "b"), S(CO, ":"), S(P, "boolean"),
        S(CT, "of"), S(P, "true"), S(CO, ":"), S(OG, "("), S(CL, ")"), S(SEMI, ";"),
        S(CL, "[line]end"), S(SEMI, ";")},
       {45, 31, 28, 10, 29, 52, 2, 15, 32, 12, 13, 44, 32, 43},
       "record [cancel][line]case $b:boolean$ [in]of[line][line][back]true: "
       "[soft]7[cancel]$(\\,)$;[cancel][out][line]end;"},
      {"RecordWithFieldThenVariant",  // record x: t; case b: boolean of true: (); end;
       {S(RO, "record"), E(LI), S(P, "x"), S(CO, ":"), S(P, "t"), S(SEMI, ";"), E(CW),
        S(CH, "[line]case"), S(P, "b"), S(CO, ":"), S(P, "boolean"), S(CT, "of"), S(P, "true"),
        S(CO, ":"), S(OG, "("), S(CL, ")"), S(SEMI, ";"), S(CL, "[line]end"), S(SEMI, ";")},
       {46, 2, 32, 6, 13, 13, 44, 31, 28, 10, 29, 42, 2, 15, 32, 12, 13, 44, 32, 43},
       "[in]record[cancel][line] [soft]7[cancel][line][back]x: [soft]7[cancel]t;[out]"
       "[line]case $b:boolean$ [in]of[line][line][back]true: [soft]7[cancel]$(\\,)$;"
       "[cancel][out][line]end;"},

      // Groups in parentheses.
      {"EmptyParentheses", {S(OG, "("), S(CL, ")")}, {15}, "$(\\,)$"},
      {"ParenthesisedName", {S(OG, "("), S(P, "a"), S(CL, ")")}, {23, 17}, "$(a)$"},
      {"ParenthesisedField",  // (a: t)
       {S(OG, "("), S(P, "a"), S(CO, ":"), S(P, "t"), S(CL, ")")},
       {23, 18, 10, 17},
       "$(a:t)$"},
      {"ParenthesisedFieldList",  // (a; b)
       {S(OG, "("), S(P, "a"), S(SEMI, ";"), S(P, "b"), S(CL, ")")},
       {23, 20, 10, 17},
       "$(a;\\,[soft]5b)$"},
      {"ProcedureParameterFirst",  // (procedure p)
       {S(OG, "("), S(HD, "procedure"), S(LI, "[in]\\ "), S(P, "p"), S(CL, ")")},
       {22, 10, 17},
       "$([op][cancel]procedure}p)$"},
      {"ProcedureParameterAfterOthers",  // (a; procedure p)
       {S(OG, "("), S(P, "a"), S(SEMI, ";"), S(HD, "procedure"), S(LI, "[in]\\ "), S(P, "p"),
        S(CL, ")")},
       {23, 20, 19, 10, 17},
       "$(a;\\,[soft]5[op][cancel]procedure}p)$"},
      {"VarParameterFirst",  // (var x)
       {S(OG, "("), S(VO, "var"), E(LI), S(P, "x"), S(CL, ")")},
       {25, 10, 17},
       "$([op][cancel]var}x)$"},
      {"VarParameterAfterOthers",  // (a; var x)
       {S(OG, "("), S(P, "a"), S(SEMI, ";"), S(VO, "var"), E(LI), S(P, "x"), S(CL, ")")},
       {23, 20, 21, 10, 17},
       "$(a;\\,[soft]5[op][cancel]var}x)$"},
      {"ParenthesisedCaseGroup",
       {S(OG, "("), S(CG, "c"), S(CL, ")")},
       {14},
       "$($[cancel]c[cancel][out]$)$"},
      {"ParenthesisedFormulaAndCaseGroup",
       {S(OG, "("), S(P, "a"), S(CG, "c"), S(CL, ")")},
       {23, 16},
       "$(a$[cancel]c[cancel][out]$)$"},
      {"ParenthesisedStatement",
       {S(OG, "("), S(ST, "s"), S(CL, ")")},
       {24},
       "$($[cancel]s[cancel]$)$"},

      // Numbers: each digit is a scrap of its own, so an exponent waits
      // until all of its digits are joined.
      {"ExponentWithDigits",  // 1E10
       {S(P, "1"), S(EX, "\\E{"), S(P, "1"), S(P, "0")},
       {5, 39, 3},
       "$1\\E{10}$"},
      {"SignedExponentWithDigits",  // 1E-10
       {S(P, "1"), S(EX, "\\E{"), S(F, "-"), S(P, "1"), S(P, "0")},
       {10, 38, 3},
       "$1\\E{-10}$"},

      // Section names.
      {"SectionNameAfterPlain", {S(P, "x"), S(SR, "@<A@>")}, {4, 54}, "x@<A@>"},
      {"SectionNameAsStatement", {S(SR, "@<A@>"), S(SEMI, ";")}, {53}, "@<A@>;[line]"},
      {"SectionNameBeforeEnder", {S(SR, "@<A@>"), E(EN)}, {53}, "@<A@>[line]"},

      // What is left is joined with blanks, formulas in dollar signs.
      {"ThreePlains", {S(P, "a"), S(P, "b"), S(P, "c")}, {5, 5}, "abc"},
      {"LongPlainRun",
       {S(P, "a"), S(P, "b"), S(P, "c"), S(P, "d"), S(P, "e"), S(P, "f"), S(P, "g")},
       {5, 5, 5, 5, 5, 5},
       "abcdefg"},
      {"PlainBeforeCloser", {S(P, "a"), S(CL, ")")}, {1}, "a )"},
      {"ClosersBeforeStatement",
       {S(CL, ")"), S(CL, ")"), S(CL, ")"), S(CL, ")"), S(P, "x"), E(EN)},
       {6},
       ") ) ) ) x"},
      {"FormulaAmongLeftovers", {S(CL, ")"), S(F, "\\ast")}, {}, ") $\\ast$"},
      {"EmptyScrapAmongLeftovers", {S(CL, ")"), E(LI), S(CL, "]")}, {}, ")  ]"},
      {"SingleFormula", {S(F, "\\ast")}, {}, "$\\ast$"},
      // A category no scrap of the scanner has matches only the rows'
      // "anything" and "not" tests.
      {"UnknownCategoryStandsApart",
       {S(P, "x"), S(40, "?"), S(SEMI, ";")},
       {32, 33},
       "x ? ;"},
      {"UnknownCategoryIsNotPlain",
       {S(EX, "\\E{"), S(P, "1"), S(40, "?")},
       {39},
       "$\\E{1}$ ?"},
      {"NoScraps", {}, {}, ""},
  };
  return cases;
}

class ReductionCaseTest : public ReducerTest,
                          public ::testing::WithParamInterface<ReductionCase> {};

TEST_P(ReductionCaseTest, FiresRowsInOrderAndJoinsResult) {
  const ReductionCase& c = GetParam();
  add_scraps(*store, c.scraps);
  EXPECT_EQ(reduce(), c.result);
  EXPECT_EQ(fired, c.rows);
  EXPECT_EQ(console.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Sequences, ReductionCaseTest, ::testing::ValuesIn(reduction_cases()),
                         [](const ::testing::TestParamInfo<ReductionCase>& info) {
                           return std::string(info.param.name);
                         });

// A row that never fires is a row nobody has checked.
TEST(ReductionCoverage, EveryProductionFiresInSomeSequence) {
  std::set<int> seen;
  for (const ReductionCase& c : reduction_cases()) {
    CapturedConsole console;
    Reporter reporter(console);
    auto store = std::make_unique<TokenStore>(reporter);
    Reducer reducer(*store, reporter);
    reducer.set_trace([&seen](int row) { seen.insert(row); });
    add_scraps(*store, c.scraps);
    reducer.reduce_scraps();
  }
  std::vector<int> missing;
  for (int row = 1; row <= production_count; ++row)
    if (!seen.count(row)) missing.push_back(row);
  EXPECT_EQ(missing, std::vector<int>{});
}

TEST(ProductionTable, NoRowStartsAtCloserClauseTailColonOrFiller) {
  for (ScrapCategory c : {cat_none, cat_closer, cat_clause_tail, cat_colon})
    EXPECT_TRUE(productions_for(c).empty()) << int{c};
  EXPECT_EQ(production_table().size(), static_cast<size_t>(production_count));
}

// ---------------------------------------------------------------------------
// Texts kept and the bounds of the sequence.

TEST_F(ReducerTest, SinglePlainScrapIsItsOwnResult) {
  add_scraps(*store, {S(P, "x")});
  const int text = store->scrap_text(1);
  const int text_top = store->text_top;
  EXPECT_EQ(reduce(), "x");
  EXPECT_EQ(result, text);
  EXPECT_EQ(store->text_top, text_top);
}

// Row 54 changes only the category: the result is still the scrap's text.
TEST_F(ReducerTest, UnchangedRowKeepsTheScrapsText) {
  add_scraps(*store, {S(SR, "@<A@>")});
  const int text = store->scrap_text(1);
  const int token_top = store->token_top;
  EXPECT_EQ(reduce(), "@<A@>");
  EXPECT_EQ(fired, std::vector<int>{54});
  EXPECT_EQ(result, text);
  EXPECT_EQ(store->token_top, token_top);
}

TEST_F(ReducerTest, SingleEmptyScrapGivesTheEmptyText) {
  add_scraps(*store, {E(LI)});
  EXPECT_EQ(reduce(), "");
  EXPECT_EQ(result, 0);
}

// A comment's fragment is reduced above the enclosing sequence: the scraps
// below the floor stay as they are, and a move never reaches them (here row
// 32's move of -3 would otherwise join the outer plains by row 5).
TEST_F(ReducerTest, ScrapsBelowTheFloorAreNeverTouched) {
  add_scraps(*store, {S(P, "a"), S(P, "b"), S(P, "c")});
  store->scrap_floor = store->scrap_top + 1;
  add_scraps(*store, {S(SEMI, ";")});
  std::vector<std::pair<ScrapCategory, int>> outer;
  for (int i = 1; i <= 3; ++i) outer.emplace_back(store->scrap_cat(i), store->scrap_text(i));

  EXPECT_EQ(reduce(), ";");
  EXPECT_EQ(fired, (std::vector<int>{32, 33}));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(store->scrap_cat(i), outer[static_cast<size_t>(i - 1)].first) << i;
    EXPECT_EQ(store->scrap_text(i), outer[static_cast<size_t>(i - 1)].second) << i;
  }
}

TEST_F(ReducerTest, NestedSequenceIsJoinedOnItsOwn) {
  add_scraps(*store, {S(P, "outer")});
  store->scrap_floor = store->scrap_top + 1;
  add_scraps(*store, {S(CL, ")"), S(F, "\\ast")});
  EXPECT_EQ(reduce(), ") $\\ast$");
}

// ---------------------------------------------------------------------------
// Room in the stores.

// Before each step there must be room for 8 more tokens and 4 more texts.
TEST_F(ReducerTest, TokenRoomAtTheLimitIsEnough) {
  add_scraps(*store, {S(P, "x")});
  fill_tokens_to(max_tokens - 8);
  EXPECT_EQ(reduce(), "x");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ReducerTest, TokenRoomShortStopsTheRun) {
  add_scraps(*store, {S(P, "x")});
  fill_tokens_to(max_tokens - 7);
  EXPECT_EQ(reduce_to_stop(), "\n! Sorry, token/text capacity exceeded");
}

TEST_F(ReducerTest, TextRoomAtTheLimitIsEnough) {
  add_scraps(*store, {S(P, "x")});
  fill_texts_to(max_texts - 4);
  EXPECT_EQ(reduce(), "x");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ReducerTest, TextRoomShortStopsTheRun) {
  add_scraps(*store, {S(P, "x")});
  fill_texts_to(max_texts - 3);
  EXPECT_EQ(reduce_to_stop(), "\n! Sorry, token/text capacity exceeded");
}

// The first step fits exactly; row 5 then uses two tokens, and the check
// before the next step stops the run.
TEST_F(ReducerTest, RoomIsCheckedBeforeEveryStep) {
  add_scraps(*store, {S(P, "a"), S(P, "b"), S(P, "c")});
  fill_tokens_to(max_tokens - 8);
  EXPECT_EQ(reduce_to_stop(), "\n! Sorry, token/text capacity exceeded");
  EXPECT_EQ(fired, std::vector<int>{5});
}

// However far the room lasts, the run stops after the first row that leaves
// less than 8 tokens or 4 texts: row 5 takes 2 tokens and 1 text each time
// it joins the run of seven plains.
TEST(ReducerRoom, StopsAfterTheFirstRowThatLeavesTooLittle) {
  const std::vector<ScrapSpec> plains = {S(P, "a"), S(P, "b"), S(P, "c"), S(P, "d"),
                                         S(P, "e"), S(P, "f"), S(P, "g")};
  for (bool tokens : {true, false}) {
    for (int spare = 0; spare <= 14; ++spare) {
      SCOPED_TRACE(std::string(tokens ? "tokens" : "texts") + " spare " + std::to_string(spare));
      CapturedConsole console;
      Reporter reporter(console);
      auto store = std::make_unique<TokenStore>(reporter);
      Reducer reducer(*store, reporter);
      int fired = 0;
      reducer.set_trace([&fired](int) { ++fired; });
      add_scraps(*store, plains);
      if (tokens) {
        while (store->token_top < max_tokens - 8 - spare) store->append_token('.');
      } else {
        while (store->text_top < max_texts - 4 - spare) store->seal_text();
      }
      const int rows_until_short = tokens ? spare / 2 + 1 : spare + 1;
      bool stopped = false;
      try {
        reducer.reduce_scraps();
      } catch (const RunStop&) {
        stopped = true;
      }
      EXPECT_EQ(stopped, rows_until_short <= 6);
      EXPECT_EQ(fired, std::min(rows_until_short, 6));
      EXPECT_EQ(console.text(), stopped ? "\n! Sorry, token/text capacity exceeded" : "");
    }
  }
}

// The same with no trace set: the run stops at the same row, and what the
// store holds shows how far it came.
TEST(ReducerRoom, StopsAtTheSameRowWithoutATrace) {
  for (int spare = 0; spare <= 14; ++spare) {
    SCOPED_TRACE(spare);
    CapturedConsole console;
    Reporter reporter(console);
    auto store = std::make_unique<TokenStore>(reporter);
    Reducer reducer(*store, reporter);
    add_scraps(*store, {S(P, "a"), S(P, "b"), S(P, "c"), S(P, "d"), S(P, "e"), S(P, "f"),
                        S(P, "g")});
    while (store->text_top < max_texts - 4 - spare) store->seal_text();
    const int text_top = store->text_top;
    const int rows_until_short = spare + 1;
    try {
      reducer.reduce_scraps();
    } catch (const RunStop&) {
    }
    // Each row makes one text; joining what is left would make one more.
    if (rows_until_short <= 6)
      EXPECT_EQ(store->text_top, text_top + rows_until_short);
    else
      EXPECT_EQ(store->text_top, text_top + 6);
  }
}

// Joining two closers takes 3 tokens; after each scrap 6 more must fit.
TEST_F(ReducerTest, JoiningFitsAtTheLimit) {
  add_scraps(*store, {S(CL, ")"), S(CL, "]")});
  fill_tokens_to(max_tokens - 9);
  EXPECT_EQ(reduce(), ") ]");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ReducerTest, JoiningStopsWhenTokensRunShort) {
  add_scraps(*store, {S(CL, ")"), S(CL, "]")});
  fill_tokens_to(max_tokens - 8);
  EXPECT_EQ(reduce_to_stop(), "\n! Sorry, token capacity exceeded");
}


// ---------------------------------------------------------------------------
// The reduction as plainly as it can be written: a vector of scraps with
// texts as strings, rows tried one by one, replaced scraps erased. The
// reducer must fire the same rows and give the same text for any sequence.

struct PlainResult {
  std::vector<int> rows;
  std::string text;
};

PlainResult reduce_plainly(const std::vector<ScrapSpec>& input) {
  struct Scrap {
    ScrapCategory cat;
    std::string text;
  };
  std::vector<Scrap> window;
  size_t next = 0;
  PlainResult result;
  int pos = 0;
  for (;;) {
    while (window.size() < static_cast<size_t>(pos) + 4 && next < input.size()) {
      window.push_back({input[next].cat, std::string(input[next].text)});
      ++next;
    }
    if (static_cast<size_t>(pos) >= window.size()) break;
    std::array<ScrapCategory, 4> cats{};
    for (size_t s = 0; s < 4; ++s)
      cats[s] = pos + s < window.size() ? window[pos + s].cat : cat_none;
    const Production* row = ProductionIndex::find_row_by_row(cats.data());
    if (!row) {
      ++pos;
      continue;
    }
    const size_t j = static_cast<size_t>(pos) + static_cast<size_t>(row->replaced.first) - 1;
    const size_t k = static_cast<size_t>(row->replaced.count);
    if (!row->translation.unchanged()) {
      std::string text;
      for (const TranslationItem& it : row->translation.view()) {
        if (it.is_scrap)
          text += window[static_cast<size_t>(pos + it.slot() - 1)].text;
        else if (it.value >= ctl_infix_op && it.value <= ctl_list_end)
          text += control_name(it.value);
        else
          text += static_cast<char>(it.value);
      }
      window[j].text = text;
      window.erase(window.begin() + static_cast<std::ptrdiff_t>(j + 1),
                   window.begin() + static_cast<std::ptrdiff_t>(j + k));
    }
    window[j].cat = row->new_cat;
    pos = std::max(pos + row->move, 0);
    result.rows.push_back(row->number);
  }
  if (window.size() == 1 && window[0].cat != cat_formula) {
    result.text = window[0].text;
  } else {
    for (size_t i = 0; i < window.size(); ++i) {
      if (i > 0) result.text += ' ';
      const bool formula = window[i].cat == cat_formula;
      result.text += formula ? "$" + window[i].text + "$" : window[i].text;
    }
  }
  return result;
}

// Random sequences of the scanner's categories, with runs of the ones the
// rows join most, from a fixed seed; some below an enclosing sequence.
TEST(ReducerAgainstPlainReduction, FiresTheSameRowsAndGivesTheSameText) {
  std::mt19937 random(20270104);
  static const char* const texts[] = {"a", "b", "[line]c", "d[cancel]", "e"};
  for (int trial = 0; trial < 3000; ++trial) {
    std::uniform_int_distribution<int> length(0, trial % 10 == 0 ? 200 : 30);
    std::uniform_int_distribution<int> any(cat_plain, cat_section_ref);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<ScrapSpec> scraps;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      const int choice = pick(random);
      const ScrapCategory cat = choice < 3 ? cat_formula
                                : choice < 5 ? cat_plain
                                             : static_cast<ScrapCategory>(any(random));
      if (pick(random) == 0)
        scraps.push_back(E(cat));
      else
        scraps.push_back(S(cat, texts[static_cast<size_t>(pick(random)) % 5]));
    }
    const PlainResult expected = reduce_plainly(scraps);

    CapturedConsole console;
    Reporter reporter(console);
    auto store = std::make_unique<TokenStore>(reporter);
    Reducer reducer(*store, reporter);
    std::vector<int> fired;
    if (trial % 2 == 0) reducer.set_trace([&fired](int row) { fired.push_back(row); });
    if (trial % 3 == 0) {
      add_scraps(*store, {S(cat_plain, "outer"), S(cat_formula, "f")});
      store->scrap_floor = store->scrap_top + 1;
    }
    add_scraps(*store, scraps);
    const std::string text = flatten(*store, reducer.reduce_scraps());
    EXPECT_EQ(text, expected.text) << "trial " << trial;
    if (trial % 2 == 0) {
      EXPECT_EQ(fired, expected.rows) << "trial " << trial;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace lit::formatter
