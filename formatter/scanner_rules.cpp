/*
 * Builds two tables at compile time, one indexed by token code and one by word category, and hands
 * out references to their entries. Small helpers each pack one scanner step, rule() gathers such
 * steps into a list and derives the quick form from it, and the rows pair the finished rules with
 * a code or category. The table builders then spread the rows over arrays, so that a lookup is a
 * plain index. Identifiers go through word_rule, which turns to the token table for reserved words
 * that act as symbols.
 */
#include "formatter/scanner_rules.h"

#include <initializer_list>

#include "formatter/qel_macros.h"

namespace lit::formatter {

namespace {

constexpr ScanStep tok(uint16_t value) {
  return {ScanOp::token, value, nullptr};
}
constexpr ScanStep own_code() {
  return {ScanOp::own_code, 0, nullptr};
}
// Only the pointer is kept. Each character of the macro later becomes one token, so a long macro
// uses up the quick form's limit of 12 tokens.
constexpr ScanStep text(const char* macro) {
  return {ScanOp::text, 0, macro};
}
constexpr ScanStep word() {
  return {ScanOp::word, 0, nullptr};
}
constexpr ScanStep identifier() {
  return {ScanOp::identifier, 0, nullptr};
}
// The category travels in the step's value field and is cast back when the step runs. A value
// above 255 would leave the rule without a quick form.
constexpr ScanStep scrap(ScrapCategory category) {
  return {ScanOp::scrap, category, nullptr};
}
constexpr ScanStep empty(ScrapCategory category) {
  return {ScanOp::empty_scrap, category, nullptr};
}
constexpr ScanStep ender() {
  return {ScanOp::ender, 0, nullptr};
}
// run_store_step returns false for this step, and quick_form gives up on it, so a rule that
// contains it has to be run step by step by the scanner.
constexpr ScanStep attach_comment() {
  return {ScanOp::attach_comment, 0, nullptr};
}
constexpr ScanStep string_constant(const char* macro) {
  return {ScanOp::string_constant, 0, macro};
}
constexpr ScanStep qel_string(const char* macro) {
  return {ScanOp::qel_string, 0, macro};
}
// The base is passed on as value 1 for hexadecimal and 0 for octal. The cast is needed because
// braces do not allow narrowing from int.
constexpr ScanStep digits(const char* macro, bool hex) {
  return {ScanOp::digits, static_cast<uint16_t>(hex ? 1 : 0), macro};
}

// Steps left unfilled keep the default op, end, which stops the rule. More than max_steps steps
// would index past the array and so fail to compile in the constexpr tables. For wc_begin the
// quick form comes out as three tokens with the word at position 1, a block-open scrap after all
// three, and then an empty lead-in.
constexpr ScanRule rule(std::initializer_list<ScanStep> steps) {
  ScanRule r;
  size_t i = 0;
  for (const ScanStep& s : steps) r.steps[i++] = s;
  // The quick form made when r was constructed describes an empty rule, so it must be derived
  // again once the steps are in place.
  r.quick = quick_form(r.steps.data(), ScanRule::max_steps);
  return r;
}

// The code serves as the index into the finished table, so these rows may stand in any order; if a
// code appeared twice, the later row would win.
struct TokenRow {
  TokenCode code;
  ScanRule rule;
};

// Every token code with a rule of its own; the identifier code is looked up
// by its word category, and any other code is a formula of itself.
constexpr TokenRow token_rows[] = {
    {tk_string, rule({string_constant(qel::typewriter)})},
    {tk_verbatim, rule({string_constant(qel::verbatim)})},
    {tk_qel_string, rule({qel_string(qel::qel_box)})},
    {'(', rule({own_code(), scrap(cat_open_group)})},
    {'[', rule({own_code(), scrap(cat_open_group)})},
    {')', rule({own_code(), scrap(cat_closer)})},
    {']', rule({own_code(), scrap(cat_closer)})},
    {'*', rule({text(qel::times), scrap(cat_formula)})},
    {',', rule({own_code(), tok(ctl_soft_break), tok('9'), scrap(cat_formula)})},
    {'.', rule({own_code(), scrap(cat_plain)})},
    {'0', rule({own_code(), scrap(cat_plain)})},
    {'1', rule({own_code(), scrap(cat_plain)})},
    {'2', rule({own_code(), scrap(cat_plain)})},
    {'3', rule({own_code(), scrap(cat_plain)})},
    {'4', rule({own_code(), scrap(cat_plain)})},
    {'5', rule({own_code(), scrap(cat_plain)})},
    {'6', rule({own_code(), scrap(cat_plain)})},
    {'7', rule({own_code(), scrap(cat_plain)})},
    {'8', rule({own_code(), scrap(cat_plain)})},
    {'9', rule({own_code(), scrap(cat_plain)})},
    {';', rule({own_code(), scrap(cat_semicolon)})},
    {':', rule({own_code(), scrap(cat_colon)})},
    // Characters that are special to the typesetter are escaped.
    {'#', rule({tok('\\'), own_code(), scrap(cat_formula)})},
    {'$', rule({tok('\\'), own_code(), scrap(cat_formula)})},
    {'%', rule({tok('\\'), own_code(), scrap(cat_formula)})},
    {'^', rule({tok('\\'), own_code(), scrap(cat_formula)})},
    {'_', rule({tok('\\'), own_code(), scrap(cat_formula)})},
    {tk_in, rule({text(qel::in_set), scrap(cat_formula)})},
    {tk_range, rule({text(qel::range), scrap(cat_formula)})},
    {tk_unequal, rule({text(qel::unequal), scrap(cat_formula)})},
    {tk_at_most, rule({text(qel::at_most), scrap(cat_formula)})},
    {tk_at_least, rule({text(qel::at_least), scrap(cat_formula)})},
    {tk_double_equals, rule({text(qel::double_equals), scrap(cat_formula)})},
    {tk_and, rule({text(qel::logical_and), scrap(cat_formula)})},
    {tk_or, rule({text(qel::logical_or), scrap(cat_formula)})},
    {tk_not, rule({text(qel::logical_not), scrap(cat_formula)})},
    {tk_assign, rule({text(qel::assign), scrap(cat_formula)})},
    {tk_exp_letter, rule({text(qel::exponent), scrap(cat_exponent)})},
    {tk_comment_open, rule({text(qel::comment_open), scrap(cat_formula)})},
    {tk_comment_close, rule({text(qel::comment_close), scrap(cat_formula)})},
    {tk_octal_mark, rule({digits(qel::octal, false)})},
    {tk_hex_mark, rule({digits(qel::hexadecimal, true)})},
    {tk_checksum, rule({text(qel::check_sum), scrap(cat_plain)})},
    {tk_forced_break, rule({text(qel::forced_break), scrap(cat_plain)})},
    {tk_small_space, rule({text(qel::thin_space), scrap(cat_formula)})},
    {tk_optional_break, rule({tok(ctl_soft_break), tok('0'), scrap(cat_plain)})},
    {tk_glue, rule({text(qel::glue), scrap(cat_formula)})},
    {tk_break_here, rule({tok(ctl_line_break), attach_comment()})},
    {tk_break_gap, rule({tok(ctl_wide_break), attach_comment()})},
    {tk_keep_line,
     rule({tok(ctl_cancel_all), text(qel::control_space), tok(ctl_cancel_all), attach_comment()})},
    {tk_invisible_semi, rule({empty(cat_semicolon)})},
    // Codes that leave nothing in the Pascal text.
    {tk_none, rule({})},
    {'|', rule({})},
    {tk_index_roman, rule({})},
    {tk_index_custom, rule({})},
    {tk_index_mono, rule({})},
};

// Unlike the token rows, these must stand in category order without gaps, which the two assertions
// after the table enforce.
struct WordRow {
  WordCategory category;
  ScanRule rule;
};

// Every word category below wc_symbol. A plain name or an index entry is
// set as an identifier; each reserved word opens, closes or joins the
// clauses the productions build.
constexpr WordRow word_rows[] = {
    {wc_ordinary, rule({identifier(), scrap(cat_plain)})},
    {wc_index_roman, rule({identifier(), scrap(cat_plain)})},
    {wc_index_custom, rule({identifier(), scrap(cat_plain)})},
    {wc_index_mono, rule({identifier(), scrap(cat_plain)})},
    {wc_array, rule({word(), scrap(cat_clause_head)})},
    {wc_begin, rule({tok(ctl_line_break), word(), tok(ctl_cancel_breaks), scrap(cat_block_open),
                     empty(cat_lead_in)})},
    {wc_case, rule({empty(cat_case_word), tok(ctl_line_break), word(), scrap(cat_clause_head)})},
    {wc_const, rule({tok(ctl_line_break), tok(ctl_step_back), word(), scrap(cat_lead_in)})},
    {wc_div, rule({tok(ctl_infix_op), word(), tok('}'), scrap(cat_formula)})},
    {wc_do, rule({word(), scrap(cat_clause_tail)})},
    {wc_else, rule({ender(), tok(ctl_line_break), tok(ctl_step_back), word(), scrap(cat_else)})},
    {wc_end, rule({ender(), tok(ctl_line_break), word(), scrap(cat_closer)})},
    {wc_for, rule({tok(ctl_line_break), word(), scrap(cat_clause_head)})},
    {wc_goto, rule({word(), scrap(cat_lead_in)})},
    {wc_if, rule({empty(cat_if_start), tok(ctl_line_break), word(), scrap(cat_clause_head)})},
    // Category 15 is never given; a name that has it is set as an ordinary one.
    {15, rule({identifier(), scrap(cat_plain)})},
    {wc_nil, rule({word(), scrap(cat_plain)})},
    {wc_proc,
     rule({tok(ctl_line_break), tok(ctl_step_back), word(), tok(ctl_cancel_breaks),
           scrap(cat_heading), tok(ctl_tab_in), text(qel::control_space), scrap(cat_lead_in)})},
    {wc_record, rule({word(), scrap(cat_record_open), empty(cat_lead_in)})},
    {wc_repeat, rule({tok(ctl_line_break), tok(ctl_tab_in), word(), tok(ctl_cancel_breaks),
                      scrap(cat_block_open), empty(cat_lead_in)})},
    {wc_to, rule({tok(ctl_relation), word(), tok('}'), scrap(cat_formula)})},
    {wc_until, rule({ender(), tok(ctl_line_break), tok(ctl_step_back), word(), scrap(cat_closer),
                     empty(cat_clause_body)})},
    {wc_var, rule({tok(ctl_line_break), tok(ctl_step_back), word(), tok(ctl_cancel_breaks),
                   scrap(cat_var_open), empty(cat_lead_in)})},
    {wc_loop, rule({tok(ctl_line_break), text(qel::loop_mark), scrap(cat_clause_head), word(),
                    scrap(cat_clause_tail)})},
};

// Together with words_in_order this proves that each category has exactly one row. A category
// without one would keep a default rule, which ends at once, and its words would vanish from the
// output.
static_assert(sizeof word_rows / sizeof word_rows[0] == wc_symbol,
              "a rule for every word category below the symbols");

constexpr std::array<ScanRule, 256> token_rule_table() {
  std::array<ScanRule, 256> table{};
  // Every entry first gets the default, and the rows then replace some of them. For '+', which has
  // no row, the default stays: its own code as a single formula scrap. The entry for tk_ident
  // keeps the default too, so identifiers have to be looked up through word_rule.
  for (ScanRule& r : table) r = rule({own_code(), scrap(cat_formula)});
  for (const TokenRow& row : token_rows) table[row.code] = row.rule;
  return table;
}

constexpr std::array<ScanRule, wc_symbol> word_rule_table() {
  std::array<ScanRule, wc_symbol> table{};
  for (const WordRow& row : word_rows) table[row.category] = row.rule;
  return table;
}

// Compares each row's category with its position: the row for category 15 passes because it is at
// index 15, and dropping it would shift wc_nil down and stop the build.
constexpr bool words_in_order() {
  for (WordCategory c = 0; c < wc_symbol; ++c)
    if (word_rows[c].category != c) return false;
  return true;
}
static_assert(words_in_order(), "the word rows stand in the order of their categories");

// Being constexpr, both tables are complete before any code runs, and references to their entries
// stay valid for the whole program.
constexpr std::array<ScanRule, 256> token_rules = token_rule_table();
constexpr std::array<ScanRule, wc_symbol> word_rules = word_rule_table();

}  // namespace

// The index is not checked, so the code must be below 256.
const ScanRule& token_rule(TokenCode code) {
  return token_rules[code];
}

const ScanRule& word_rule(WordCategory category) {
  // For the word "in", entered as wc_symbol + tk_in, the subtraction gives back tk_in, and the
  // word is set with the in_set macro. The test must come first, as word_rules has only wc_symbol
  // entries.
  if (category >= wc_symbol) return token_rules[static_cast<TokenCode>(category - wc_symbol)];
  return word_rules[category];
}

}  // namespace lit::formatter
