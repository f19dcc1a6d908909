/*
 * Carries out a single scanner step as calls on the token store, so that a caller walking a rule's
 * list builds its tokens and scraps in order.
 */
#include "formatter/scan_steps.h"

namespace lit::formatter {

bool run_store_step(const ScanStep& step, TokenStore& store, TokenCode code, NameRef p) {
  switch (step.op) {
    case ScanOp::token:
      store.append_token(step.value);
      return true;
    case ScanOp::own_code:
      store.append_token(code);
      return true;
    case ScanOp::text:
      // The cast keeps a byte above 127 from turning negative where char is signed.
      for (const char* s = step.text; *s; ++s) store.append_token(static_cast<uint8_t>(*s));
      return true;
    case ScanOp::word:
      store.append_token(store.reserved_word_token(p));
      return true;
    case ScanOp::identifier:
      store.append_token(store.identifier_token(p));
      return true;
    case ScanOp::scrap:
      store.make_scrap(static_cast<ScrapCategory>(step.value));
      return true;
    case ScanOp::empty_scrap:
      store.make_empty_scrap(static_cast<ScrapCategory>(step.value));
      return true;
    case ScanOp::ender:
      append_ender_if_needed(store);
      return true;
    // Besides end, attach_comment, string_constant, qel_string and digits arrive here.
    default:
      return false;
  }
}

}  // namespace lit::formatter
