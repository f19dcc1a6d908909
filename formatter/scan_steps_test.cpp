#include "formatter/scan_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/reporting.h"
#include "formatter/scanner_rules.h"
#include "formatter/token_codes.h"
#include "formatter/word_categories.h"
#include "platform/console.h"

namespace lit::formatter {
namespace {

// Everything of a store that a rule can change.
struct StoreState {
  int token_top, text_top, scrap_top;
  std::vector<TokenValue> tokens;
  std::vector<int> text_begins;
  std::vector<std::pair<int, int>> scraps;

  bool operator==(const StoreState&) const = default;
};

StoreState state_of(const TokenStore& store) {
  StoreState s{store.token_top, store.text_top, store.scrap_top, {}, {}, {}};
  for (int i = 1; i < store.token_top; ++i) s.tokens.push_back(store.token(i));
  for (int t = 0; t <= store.text_top; ++t) s.text_begins.push_back(store.text_begin(t));
  for (int i = 1; i <= store.scrap_top; ++i)
    s.scraps.emplace_back(store.scrap_cat(i), store.scrap_text(i));
  return s;
}

// The scraps before the rule: none, an ender or semicolon (after which no
// ender is added), or another one.
enum class Before { nothing, ender, semicolon, plain };

struct Store {
  CapturedConsole console;
  Reporter reporter{console};
  std::unique_ptr<TokenStore> store = std::make_unique<TokenStore>(reporter);

  explicit Store(Before before) {
    store->append_token('x');
    switch (before) {
      case Before::nothing:
        break;
      case Before::ender:
        store->make_empty_scrap(cat_ender);
        break;
      case Before::semicolon:
        store->make_scrap(cat_semicolon);
        break;
      case Before::plain:
        store->make_scrap(cat_plain);
        break;
    }
  }
};

struct RuleTried {
  std::string name;
  const ScanRule* rule;
  TokenCode code;
};

std::vector<RuleTried> every_rule() {
  std::vector<RuleTried> rules;
  for (int c = 0; c < 256; ++c)
    if (c != tk_ident)
      rules.push_back({"code " + std::to_string(c), &token_rule(static_cast<TokenCode>(c)),
                       static_cast<TokenCode>(c)});
  for (WordCategory w = 0; w < wc_symbol + tk_in + 1; ++w)
    rules.push_back({"word category " + std::to_string(w), &word_rule(w), tk_ident});
  return rules;
}

// A rule's quick form leaves the store as its steps run one by one do, with
// every kind of scrap before it, for a name and for a reserved word.
TEST(QuickScanRule, LeavesTheStoreAsTheStepsDo) {
  int quick = 0;
  for (const RuleTried& r : every_rule()) {
    if (!r.rule->quick.usable) continue;
    ++quick;
    for (Before before : {Before::nothing, Before::ender, Before::semicolon, Before::plain}) {
      for (NameRef p : {NameRef{7}, NameRef{4000}}) {
        Store by_steps(before), at_once(before);
        for (const ScanStep& step : r.rule->steps) {
          if (step.op == ScanOp::end) break;
          ASSERT_TRUE(run_store_step(step, *by_steps.store, r.code, p)) << r.name;
        }
        ASSERT_TRUE(quick_form_fits(r.rule->quick, *at_once.store)) << r.name;
        run_quick_form(r.rule->quick, *at_once.store, r.code, p);
        EXPECT_TRUE(state_of(*by_steps.store) == state_of(*at_once.store))
            << r.name << ", scraps before " << static_cast<int>(before);
      }
    }
  }
  // Most rules have a quick form: the one of every code without a rule of
  // its own, and those of every word category.
  EXPECT_GT(quick, 200);
}

// A quick form said to fit the scanner's room fits a store that has just
// that room and no more.
TEST(QuickScanRule, FitsTheScannersRoomAsItSays) {
  CapturedConsole console;
  Reporter reporter(console);
  TokenStore store(reporter);
  while (store.token_top < max_tokens - ScanRoom::tokens) store.append_token('.');
  while (store.text_top < max_texts - ScanRoom::texts) store.seal_text();
  while (store.scrap_top < max_scraps - ScanRoom::scraps) store.make_empty_scrap(cat_plain);
  int fitting = 0;
  for (const RuleTried& r : every_rule()) {
    if (!r.rule->quick.fits_scan_room) continue;
    ++fitting;
    EXPECT_TRUE(quick_form_fits(r.rule->quick, store)) << r.name;
  }
  EXPECT_GT(fitting, 200);
  EXPECT_EQ(console.text(), "");
}

// A rule with a step that needs the scanner runs step by step.
TEST(QuickScanRule, RulesThatNeedTheScannerHaveNone) {
  for (TokenCode code : {tk_string, tk_verbatim, tk_qel_string, tk_octal_mark, tk_hex_mark,
                         tk_break_here, tk_break_gap, tk_keep_line})
    EXPECT_FALSE(token_rule(code).quick.usable) << int{code};
}

// The quick form runs only where none of the store's own tests would fail
// on the way; at the edge of the room the steps run and stop the run there.
TEST(QuickScanRule, FitsOnlyWithRoomForEverything) {
  CapturedConsole console;
  Reporter reporter(console);
  TokenStore store(reporter);
  const QuickScanRule& begin = word_rule(wc_begin).quick;  // 3 tokens, 2 scraps, 1 text
  ASSERT_TRUE(begin.usable);
  EXPECT_EQ(begin.token_count, 3);

  while (store.token_top < max_tokens - 2) store.append_token('.');
  EXPECT_TRUE(quick_form_fits(begin, store));  // the last goes to token max_tokens
  store.append_token('.');
  EXPECT_FALSE(quick_form_fits(begin, store));
  store.restore(1, 1);

  while (store.text_top < max_texts - 1) store.seal_text();
  EXPECT_TRUE(quick_form_fits(begin, store));
  store.seal_text();
  EXPECT_FALSE(quick_form_fits(begin, store));
  store.restore(1, 1);

  while (store.scrap_capacity() + TokenStore::scrap_slack - 5 - store.scrap_top > 2)
    store.make_empty_scrap(cat_plain);
  EXPECT_TRUE(quick_form_fits(begin, store));
  store.make_empty_scrap(cat_plain);
  EXPECT_FALSE(quick_form_fits(begin, store));
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace lit::formatter
