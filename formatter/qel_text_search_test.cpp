#include "formatter/qel_text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace lit::formatter {
namespace {

// The offset of the first at sign or bar, wherever it stands in or after a
// block of sixteen bytes, and with the limit inside a block.
TEST(QelTextSearch, FindsTheFirstAtSignOrBar) {
  struct Case {
    std::string text;
    size_t limit;
    size_t want;
  } cases[] = {
      {"@", 1, 0},
      {"ab|c@", 5, 2},
      {"abc@d|", 6, 3},
      {std::string(15, 'a') + "|@", 17, 15},
      {std::string(16, 'a') + "@", 17, 16},
      {std::string(31, 'a') + "|" + std::string(16, 'b') + "@", 49, 31},
      {std::string(40, 'a') + "@" + std::string(20, 'b'), 61, 40},
      {std::string(20, 'a') + "@" + std::string(20, '|'), 21, 20},  // the limit just past it
      {std::string(17, 'x'), 17, 17},                               // none: the limit
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.text.data());
    EXPECT_EQ(static_cast<size_t>(find_at_or_bar(p, p + c.limit) - p), c.want) << c.text;
  }
}

// Every width finds what the byte loop finds, with the hit before, in and
// after the first blocks and steps of 16, 32 and 64 bytes and the limit
// anywhere up to and past it, also where the limit cuts a block.
TEST(QelTextSearch, EveryWidthFindsWhatTheByteLoopFinds) {
  for (char mark : {'@', '|'}) {
    for (size_t hit = 0; hit <= 140; ++hit) {
      std::string text(150, 'a');
      text[hit] = mark;
      text[145] = mark == '@' ? '|' : '@';
      const auto* p = reinterpret_cast<const uint8_t*>(text.data());
      for (size_t limit = 0; limit <= text.size(); ++limit) {
        const uint8_t* want = find_at_or_bar_in_blocks(1, p, p + limit);
        for (int width : {16, 32}) {
          if (!has_blocks_of(width)) continue;
          EXPECT_EQ(find_at_or_bar_in_blocks(width, p, p + limit), want)
              << width << " " << hit << " " << limit;
        }
        EXPECT_EQ(find_at_or_bar(p, p + limit), want) << hit << " " << limit;
      }
    }
  }
}

}  // namespace
}  // namespace lit::formatter
