#pragma once
// The grammar engine: reduces a sequence of scraps by the productions until
// none applies, then joins what is left into one text.
#include <array>
#include <functional>
#include <span>

#include "common/reporting.h"
#include "formatter/productions.h"
#include "formatter/token_store.h"

namespace lit {

class Reducer {
 public:
  Reducer(TokenStore& store, Reporter& reporter);

  // Reduces the scraps scrap_floor to scrap_top; returns the text of the
  // result. scrap_top and scrap_floor are left as they are.
  int reduce_scraps();

  // Called with the number of every production that fires, in order.
  void set_trace(std::function<void(int)> trace);

 private:
  void fill_window();
  void check_room();
  bool matches(const Production& row) const;
  void apply(const Production& row);
  // Scrap j takes category c and the tokens appended since the last seal;
  // the k-1 scraps after it leave the window; the parse position moves by d.
  void combine_scraps(int j, int k, ScrapCategory c, int d);
  // Scraps j to j+k-1 become one scrap of category c with their texts in
  // order; with k = 1 the scrap keeps its text.
  void join_scraps(int j, int k, ScrapCategory c, int d);
  void move_parse_pos(int d);
  int join_remaining();

  TokenStore& store_;
  Reporter& reporter_;
  std::function<void(int)> trace_;
  // productions_for of every category, taken once: it gives the same rows
  // at every call, and the reducer asks for them at every step.
  std::array<std::span<const Production>, 256> rows_for_{};

  int parse_pos = 0;    // the scrap where productions are tried
  int window_end = 0;   // last scrap of the partly reduced sequence
  int next_unread = 0;  // first scrap not yet moved into the window
};

}  // namespace lit
