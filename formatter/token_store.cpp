/*
 * Closes texts and makes scraps from them. A text has no stored length: it ends where the next
 * begins, so sealing records only the next start.
 */
#include "formatter/token_store.h"

namespace lit {

void TokenStore::reset() {
  token_top = 1;
  text_top = 1;
  text_begin_[0] = 1;
  text_begin_[1] = 1;
  scrap_floor = 1;
  scrap_top = 0;
}

void TokenStore::seal_text() {
  // text_begin_ has max_texts + 2 entries, so the new text_top may reach max_texts + 1.
  if (text_top >= max_texts + 1) reporter_.report_overflow("text");
  ++text_top;
  text_begin_[static_cast<size_t>(text_top)] = static_cast<uint16_t>(token_top);
}

void TokenStore::make_scrap(ScrapCategory c) {
  if (scrap_top >= max_scraps + scrap_slack - 5) reporter_.report_overflow("scrap");
  ++scrap_top;
  set_scrap(scrap_top, c, text_top);
  seal_text();
}

void TokenStore::make_empty_scrap(ScrapCategory c) {
  if (scrap_top >= max_scraps + scrap_slack - 5) reporter_.report_overflow("scrap");
  ++scrap_top;
  set_scrap(scrap_top, c, 0);
}

}  // namespace lit
