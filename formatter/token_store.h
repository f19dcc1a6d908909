#pragma once
// The formatter's translations: tokens grouped into texts, and the
// scraps (a category and a text each) that the grammar reduces. The token
// values, their bases and the scrap categories are spelled here and nowhere
// else.
#include <cstdint>
#include <vector>

#include "common/name_table.h"
#include "common/reporting.h"
#include "platform/zeroed_allocator.h"

namespace lit::formatter {

constexpr int max_tokens = 32000;
constexpr int max_texts = 3000;
constexpr int max_scraps = 3000;

// How much more the stores of one code part (tokens, texts, scraps and the
// output levels) hold with --capacity=K. A code part is the largest thing
// they bound, and one statement takes several scraps and texts, so with
// K > 1 they grow by 8K where the other stores grow by K: a block of 10,000
// statements fits with K = 8. With K = 1 they keep their usual sizes.
constexpr int code_part_factor(int k) {
  return k > 1 ? 8 * k : 1;
}

// 32 bits wide, so that a run with larger capacities (--capacity) can name
// more entries and texts; with the usual ones every value fits 16 bits.
using TokenValue = uint32_t;

// Tokens below 256 are characters, except 131 to 143, the output controls.
constexpr int ctl_infix_op = 131;       // opens "\mathbin{"
constexpr int ctl_relation = 132;       // opens "\mathrel{"
constexpr int ctl_operator = 133;       // opens "\mathop{"
constexpr int ctl_cancel_all = 134;     // drops breaks and blanks after it
constexpr int ctl_cancel_breaks = 135;  // drops breaks after it
constexpr int ctl_tab_in = 136;
constexpr int ctl_tab_out = 137;
constexpr int ctl_soft_break = 138;  // always followed by a digit token
constexpr int ctl_step_back = 139;
constexpr int ctl_stmt_break = 140;
constexpr int ctl_line_break = 141;
constexpr int ctl_wide_break = 142;
constexpr int ctl_list_end = 143;

// Kinds of token above the characters: token div the kind base (10240
// with the usual capacities, K times that with --capacity=K) gives the kind,
// token mod the base its name entry or text. TokenStore spells the values.
enum class TokenKind {
  character = 0,
  identifier = 1,
  reserved_word = 2,
  section_name = 3,
  text = 4,
  inner_text = 5
};
constexpr int token_kind_base = 10240;

// A byte of 128 or more in a string, a comment or a Qel string (kept by the
// eight-bit option) is stored as 256 plus the byte, so that it is never
// taken for an output control or an item code; it is written as the byte.
constexpr TokenValue eight_bit_token_base = 256;
constexpr TokenValue character_token(uint8_t c) {
  return c < 128 ? c : static_cast<TokenValue>(eight_bit_token_base + c);
}
constexpr bool is_eight_bit_token(TokenValue v) {
  return v >= eight_bit_token_base && v < eight_bit_token_base + 256;
}

// Scrap categories.
using ScrapCategory = uint8_t;
constexpr ScrapCategory cat_none = 0;  // filler beyond the sequence
constexpr ScrapCategory cat_plain = 1;
constexpr ScrapCategory cat_formula = 2;
constexpr ScrapCategory cat_lead_in = 3;
constexpr ScrapCategory cat_open_group = 4;
constexpr ScrapCategory cat_block_open = 5;
constexpr ScrapCategory cat_closer = 6;
constexpr ScrapCategory cat_clause_head = 7;
constexpr ScrapCategory cat_clause_tail = 8;
constexpr ScrapCategory cat_semicolon = 9;
constexpr ScrapCategory cat_ender = 10;
constexpr ScrapCategory cat_statement = 11;
constexpr ScrapCategory cat_if_start = 12;
constexpr ScrapCategory cat_clause_body = 13;
constexpr ScrapCategory cat_colon = 14;
constexpr ScrapCategory cat_exponent = 15;
constexpr ScrapCategory cat_heading = 16;
constexpr ScrapCategory cat_case_group = 17;
constexpr ScrapCategory cat_record_open = 18;
constexpr ScrapCategory cat_var_open = 19;
constexpr ScrapCategory cat_else = 20;
constexpr ScrapCategory cat_case_word = 21;
constexpr ScrapCategory cat_section_ref = 22;

class TokenStore {
 public:
  // The reduction window looks three scraps past the last one.
  static constexpr int scrap_slack = 8;

