#pragma once
// The grammar engine: reduces a sequence of scraps by the productions until
// none applies, then joins what is left into one text.
#include <array>
#include <cstdint>
#include <functional>

#include "common/reporting.h"
#include "formatter/production_index.h"
#include "formatter/productions.h"
#include "formatter/token_store.h"

namespace lit::formatter {

class Reducer {
 public:
  Reducer(TokenStore& store, Reporter& reporter);
  Reducer(const Reducer&) = delete;
  Reducer& operator=(const Reducer&) = delete;

  // Reduces the scraps scrap_floor to scrap_top; returns the text of the
  // result. scrap_top and scrap_floor are left as they are.
  int reduce_scraps();

  // Called with the number of every production that fires, in order.
  void set_trace(std::function<void(int)> trace);

 private:
  // How a row's translation is made, found once for every row.
  enum class Making : uint8_t {
    category_only,  // the one replaced scrap keeps its text
    plain_join,     // the replaced scraps' texts, in order
    tokens,         // the translation's items one by one
  };

  // The reduction itself; with indexed, every scrap's category is below
  // ProductionIndex::indexed and the index picks the rows, else they are
  // tried one by one.
  template <bool indexed>
  [[gnu::flatten]] int reduce();
  void check_room();
  // What no production could reduce, scrap_floor to window_end, stands
  // side by side.
  int join_remaining(int window_end);

  TokenStore& store_;
  Reporter& reporter_;
  std::function<void(int)> trace_;
  ProductionIndex index_;
  std::array<Making, production_count + 1> making_{};  // by row number
};

}  // namespace lit::formatter
