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

struct ScanRule {
  static constexpr int max_steps = 10;
  std::array<ScanStep, max_steps> steps{};
};

// The rule for a token code (the identifier code has its rules by word
// category); a code without a rule of its own is a formula of itself.
const ScanRule& token_rule(TokenCode code);

// The rule for an identifier by its word category. Categories from
// wc_symbol up stand for a token code and take that code's rule instead.
const ScanRule& word_rule(WordCategory category);

}  // namespace lit::formatter
