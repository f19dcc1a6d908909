/*
 * Holds the grammar as a constant table, written with small helpers that build category tests,
 * replaced ranges and translations, and hands it out as spans. Compile-time checks stop the build
 * when a row breaks the rules that reduction and lookup rely on. A second constant array, computed
 * from the table, gives the start and number of the rows for each first category, which works
 * because such rows stand together. Trial takes the first match, so a demanding row must stand
 * before a looser one with the same first category. The table lives as long as the program, and so
 * the spans stay valid.
 */
#include "formatter/productions.h"

namespace lit::formatter {

namespace {

// The vocabulary of the table.
constexpr CategoryTest anything{};
// As long as c is a real category, the filler past the end fails this test. That is why
// row_is_sound lets a slot tested this way be replaced.
constexpr CategoryTest is(ScrapCategory c) {
  // matches() does not look at the second category for this kind; cat_none just fills the field.
  return {CategoryTest::Kind::is, c, cat_none};
}
// Lets one row serve two categories that reduce alike: row 53 takes a section_ref followed by an
// ender or by a semicolon, with the same translation for both.
constexpr CategoryTest either(ScrapCategory a, ScrapCategory b) {
  return {CategoryTest::Kind::either, a, b};
}
// The filler passes this test too, so row 36 also reduces an if_start whose statement is the last
// scrap of the sequence. A slot tested this way can be looked at but not replaced: row 36 tests S4
// and replaces only S1 to S3.
constexpr CategoryTest is_not(ScrapCategory c) {
  return {CategoryTest::Kind::is_not, c, cat_none};
}

// Short names for the slots, so that a table row can be read as a grammar rule. They keep the type
// ScrapSlot, which is how item() tells them from tokens.
constexpr ScrapSlot S1 = ScrapSlot::S1;
constexpr ScrapSlot S2 = ScrapSlot::S2;
constexpr ScrapSlot S3 = ScrapSlot::S3;
constexpr ScrapSlot S4 = ScrapSlot::S4;

// The scraps from first to last (both included) become the new scrap.
constexpr Replaced from(ScrapSlot first, ScrapSlot last) {
  // Both ends count, hence the + 1: from(S2, S4) gives 4 - 2 + 1 = 3 scraps starting at S2, and
  // from(S1, S1) gives one. Slots in the wrong order, such as from(S3, S2), give a count of 0 or
  // less, which row_is_sound rejects.
  return {first, static_cast<int>(last) - static_cast<int>(first) + 1};
}

// Stores the slot number with the flag set, so S3 becomes {true, 3}. Without the flag it could not
// be told from a token whose value is 3.
constexpr TranslationItem item(ScrapSlot s) {
  return {true, static_cast<TokenValue>(s)};
}
// The step through unsigned char keeps a character above 127 from starting out as a negative
// number where char is signed.
constexpr TranslationItem item(char c) {
  return {false, static_cast<TokenValue>(static_cast<unsigned char>(c))};
}
// Keeps a numeric token value as it is. A quoted digit does not come here but to the char
// overload: the '7' in row 13 is stored as the character's code, 55 in ASCII, and not as the
// number 7.
constexpr TranslationItem item(int v) {
  return {false, static_cast<TokenValue>(v)};
}

// Picks an item() overload for each argument by its type, so slots, characters and control tokens
// can be mixed freely in the order in which they are to appear. out('$', S1, '$') fills three
// items and sets size to 3; the other six keep their defaults and view() leaves them out.
template <typename... Items>
constexpr Translation out(Items... items) {
  // An empty list is refused because size 0 already means that the text is kept. The upper bound
  // is in full use: rows 11 and 16 have nine items each, so a longer row needs a larger max_items.
  static_assert(sizeof...(items) >= 1 && sizeof...(items) <= Translation::max_items);
  return Translation{{item(items)...}, static_cast<int>(sizeof...(items))};
}

// The scrap keeps its text; only its category changes.
constexpr Translation unchanged{};

// clang-format off
constexpr std::array<Production, production_count> table{{
// No. C1               C2, C3, C4                                                  Replaced      New category     Translation                                                                                        Move
// C1 = plain
  {1,  cat_plain,       {is(cat_closer)},                                           from(S1, S1), cat_statement,   unchanged,                                                                                         -2},
  {2,  cat_plain,       {is(cat_colon)},                                            from(S1, S2), cat_lead_in,     out(ctl_line_break, ctl_step_back, S1, S2),                                                        -3},
  {3,  cat_plain,       {is(cat_formula)},                                          from(S1, S2), cat_formula,     out(S1, S2),                                                                                       -1},
  {4,  cat_plain,       {is(cat_section_ref)},                                      from(S1, S2), cat_section_ref, out(S1, S2),                                                                                        0},
  {5,  cat_plain,       {is(cat_plain)},                                            from(S1, S2), cat_plain,       out(S1, S2),                                                                                       -2},
  {6,  cat_plain,       {is(cat_ender)},                                            from(S1, S2), cat_statement,   out(S1, S2),                                                                                       -2},
// C1 = formula
  {7,  cat_formula,     {is(cat_closer)},                                           from(S1, S1), cat_statement,   out('$', S1, '$'),                                                                                 -2},
  {8,  cat_formula,     {is(cat_colon)},                                            from(S1, S2), cat_lead_in,     out(ctl_line_break, ctl_step_back, '$', S1, '$', S2),                                              -3},
  {9,  cat_formula,     {is(cat_formula)},                                          from(S1, S2), cat_formula,     out(S1, S2),                                                                                       -1},
  {10, cat_formula,     {is(cat_plain)},                                            from(S1, S2), cat_formula,     out(S1, S2),                                                                                       -1},
  {11, cat_formula,     {is(cat_statement)},                                        from(S1, S2), cat_statement,   out('$', S1, '$', ctl_tab_in, ctl_stmt_break, S2, ctl_cancel_breaks, ctl_tab_out, ctl_line_break), -2},
  {12, cat_formula,     {is(cat_ender)},                                            from(S1, S2), cat_statement,   out('$', S1, '$', S2),                                                                             -2},
// C1 = lead_in
  {13, cat_lead_in,     {is(cat_statement)},                                        from(S1, S2), cat_statement,   out(S1, ' ', ctl_soft_break, '7', ctl_cancel_breaks, S2),                                          -2},
// C1 = open_group
  {14, cat_open_group,  {is(cat_case_group), is(cat_closer)},                       from(S1, S3), cat_formula,     out(S1, '$', ctl_cancel_breaks, S2, ctl_cancel_breaks, ctl_tab_out, '$', S3),                      -1},
  {15, cat_open_group,  {is(cat_closer)},                                           from(S1, S2), cat_formula,     out(S1, '\\', ',', S2),                                                                            -1},
  {16, cat_open_group,  {is(cat_formula), is(cat_case_group), is(cat_closer)},      from(S1, S4), cat_formula,     out(S1, S2, '$', ctl_cancel_breaks, S3, ctl_cancel_breaks, ctl_tab_out, '$', S4),                  -1},
  {17, cat_open_group,  {is(cat_formula), is(cat_closer)},                          from(S1, S3), cat_formula,     out(S1, S2, S3),                                                                                   -1},
  {18, cat_open_group,  {is(cat_formula), is(cat_colon)},                           from(S2, S3), cat_formula,     out(S2, S3),                                                                                        0},
  // Row 19 drops the text of S4, and so do rows 21, 22 (S3) and 25 (S3).
  {19, cat_open_group,  {is(cat_formula), is(cat_heading), is(cat_lead_in)},        from(S2, S4), cat_formula,     out(S2, ctl_operator, ctl_cancel_breaks, S3, '}'),                                                  0},
  {20, cat_open_group,  {is(cat_formula), is(cat_semicolon)},                       from(S2, S3), cat_formula,     out(S2, S3, '\\', ',', ctl_soft_break, '5'),                                                        0},
  {21, cat_open_group,  {is(cat_formula), is(cat_var_open), is(cat_lead_in)},       from(S2, S4), cat_formula,     out(S2, ctl_operator, ctl_cancel_breaks, S3, '}'),                                                  0},
  {22, cat_open_group,  {is(cat_heading), is(cat_lead_in)},                         from(S2, S3), cat_formula,     out(ctl_operator, ctl_cancel_breaks, S2, '}'),                                                      0},
  {23, cat_open_group,  {is(cat_plain)},                                            from(S2, S2), cat_formula,     unchanged,                                                                                          0},
  {24, cat_open_group,  {is(cat_statement), is(cat_closer)},                        from(S1, S3), cat_formula,     out(S1, '$', ctl_cancel_breaks, S2, ctl_cancel_breaks, '$', S3),                                   -1},
  {25, cat_open_group,  {is(cat_var_open), is(cat_lead_in)},                        from(S2, S3), cat_formula,     out(ctl_operator, ctl_cancel_breaks, S2, '}'),                                                      0},
// C1 = block_open
  {26, cat_block_open,  {is(cat_closer), either(cat_ender, cat_statement)},         from(S1, S3), cat_statement,   out(S1, S2, S3),                                                                                   -2},
  {27, cat_block_open,  {is(cat_statement)},                                        from(S1, S2), cat_block_open,  out(S1, ctl_stmt_break, S2),                                                                       -1},
// C1 = clause_head
  {28, cat_clause_head, {is(cat_formula), is(cat_colon)},                           from(S2, S3), cat_formula,     out(S2, S3),                                                                                        0},
  {29, cat_clause_head, {is(cat_formula), is(cat_clause_tail)},                     from(S1, S3), cat_clause_body, out(S1, ' ', '$', S2, '$', ' ', ctl_tab_in, S3),                                                   -2},
  {30, cat_clause_head, {is(cat_clause_tail)},                                      from(S1, S2), cat_clause_body, out(S1, ' ', ctl_tab_in, S2),                                                                      -2},
  {31, cat_clause_head, {is(cat_plain)},                                            from(S2, S2), cat_formula,     unchanged,                                                                                          0},
// C1 = semicolon, ender, statement
  {32, cat_semicolon,   {anything},                                                 from(S1, S1), cat_ender,       unchanged,                                                                                         -3},
  {33, cat_ender,       {anything},                                                 from(S1, S1), cat_statement,   unchanged,                                                                                         -2},
  {34, cat_statement,   {is(cat_statement)},                                        from(S1, S2), cat_statement,   out(S1, ctl_stmt_break, S2),                                                                       -2},
// C1 = if_start
  {35, cat_if_start,    {is(cat_clause_body), is(cat_statement), is(cat_else)},     from(S1, S4), cat_clause_body, out(S1, S2, ctl_stmt_break, S3, S4, ' ', ctl_cancel_breaks),                                       -2},
  {36, cat_if_start,    {is(cat_clause_body), is(cat_statement), is_not(cat_else)}, from(S1, S3), cat_statement,   out(S1, S2, ctl_stmt_break, S3, ctl_cancel_breaks, ctl_tab_out, ctl_line_break),                   -2},
// C1 = clause_body
  {37, cat_clause_body, {is(cat_statement)},                                        from(S1, S2), cat_statement,   out(S1, ctl_stmt_break, S2, ctl_cancel_breaks, ctl_tab_out, ctl_line_break),                       -2},
// C1 = exponent
  {38, cat_exponent,    {is(cat_formula), is(cat_plain), is_not(cat_plain)},        from(S1, S3), cat_formula,     out(S1, S2, S3, '}'),                                                                              -1},
  {39, cat_exponent,    {is(cat_plain), is_not(cat_plain)},                         from(S1, S2), cat_formula,     out(S1, S2, '}'),                                                                                  -1},
// C1 = heading
  {40, cat_heading,     {is(cat_block_open), is(cat_closer), is(cat_ender)},        from(S1, S4), cat_statement,   out(S1, ctl_cancel_breaks, ctl_tab_out, S2, S3, S4),                                               -2},
  {41, cat_heading,     {is(cat_statement)},                                        from(S1, S2), cat_heading,     out(S1, ctl_stmt_break, S2),                                                                       -2},
// C1 = case_group
  {42, cat_case_group,  {is(cat_case_word), is(cat_clause_body)},                   from(S1, S3), cat_case_group,  out(S1, ctl_tab_out, S2, S3),                                                                       0},
  {43, cat_case_group,  {is(cat_closer), is(cat_ender)},                            from(S1, S3), cat_statement,   out(S1, ctl_cancel_breaks, ctl_tab_out, S2, S3),                                                   -2},
  {44, cat_case_group,  {is(cat_statement)},                                        from(S1, S2), cat_case_group,  out(S1, ctl_line_break, S2),                                                                        0},
// C1 = record_open; row 46 takes anything else, as row 45 comes first
  {45, cat_record_open, {is(cat_lead_in), is(cat_case_word)},                       from(S1, S3), cat_case_word,   out(S1, S2, ' ', ctl_cancel_breaks, S3),                                                           -2},
  {46, cat_record_open, {anything},                                                 from(S1, S1), cat_case_group,  out(ctl_tab_in, S1, ctl_cancel_breaks),                                                             0},
// C1 = var_open
  {47, cat_var_open,    {is(cat_block_open)},                                       from(S1, S1), cat_statement,   unchanged,                                                                                         -2},
  {48, cat_var_open,    {is(cat_formula), is(cat_colon)},                           from(S2, S3), cat_lead_in,     out('$', S2, '$', S3),                                                                             +1},
  {49, cat_var_open,    {is(cat_plain), is(cat_colon)},                             from(S2, S3), cat_lead_in,     out(S2, S3),                                                                                       +1},
  {50, cat_var_open,    {is(cat_statement)},                                        from(S1, S2), cat_var_open,    out(S1, ctl_stmt_break, S2),                                                                       -2},
// C1 = else, case_word, section_ref; row 54 takes anything else, as row 53 comes first
  {51, cat_else,        {anything},                                                 from(S1, S1), cat_lead_in,     unchanged,                                                                                         -3},
  {52, cat_case_word,   {is(cat_clause_body)},                                      from(S1, S2), cat_case_group,  out(S1, S2),                                                                                        0},
  {53, cat_section_ref, {either(cat_ender, cat_semicolon)},                         from(S1, S2), cat_statement,   out(S1, S2, ctl_line_break),                                                                       -2},
  {54, cat_section_ref, {anything},                                                 from(S1, S1), cat_plain,       unchanged,                                                                                         -2},
}};
// clang-format on

// A row may only replace scraps that its pattern requires to be real ones,
// never the filler past the end; its translation names only replaced scraps,
// each once and in order; and a text is kept only for a single scrap.
constexpr bool row_is_sound(const Production& row) {
  // Slots are handled as the numbers 1 to 4 here. Row 19 replaces S2 to S4, which gives first = 2,
  // count = 3 and last = 4.
  const int first = static_cast<int>(row.replaced.first);
  const int last = first + row.replaced.count - 1;
  // A range must hold at least one scrap and may not run past S4, the last scrap a row looks at.
  if (row.replaced.count < 1 || last > 4) return false;
  // Starts at 2 because S1 is matched by c1 and has no test in the pattern. For a row that
  // replaces S1 alone, last is 1 and the loop does not run, which is why row 46 may test S2 with
  // anything.
  for (int s = 2; s <= last; ++s) {
    // The pattern begins with the test for S2, so slot s is at index s - 2.
    CategoryTest::Kind kind = row.pattern[static_cast<size_t>(s - 2)].kind;
    // The kinds anything and is_not also accept the filler, so a row replacing such a slot could
    // consume a scrap that does not exist.
    if (kind != CategoryTest::Kind::is && kind != CategoryTest::Kind::either) return false;
  }
  // Keeping the text makes sense for one scrap only; with two or more replaced, nothing would say
  // whose text to keep.
  if (row.translation.unchanged()) return row.replaced.count == 1;
  // Slot numbers start at 1, so 0 lets the first scrap named pass the order test whichever slot it
  // is.
  int previous = 0;
  for (const TranslationItem& it : row.translation.view()) {
    // A token's value is no slot number and must not be compared with the range.
    if (!it.is_scrap) continue;
    // Comparing with <= refuses both a repeated slot and one out of order: out(S2, S1) fails at
    // S1, as 1 <= 2. Leaving a slot out is allowed, and row 19 does so, replacing S2 to S4 but
    // naming only S2 and S3.
    if (it.slot() < first || it.slot() > last || it.slot() <= previous) return false;
    previous = it.slot();
  }
  return true;
}

// Checks each row by itself and then the table as a whole. The result is a bare yes or no, so a
// failure does not tell which row caused it.
constexpr bool table_is_sound() {
  // The grouping test looks for a first category that comes back after another has intervened.
  // With plain, formula, plain, i = 0 and k = 2 find plain again behind a formula, and the check
  // fails. It starts at i + 2 because the row directly after i cannot have anything between them.
  for (size_t i = 0; i < table.size(); ++i) {
    // Row numbers must equal index + 1, so inserting a row means renumbering those after it and
    // raising production_count. If the table has fewer rows than production_count, the remaining
    // elements are zero-filled and their number 0 fails here.
    if (table[i].number != static_cast<int>(i) + 1 || !row_is_sound(table[i])) return false;
    // Every category a row makes is one the scanner makes too.
    if (table[i].c1 > cat_section_ref || table[i].new_cat > cat_section_ref) return false;
    // The rows of one C1 stand together.
    for (size_t k = i + 2; k < table.size(); ++k)
      if (table[k].c1 == table[i].c1 && table[k - 1].c1 != table[i].c1) return false;
  }
  return true;
}
// Neither the order of trial nor the move column is checked. If the contents of rows 45 and 46
// changed places, the build would still pass, but the row that takes anything would always win and
// the other would never be reached.
static_assert(table_is_sound());

// The place of one first category's rows in the table, by index and not by row number. When count
// is 0 there are no such rows and first has no meaning.
struct RowRange {
  size_t first = 0;
  size_t count = 0;
};

// Indexed directly by category, with one element more than cat_section_ref so that this largest
// category has a place too. The bound that table_is_sound puts on c1 keeps the indexing below
// within the array.
constexpr std::array<RowRange, cat_section_ref + 1> rows_by_category = [] {
  std::array<RowRange, cat_section_ref + 1> ranges{};
  for (size_t i = 0; i < table.size(); ++i) {
    RowRange& r = ranges[table[i].c1];
    // An untouched range is recognised by its count, since first = 0 is also a real start, that of
    // the plain rows. Later rows of the category only raise the count, which is right only while
    // they stand together: the formula rows 7 to 12 give first = 6 and count = 6.
    if (r.count == 0) r.first = i;
    ++r.count;
  }
  return ranges;
}();

}  // namespace

// The row with number n is at index n - 1.
std::span<const Production> production_table() {
  return table;
}

// Takes any category value, known to the table or not. ProductionIndex calls it both while
// building its lists and when it searches row by row.
std::span<const Production> productions_for(ScrapCategory c) {
  // Callers do pass categories above cat_section_ref: the index is built for all values below 32.
  // Such a category gets an empty span instead of a read past the array.
  if (c >= rows_by_category.size()) return {};
  const RowRange& r = rows_by_category[c];
  // For open_group, rows 14 to 25, this is subspan(13, 12). A category that starts no row, such as
  // closer, gives subspan(0, 0), so a loop over the result does nothing.
  return std::span<const Production>(table).subspan(r.first, r.count);
}

}  // namespace lit::formatter