  // k multiplies the tokens, texts and scraps, and the kind base.
  explicit TokenStore(Reporter& reporter, int k = 1);

  int token_capacity() const { return max_tokens_; }
  int text_capacity() const { return max_texts_; }
  int scrap_capacity() const { return max_scraps_; }

  // The token values.
  TokenValue identifier_token(NameRef p) const { return kind_value(TokenKind::identifier, p); }
  TokenValue reserved_word_token(NameRef p) const {
    return kind_value(TokenKind::reserved_word, p);
  }
  TokenValue section_name_token(NameRef p) const { return kind_value(TokenKind::section_name, p); }
  // The whole of text t, in the current mode or in inner mode.
  TokenValue text_token(int t) const { return kind_value(TokenKind::text, t); }
  TokenValue inner_text_token(int t) const { return kind_value(TokenKind::inner_text, t); }
  TokenKind token_kind(TokenValue v) const { return static_cast<TokenKind>(v / kind_base_); }
  int token_operand(TokenValue v) const { return static_cast<int>(v % kind_base_); }

  // The starting state: no tokens, texts 0 and 1 both begin at 1, no scraps.
  void reset();
  // Empties the stores after a code part has been written.
  void empty() {
    token_top = 1;
    text_top = 1;
    text_begin_[1] = 1;
    scrap_top = 0;
  }

  // Room tests, before the work that needs the room.
  bool tokens_fit(int n) const { return token_top + n <= max_tokens_; }
  bool texts_fit(int n) const { return text_top + n <= max_texts_; }
  // Room for n more scraps before the store's own test fails.
  bool scraps_fit(int n) const { return scrap_top + n <= max_scraps_ + scrap_slack - 5; }

  // Callers test the room first; a store that would still overflow stops
  // the run as a full token store rather than write past it.
  void append_token(TokenValue v) {
    if (token_top > max_tokens_) reporter_.report_overflow("token");
    token_store_[static_cast<size_t>(token_top++)] = v;
  }
  // The same without the test, for a caller that has tested the room for
  // every token it appends (tokens_fit).
  void append_token_in_room(TokenValue v) { token_store_[static_cast<size_t>(token_top++)] = v; }
  void drop_last_token() {
    if (token_top > 1) --token_top;
  }
  void append_scrap_text(int i) { append_token(text_token(scrap_text(i))); }
  // The tokens appended since the previous seal become text text_top.
  void seal_text() {
    if (text_top >= max_texts_ + 1) reporter_.report_overflow("text");
    ++text_top;
    text_begin_[static_cast<size_t>(text_top)] = static_cast<uint32_t>(token_top);
  }

  // A new scrap of category c whose text is what was appended after the
  // last seal.
  void make_scrap(ScrapCategory c) {
    if (scrap_top >= max_scraps_ + scrap_slack - 5) reporter_.report_overflow("scrap");
    ++scrap_top;
    set_scrap(scrap_top, c, text_top);
    seal_text();
  }
  // The same without the tests, for a caller that has tested the room for
  // the scraps and texts it makes (scraps_fit, texts_fit).
  void make_scrap_in_room(ScrapCategory c) {
    ++scrap_top;
    set_scrap(scrap_top, c, text_top);
    ++text_top;
    text_begin_[static_cast<size_t>(text_top)] = static_cast<uint32_t>(token_top);
  }
  void make_empty_scrap_in_room(ScrapCategory c) {
    ++scrap_top;
    set_scrap(scrap_top, c, 0);
  }
  // A scrap of category c with the empty text 0.
  void make_empty_scrap(ScrapCategory c) {
    if (scrap_top >= max_scraps_ + scrap_slack - 5) reporter_.report_overflow("scrap");
    ++scrap_top;
    set_scrap(scrap_top, c, 0);
  }

