#include "formatter/reducer.h"

#include <algorithm>
#include <utility>

namespace lit::formatter {

namespace {

// Room for any one production: its translation and the text it makes.
constexpr int step_tokens = 8;
constexpr int step_texts = 4;
// Room kept while the irreducible scraps are joined.
constexpr int join_tokens = 6;

// A translation that is just the replaced scraps' texts, in order.
bool is_plain_join(const Production& row) {
  std::span<const TranslationItem> items = row.translation.view();
  if (static_cast<int>(items.size()) != row.replaced.count) return false;
  int slot = static_cast<int>(row.replaced.first);
  for (const TranslationItem& it : items)
    if (!it.is_scrap || it.slot() != slot++) return false;
  return true;
}

}  // namespace

Reducer::Reducer(TokenStore& store, Reporter& reporter) : store_(store), reporter_(reporter) {
  std::span<const Production> table = production_table();
  candidates_.reserve(table.size());
  for (const Production& row : table) {
    Candidate k{&row, {}};
    for (size_t s = 0; s < k.accepts.size(); ++s)
      for (int c = 0; c < 64; ++c)
        if (row.pattern[s].matches(static_cast<ScrapCategory>(c))) k.accepts[s] |= uint64_t{1} << c;
    candidates_.push_back(k);
  }
  for (size_t c = 0; c < candidates_for_.size(); ++c) {
    std::span<const Production> rows = productions_for(static_cast<ScrapCategory>(c));
    if (rows.empty()) continue;
    candidates_for_[c] = std::span<const Candidate>(candidates_)
                             .subspan(static_cast<size_t>(rows.data() - table.data()), rows.size());
  }
}

void Reducer::set_trace(std::function<void(int)> trace) {
  trace_ = std::move(trace);
}

int Reducer::reduce_scraps() {
  parse_pos = store_.scrap_floor;
  window_end = parse_pos - 1;
  next_unread = parse_pos;
  for (;;) {
    fill_window();
    check_room();
    if (parse_pos > window_end) break;
    const Production* found = nullptr;
    for (const Candidate& k : candidates_for_[store_.scrap_cat(parse_pos)]) {
      if (matches(k)) {
        found = k.row;
        break;
      }
    }
    if (found)
      apply(*found);
    else
      ++parse_pos;
  }
  return join_remaining();
}

// The four scraps from the parse position on are always defined: input is
// moved up behind the window, and what lies past its end is category 0.
void Reducer::fill_window() {
  if (window_end >= parse_pos + 3) return;
  while (next_unread <= store_.scrap_top && window_end < parse_pos + 3) {
    ++window_end;
    store_.set_scrap(window_end, store_.scrap_cat(next_unread), store_.scrap_text(next_unread));
    ++next_unread;
  }
  for (int i = window_end + 1; i <= parse_pos + 3; ++i) store_.set_scrap_cat(i, cat_none);
}

void Reducer::check_room() {
  if (!store_.tokens_fit(step_tokens) || !store_.texts_fit(step_texts))
    reporter_.report_overflow("token/text");
}

// The sets answer as the row's tests do; a category of 64 or more, which
// no scrap has, would be put to the test itself.
bool Reducer::matches(const Candidate& k) const {
  for (size_t s = 0; s < k.accepts.size(); ++s) {
    ScrapCategory c = store_.scrap_cat(parse_pos + 1 + static_cast<int>(s));
    bool accepted = c < 64 ? ((k.accepts[s] >> c) & 1) != 0 : k.row->pattern[s].matches(c);
    if (!accepted) return false;
  }
  return true;
}

void Reducer::apply(const Production& row) {
  const int j = parse_pos + static_cast<int>(row.replaced.first) - 1;
  if (row.translation.unchanged()) {
    join_scraps(j, 1, row.new_cat, row.move);
  } else if (is_plain_join(row)) {
    join_scraps(j, row.replaced.count, row.new_cat, row.move);
  } else {
    for (const TranslationItem& it : row.translation.view()) {
      if (it.is_scrap)
        store_.append_scrap_text(parse_pos + it.slot() - 1);
      else
        store_.append_token(it.value);
    }
    combine_scraps(j, row.replaced.count, row.new_cat, row.move);
  }
  if (trace_) trace_(row.number);
}

void Reducer::combine_scraps(int j, int k, ScrapCategory c, int d) {
  store_.set_scrap(j, c, store_.text_top);
  store_.seal_text();
  if (k > 1) {
    for (int i = j + k; i <= window_end; ++i)
      store_.set_scrap(i - k + 1, store_.scrap_cat(i), store_.scrap_text(i));
    window_end -= k - 1;
  }
  move_parse_pos(d);
}

void Reducer::join_scraps(int j, int k, ScrapCategory c, int d) {
  if (k == 1) {
    store_.set_scrap_cat(j, c);
    move_parse_pos(d);
    return;
  }
  for (int i = j; i < j + k; ++i) store_.append_scrap_text(i);
  combine_scraps(j, k, c, d);
}

// Moves count from the position at which the production was found; the
// scraps below the floor belong to an enclosing sequence.
void Reducer::move_parse_pos(int d) {
  parse_pos = std::max(parse_pos + d, store_.scrap_floor);
}

// What no production could reduce stands side by side, formulas in "$".
int Reducer::join_remaining() {
  const int floor = store_.scrap_floor;
  if (window_end == floor && store_.scrap_cat(floor) != cat_formula)
    return store_.scrap_text(floor);
  for (int i = floor; i <= window_end; ++i) {
    if (i > floor) store_.append_token(' ');
    const bool formula = store_.scrap_cat(i) == cat_formula;
    if (formula) store_.append_token('$');
    store_.append_scrap_text(i);
    if (formula) store_.append_token('$');
    if (!store_.tokens_fit(join_tokens)) reporter_.report_overflow("token");
  }
  store_.seal_text();
  return store_.text_top - 1;
}

}  // namespace lit::formatter
