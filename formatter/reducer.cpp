#include "formatter/reducer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace lit::formatter {

namespace {

// Room for any one production: its translation and the text it makes.
constexpr int step_tokens = 8;
constexpr int step_texts = 4;
// Room kept while the irreducible scraps are joined.
constexpr int join_tokens = 6;

// With room for step_tokens tokens tested, the store takes one more before
// its own test would fail: a translation appends its items untested.
static_assert(Translation::max_items <= step_tokens + 1);

// A translation that is just the texts of two or more replaced scraps, in
// order.
bool is_plain_join(const Production& row) {
  std::span<const TranslationItem> items = row.translation.view();
  if (row.replaced.count < 2 || static_cast<int>(items.size()) != row.replaced.count) return false;
  int slot = static_cast<int>(row.replaced.first);
  for (const TranslationItem& it : items)
    if (!it.is_scrap || it.slot() != slot++) return false;
  return true;
}

}  // namespace

Reducer::Reducer(TokenStore& store, Reporter& reporter) : store_(store), reporter_(reporter) {
  for (const Production& row : production_table()) {
    making_[static_cast<size_t>(row.number)] = row.translation.unchanged() ? Making::category_only
                                               : is_plain_join(row)        ? Making::plain_join
                                                                           : Making::tokens;
  }
}

void Reducer::set_trace(std::function<void(int)> trace) {
  trace_ = std::move(trace);
}

// The window is the front of the sequence's own scraps: scrap_floor to
// window_end holds the partly reduced scraps, and the input not yet read
// lies from next_unread to scrap_top. The room is tested before every step;
// a step that finds no row changes no store, so the test is repeated only
// after a row has fired.
int Reducer::reduce_scraps() {
  const ScrapCategory* cat = store_.scrap_cats();
  unsigned all = 0;
  for (int i = store_.scrap_floor; i <= store_.scrap_top; ++i) all |= cat[i];
  // The rows make categories below the bound only, and the filler is 0.
  return all < ProductionIndex::indexed ? reduce<true>() : reduce<false>();
}

template <bool indexed>
int Reducer::reduce() {
  const int floor = store_.scrap_floor;
  const int top = store_.scrap_top;
  ScrapCategory* const cat = store_.scrap_cats();
  uint32_t* const text = store_.scrap_texts();
  TokenValue* const tokens = store_.tokens();
  uint32_t* const text_begins = store_.text_begins();
  const TokenValue text_token_base = store_.text_token(0);
  const ProductionIndex::View index = index_.view();
  const bool tracing = static_cast<bool>(trace_);
  // The tops of the token and text stores are kept here and given back to
  // the store before anything else looks at it; while the room holds, the
  // store's own tests cannot fail.
  const int token_room_top = store_.token_capacity() - step_tokens;
  const int text_room_top = store_.text_capacity() - step_texts;
  int token_top = store_.token_top;
  int text_top = store_.text_top;
  // How many more rows can fire before the room must be tested again: each
  // takes at most Translation::max_items tokens and one text. While
  // tracing, every row is followed by the trace and the test.
  const auto rows_in_room = [&] {
    if (tracing) return 0;
    return std::min((token_room_top - token_top) / Translation::max_items,
                    text_room_top - text_top);
  };
  int parse_pos = floor;       // the scrap where productions are tried
  int window_end = floor - 1;  // last scrap of the partly reduced sequence
  int next_unread = floor;     // first scrap not yet moved into the window
  check_room();
  int rows_left = rows_in_room();
  for (;;) {
    // The four scraps from the parse position on are always defined: input
    // is moved up behind the window, and what lies past its end is
    // category 0.
    while (window_end < parse_pos + 3) {
      if (next_unread > top) {
        // The parse position is at most one past the window's end; the
        // places past it are free once the input is all read, and within
        // the store's slack.
        std::memset(cat + window_end + 1, cat_none, 4);
        break;
      }
      ++window_end;
      cat[window_end] = cat[next_unread];
      text[window_end] = text[next_unread];
      ++next_unread;
    }
    if (parse_pos > window_end) break;
    const Production* row = indexed ? index.find_indexed(cat + parse_pos)
                                    : ProductionIndex::find_row_by_row(cat + parse_pos);
    if (!row) {
      ++parse_pos;
      continue;
    }
    // Scrap j takes the new category and, unless only its category
    // changes, the tokens appended for it; the k-1 scraps after it leave
    // the window.
    const int j = parse_pos + static_cast<int>(row->replaced.first) - 1;
    const Making making = making_[static_cast<size_t>(row->number)];
    cat[j] = row->new_cat;
    if (making != Making::category_only) {
      const int k = row->replaced.count;
      if (making == Making::plain_join) {
        const uint32_t* t = text + j;
        switch (k) {
          case 4:
            tokens[token_top + 3] = text_token_base + t[3];
            [[fallthrough]];
          case 3:
            tokens[token_top + 2] = text_token_base + t[2];
            [[fallthrough]];
          default:
            tokens[token_top + 1] = text_token_base + t[1];
            tokens[token_top] = text_token_base + t[0];
        }
        token_top += k;
      } else {
        for (const TranslationItem& it : row->translation.view())
          tokens[token_top++] =
              it.is_scrap ? text_token_base + text[parse_pos + it.slot() - 1] : it.value;
      }
      text[j] = static_cast<uint32_t>(text_top);
      ++text_top;
      text_begins[text_top] = static_cast<uint32_t>(token_top);
      if (k > 1) {
        // The scraps after the replaced ones move down. Four places are
        // moved at once when those past the tail lie in the gap before the
        // unread input; what is read past the window's end lies within the
        // store's slack beyond its last scrap.
        if (window_end - (j + k) < 4 && j + 4 < next_unread) {
          std::memmove(cat + j + 1, cat + j + k, 4);
          std::memmove(text + j + 1, text + j + k, 4 * sizeof *text);
        } else {
          for (int i = j + k; i <= window_end; ++i) {
            cat[i - k + 1] = cat[i];
            text[i - k + 1] = text[i];
          }
        }
        window_end -= k - 1;
      }
    }
    // The move counts from the position at which the row was found; the
    // scraps below the floor belong to an enclosing sequence.
    parse_pos = std::max(parse_pos + row->move, floor);
    if (rows_left > 0) {
      --rows_left;
    } else {
      store_.token_top = token_top;
      store_.text_top = text_top;
      if (tracing) trace_(row->number);
      check_room();
      rows_left = rows_in_room();
    }
  }
  store_.token_top = token_top;
  store_.text_top = text_top;
  return join_remaining(window_end);
}

void Reducer::check_room() {
  if (!store_.tokens_fit(step_tokens) || !store_.texts_fit(step_texts))
    reporter_.report_overflow("token/text");
}

// Formulas stand in "$".
int Reducer::join_remaining(int window_end) {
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