  TokenValue token(int pos) const { return token_store_[static_cast<size_t>(pos)]; }
  // The tokens and the text beginnings as arrays, for the output's walk
  // over the texts, with the kind base that splits a token into its kind
  // and operand.
  const TokenValue* token_data() const { return token_store_.data(); }
  const uint32_t* text_begin_data() const { return text_begin_.data(); }
  TokenValue kind_base() const { return kind_base_; }
  int text_begin(int t) const { return static_cast<int>(text_begin_[static_cast<size_t>(t)]); }
  // One past the last token of text t.
  int text_end(int t) const { return static_cast<int>(text_begin_[static_cast<size_t>(t) + 1]); }

  ScrapCategory scrap_cat(int i) const { return scrap_cat_[static_cast<size_t>(i)]; }
  int scrap_text(int i) const { return static_cast<int>(scrap_text_[static_cast<size_t>(i)]); }
  void set_scrap(int i, ScrapCategory c, int text) {
    scrap_cat_[static_cast<size_t>(i)] = c;
    scrap_text_[static_cast<size_t>(i)] = static_cast<uint32_t>(text);
  }
  void set_scrap_cat(int i, ScrapCategory c) { scrap_cat_[static_cast<size_t>(i)] = c; }
  void set_scrap_text(int i, int text) {
    scrap_text_[static_cast<size_t>(i)] = static_cast<uint32_t>(text);
  }
  // The scrap arrays themselves, for the reducer's inner loop: entries 0 to
  // scrap_capacity() + scrap_slack - 1.
  ScrapCategory* scrap_cats() { return scrap_cat_.data(); }
  // The token array, for a loop that appends in room it has tested: the
  // next token goes to tokens()[token_top].
  TokenValue* tokens() { return token_store_.data(); }
  // The beginnings of the texts, for the same loop: sealing text t (which
  // makes text t + 1 the one being built) sets text_begins()[t + 1].
  uint32_t* text_begins() { return text_begin_.data(); }
  uint32_t* scrap_texts() { return scrap_text_.data(); }

  // Going back to an earlier state, after Pascal text inside Qel text has
  // been written and its tokens are forgotten.
  void restore(int saved_token_top, int saved_text_top) {
    token_top = saved_token_top;
    text_top = saved_text_top;
  }

  // The scraps of a Pascal fragment inside a comment are built above those
  // of the text around it: the fragment's sequence begins after the last
  // scrap. Returns the floor to give back when the fragment is done.
  int open_fragment() {
    int saved = scrap_floor;
    scrap_floor = scrap_top + 1;
    return saved;
  }
  // The fragment's scraps are dropped and the sequence around it goes on.
  void close_fragment(int saved_floor) {
    scrap_top = scrap_floor - 1;
    scrap_floor = saved_floor;
  }

  int token_top = 1;    // next free token position
  int text_top = 1;     // the text being built
  int scrap_top = 0;    // last scrap appended
  int scrap_floor = 1;  // first scrap of the sequence being built

 private:
  TokenValue kind_value(TokenKind kind, uint32_t operand) const {
    return static_cast<TokenValue>(kind) * kind_base_ + operand;
  }

  Reporter& reporter_;
  int max_tokens_;
  int max_texts_;
  int max_scraps_;
  TokenValue kind_base_;
  std::vector<TokenValue, ZeroedAllocator<TokenValue>> token_store_;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> text_begin_;
  std::vector<ScrapCategory, ZeroedAllocator<ScrapCategory>> scrap_cat_;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> scrap_text_;
};

}  // namespace lit::formatter
