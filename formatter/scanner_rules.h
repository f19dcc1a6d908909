#pragma once
// Which scraps each token of Pascal text becomes, as data: the Pascal
// scanner reads these rules as the reducer reads the productions. A rule is
// a short list of steps: tokens and Qel macros to append, and where the
// appended tokens become a scrap of a category.
#include <array>
#include <cstdint>

#include "formatter/token_codes.h"
#include "formatter/token_store.h"
#include "formatter/word_categories.h"

namespace lit::formatter {

enum class ScanOp : uint8_t {
  end,              // the rule is done
  token,            // append the token in value
  own_code,         // append the token code itself
  text,             // append the characters of text, a Qel macro
  word,             // append the reserved word's token
  identifier,       // append the name's identifier token
  scrap,            // the tokens appended since the last scrap become one of category value
  empty_scrap,      // an empty scrap of category value
  ender,            // an empty ender, unless the scrap before is an ender or a semicolon
  attach_comment,   // the tokens since the last scrap are a comment on the clause before
  string_constant,  // the scanned string, its special characters escaped, inside text{...}
  qel_string,       // the scanned Qel text, as it stands, inside text
  digits,           // the digits of a constant after text, hexadecimal when value is 1
};

struct ScanStep {
  ScanOp op = ScanOp::end;
  uint16_t value = 0;
  const char* text = nullptr;
};

// The room the Pascal scanner finds before every token: this many more
// scraps, tokens and texts fit.
struct ScanRoom {
  static constexpr int scraps = 4;
  static constexpr int tokens = 6;
  static constexpr int texts = 4;
};

// A rule whose steps only append tokens and make scraps, in the form the
// scanner runs at once: its tokens in order, one of which may stand for the
// token code, the reserved word or the name, and the places among them
// where scraps are made; an ender step may come first.
struct QuickScanRule {
  static constexpr int max_tokens = 12;
  static constexpr int max_scraps = 3;
  struct Scrap {
    uint8_t tokens_before = 0;  // the rule's tokens appended before the scrap
    bool empty = false;
    ScrapCategory category = cat_none;
  };

  bool usable = false;
  bool ender_first = false;
  bool one_scrap_at_end = false;  // no ender; one scrap, of all the tokens
  // Fits wherever the scanner's room is found: the store takes one token
  // more than the room before its own test fails, and
  // TokenStore::scrap_slack - 5 scraps more.
  bool fits_scan_room = false;
  ScanOp stand_in = ScanOp::end;  // own_code, word, identifier, or end for none
  uint8_t stand_in_at = 0;
  uint8_t token_count = 0;
  uint8_t scrap_count = 0;  // of the scraps list, the ender not counted
  uint8_t text_count = 0;   // the texts sealed: the scraps that are not empty
  std::array<TokenValue, max_tokens> tokens{};
  std::array<Scrap, max_scraps> scraps{};
};

// The quick form of a rule's steps; not usable when a step needs more than
// the token store, or the steps do not fit the form.
constexpr QuickScanRule quick_form(const ScanStep* steps, int count) {
  QuickScanRule q;
  int i = 0;
  if (i < count && steps[i].op == ScanOp::ender) {
    q.ender_first = true;
    ++i;
  }
  for (; i < count; ++i) {
    const ScanStep& step = steps[i];
    switch (step.op) {
      case ScanOp::end:
        i = count;
        break;
      case ScanOp::token:
        if (q.token_count == QuickScanRule::max_tokens || step.value > 255) return q;
        q.tokens[q.token_count++] = step.value;
        break;
      case ScanOp::text:
        for (const char* c = step.text; *c; ++c) {
          if (q.token_count == QuickScanRule::max_tokens) return q;
          q.tokens[q.token_count++] = static_cast<uint8_t>(*c);
        }
        break;
      case ScanOp::own_code:
      case ScanOp::word:
      case ScanOp::identifier:
        if (q.stand_in != ScanOp::end || q.token_count == QuickScanRule::max_tokens) return q;
        q.stand_in = step.op;
        q.stand_in_at = q.token_count;
        q.tokens[q.token_count++] = 0;
        break;
      case ScanOp::scrap:
      case ScanOp::empty_scrap:
        if (q.scrap_count == QuickScanRule::max_scraps || step.value > 255) return q;
        q.scraps[q.scrap_count++] = {q.token_count, step.op == ScanOp::empty_scrap,
                                     static_cast<ScrapCategory>(step.value)};
        if (step.op == ScanOp::scrap) ++q.text_count;
        break;
      default:
        return q;
    }
  }
  q.usable = true;
  q.fits_scan_room = q.token_count <= ScanRoom::tokens + 1 &&
                     q.scrap_count + (q.ender_first ? 1 : 0) <=
                         ScanRoom::scraps + TokenStore::scrap_slack - 5 &&
                     q.text_count <= ScanRoom::texts;
  q.one_scrap_at_end = !q.ender_first && q.scrap_count == 1 && !q.scraps[0].empty &&
                       q.scraps[0].tokens_before == q.token_count;
  return q;
}

struct ScanRule {
  static constexpr int max_steps = 10;
  std::array<ScanStep, max_steps> steps{};
  QuickScanRule quick = quick_form(steps.data(), max_steps);
};

// The rule for a token code (the identifier code has its rules by word
// category); a code without a rule of its own is a formula of itself.
const ScanRule& token_rule(TokenCode code);

// The rule for an identifier by its word category. Categories from
// wc_symbol up stand for a token code and take that code's rule instead.
const ScanRule& word_rule(WordCategory category);

}  // namespace lit::formatter
