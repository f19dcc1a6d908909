#pragma once
// The grammar engine: reduces a sequence of scraps by the productions until
// none applies, then joins what is left into one text.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "common/reporting.h"
#include "formatter/productions.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class Reducer {
 public:
  Reducer(TokenStore& store, Reporter& reporter);
  // The candidates' spans point into the reducer's own vector.
  Reducer(const Reducer&) = delete;
  Reducer& operator=(const Reducer&) = delete;

  // Reduces the scraps scrap_floor to scrap_top; returns the text of the
  // result. scrap_top and scrap_floor are left as they are.
  int reduce_scraps();

  // Called with the number of every production that fires, in order.
  void set_trace(std::function<void(int)> trace);

 private:
  // A row as the reducer tries it: each of its three tests as the set of
  // categories below 64 that it accepts, bit c for category c.
  struct Candidate {
    const Production* row;
    std::array<uint64_t, 3> accepts;
  };

  void fill_window();
  void check_room();
  bool matches(const Candidate& k) const;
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
  // All rows in the table's order, and for every category its rows as
  // productions_for gives them, taken once: the reducer asks at every step.
  std::vector<Candidate> candidates_;
  std::array<std::span<const Candidate>, 256> candidates_for_{};

  int parse_pos = 0;    // the scrap where productions are tried
  int window_end = 0;   // last scrap of the partly reduced sequence
  int next_unread = 0;  // first scrap not yet moved into the window
};

}  // namespace lit::formatter
