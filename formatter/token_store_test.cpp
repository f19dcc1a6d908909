#include "formatter/token_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/run_stop.h"

namespace lit::formatter {
namespace {

// How many times the operation succeeds before the store stops the run, and
// with what message; at most limit + 1 tries.
struct Filled {
  int count;
  std::string console;
};
Filled fill(int factor, int limit, const std::function<void(TokenStore&)>& step) {
  CapturedConsole console;
  Reporter reporter(console);
  TokenStore store(reporter, factor);
  int n = 0;
  try {
    for (; n <= limit; ++n) step(store);
  } catch (const RunStop&) {
  }
  return {n, console.text()};
}

// With --capacity=K the stores of a code part hold code_part_factor(K)
// times their usual amount, and stop exactly there.
TEST(TokenStoreCapacity, TextsTokensAndScrapsStopAtTheirLimits) {
  for (int k : {1, 2}) {
    int f = code_part_factor(k);
    SCOPED_TRACE(k);
    Filled texts = fill(f, 3000 * f, [](TokenStore& s) { s.seal_text(); });
    EXPECT_EQ(texts.count, 3000 * f);
    EXPECT_EQ(texts.console, "\n! Sorry, text capacity exceeded");
    Filled tokens = fill(f, 32000 * f, [](TokenStore& s) { s.append_token('x'); });
    EXPECT_EQ(tokens.count, 32000 * f);
    EXPECT_EQ(tokens.console, "\n! Sorry, token capacity exceeded");
    // The scraps keep a few places beyond the scanner's own test for the
    // reduction window.
    Filled scraps = fill(f, 3003 * f, [](TokenStore& s) { s.make_empty_scrap(cat_plain); });
    EXPECT_EQ(scraps.count, 3000 * f + 3);
    EXPECT_EQ(scraps.console, "\n! Sorry, scrap capacity exceeded");
  }
  EXPECT_EQ(code_part_factor(1), 1);
  EXPECT_EQ(code_part_factor(2), 16);
  EXPECT_EQ(code_part_factor(8), 64);
}

// The kind base grows with the stores, so a name or text beyond 10240 is
// still told apart from the next kind.
TEST(TokenStoreCapacity, TokenValuesKeepTheirKinds) {
  CapturedConsole console;
  Reporter reporter(console);
  TokenStore usual(reporter, 1);
  EXPECT_EQ(usual.identifier_token(7), 10247u);
  EXPECT_EQ(usual.reserved_word_token(7), 20487u);
  EXPECT_EQ(usual.section_name_token(7), 30727u);
  EXPECT_EQ(usual.text_token(7), 40967u);
  EXPECT_EQ(usual.inner_text_token(7), 51207u);
  TokenStore large(reporter, code_part_factor(8));
  for (int p : {0, 10239, 10240, 39871, 191999}) {
    EXPECT_EQ(large.token_kind(large.identifier_token(p)), TokenKind::identifier) << p;
    EXPECT_EQ(large.token_operand(large.identifier_token(p)), p);
    EXPECT_EQ(large.token_kind(large.section_name_token(p)), TokenKind::section_name) << p;
    EXPECT_EQ(large.token_kind(large.inner_text_token(p)), TokenKind::inner_text) << p;
    EXPECT_EQ(large.token_operand(large.inner_text_token(p)), p);
  }
  EXPECT_EQ(large.token_kind('x'), TokenKind::character);
}

}  // namespace
}  // namespace lit::formatter
