#pragma once
// The pretty-printer's grammar: the productions that reduce scraps, as one
// table of data. Each row looks at the scrap at the parse position (S1, of
// category C1) and the three after it (S2 to S4), and when their categories
// match it replaces some of them by one scrap of a new category whose text is
// composed from theirs.
#include <array>
#include <cstdint>
#include <span>

#include "formatter/token_store.h"

namespace lit::formatter {

constexpr int production_count = 54;

// A test on the category of one of the scraps S2 to S4. "anything" also
// matches category 0, the filler beyond the end of the sequence, and so does
// "not X".
struct CategoryTest {
  enum class Kind : uint8_t { anything, is, either, is_not };
  Kind kind = Kind::anything;
  ScrapCategory first = cat_none;
  ScrapCategory second = cat_none;

  constexpr bool matches(ScrapCategory c) const {
    switch (kind) {
      case Kind::anything:
        return true;
      case Kind::is:
        return c == first;
      case Kind::either:
        return c == first || c == second;
      case Kind::is_not:
        return c != first;
    }
    return false;
  }
};

// The scraps a row looks at: S1 is the one at the parse position.
enum class ScrapSlot : uint8_t { S1 = 1, S2 = 2, S3 = 3, S4 = 4 };

// One item of a translation: the text of one of the scraps S1 to S4, or a
// single token (a character or an output control token).
struct TranslationItem {
  bool is_scrap = false;
  TokenValue value = 0;  // the slot number 1 to 4, or the token

  constexpr int slot() const { return value; }
};

// A translation with no items keeps the text of the one replaced scrap: only
// its category changes.
struct Translation {
  static constexpr int max_items = 9;
  std::array<TranslationItem, max_items> items{};
  int size = 0;

  constexpr bool unchanged() const { return size == 0; }
  constexpr std::span<const TranslationItem> view() const {
    return std::span<const TranslationItem>(items.data(), static_cast<size_t>(size));
  }
};

// The scraps that become the new scrap: count scraps from first on.
struct Replaced {
  ScrapSlot first = ScrapSlot::S1;
  int count = 1;
};

struct Production {
  int number;                           // 1 to 54
  ScrapCategory c1;                     // category of S1
  std::array<CategoryTest, 3> pattern;  // tests on C2, C3, C4
  Replaced replaced;
  ScrapCategory new_cat;
  Translation translation;
  // Added to the parse position at which the row was found, also when the
  // replacement starts at S2.
  int move;
};

// All rows, in their order of trial.
std::span<const Production> production_table();
// The rows whose C1 is c, in their order of trial (none for categories no
// production starts at).
std::span<const Production> productions_for(ScrapCategory c);

}  // namespace lit::formatter
