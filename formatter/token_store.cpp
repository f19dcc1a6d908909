/*
 * Sizes the arrays from the capacity factor and puts the store in its starting state, where the
 * first seal_text closes text 1.
 */
#include "formatter/token_store.h"

namespace lit::formatter {

TokenStore::TokenStore(Reporter& reporter, int k)
    : reporter_(reporter),
      max_tokens_(max_tokens * k),
      max_texts_(max_texts * k),
      max_scraps_(max_scraps * k),
      kind_base_(static_cast<TokenValue>(token_kind_base) * static_cast<TokenValue>(k)),
      token_store_(static_cast<size_t>(max_tokens_) + 1),
      text_begin_(static_cast<size_t>(max_texts_) + 2),
      scrap_cat_(static_cast<size_t>(max_scraps_) + scrap_slack),
      scrap_text_(scrap_cat_.size()) {
  reset();
}

void TokenStore::reset() {
  token_top = 1;
  text_top = 1;
  // Text 0 begins and ends at 1, so make_empty_scrap can point at it.
  text_begin_[0] = 1;
  text_begin_[1] = 1;
  scrap_floor = 1;
  scrap_top = 0;
}

}  // namespace lit::formatter
