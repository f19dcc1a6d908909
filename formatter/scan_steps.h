#pragma once
// The steps of the Pascal scanner's rules that work on the token store
// alone, run one by one or, for a rule that has one, by its quick form at
// once: both leave the store as the other does.
#include <cstring>

#include "common/name_table.h"
#include "formatter/scanner_rules.h"
#include "formatter/token_codes.h"
#include "formatter/token_store.h"

namespace lit::formatter {

// An empty ender, unless the scrap before is an ender or a semicolon.
inline void append_ender_if_needed(TokenStore& store) {
  if (store.scrap_top < store.scrap_floor ||
      (store.scrap_cat(store.scrap_top) != cat_ender &&
       store.scrap_cat(store.scrap_top) != cat_semicolon))
    store.make_empty_scrap(cat_ender);
}

// Runs one step for the token code just scanned, p being the name when the
// token is an identifier; false, with nothing done, for a step that needs
// more than the store (and for the end step).
bool run_store_step(const ScanStep& step, TokenStore& store, TokenCode code, NameRef p);

// Whether a rule's quick form may run now: its tokens, scraps and texts
// fit without any of the store's own tests failing.
inline bool quick_form_fits(const QuickScanRule& q, const TokenStore& store) {
  return q.usable && store.tokens_fit(q.token_count - 1) &&
         store.scraps_fit(q.scrap_count + (q.ender_first ? 1 : 0)) && store.texts_fit(q.text_count);
}

// Runs a usable quick form that fits.
inline void run_quick_form(const QuickScanRule& q, TokenStore& store, TokenCode code, NameRef p) {
  if (q.one_scrap_at_end) {
    const int base = store.token_top;
    TokenValue* out = store.tokens() + base;
    // Where the store has room for all of them, the tokens past the rule's
    // own are copied too and left beyond the top.
    if (store.tokens_fit(QuickScanRule::max_tokens - 1))
      std::memcpy(out, q.tokens.data(), sizeof q.tokens);
    else
      for (int i = 0; i < q.token_count; ++i) out[i] = q.tokens[static_cast<size_t>(i)];
    if (q.stand_in == ScanOp::own_code)
      out[q.stand_in_at] = code;
    else if (q.stand_in == ScanOp::identifier)
      out[q.stand_in_at] = store.identifier_token(p);
    else if (q.stand_in == ScanOp::word)
      out[q.stand_in_at] = store.reserved_word_token(p);
    store.token_top = base + q.token_count;
    store.make_scrap_in_room(q.scraps[0].category);
    return;
  }
  if (q.ender_first &&
      (store.scrap_top < store.scrap_floor || (store.scrap_cat(store.scrap_top) != cat_ender &&
                                               store.scrap_cat(store.scrap_top) != cat_semicolon)))
    store.make_empty_scrap_in_room(cat_ender);
  const int base = store.token_top;
  TokenValue* out = store.tokens() + base;
  for (int i = 0; i < q.token_count; ++i) out[i] = q.tokens[static_cast<size_t>(i)];
  switch (q.stand_in) {
    case ScanOp::own_code:
      out[q.stand_in_at] = code;
      break;
    case ScanOp::word:
      out[q.stand_in_at] = store.reserved_word_token(p);
      break;
    case ScanOp::identifier:
      out[q.stand_in_at] = store.identifier_token(p);
      break;
    default:
      break;
  }
  for (int s = 0; s < q.scrap_count; ++s) {
    const QuickScanRule::Scrap& scrap = q.scraps[static_cast<size_t>(s)];
    if (scrap.empty) {
      store.make_empty_scrap_in_room(scrap.category);
    } else {
      store.token_top = base + scrap.tokens_before;
      store.make_scrap_in_room(scrap.category);
    }
  }
  store.token_top = base + q.token_count;
}

}  // namespace lit::formatter
