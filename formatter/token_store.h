#pragma once
// The formatter's translations: 16-bit tokens grouped into texts, and the
// scraps (a category and a text each) that the grammar reduces. The token
// values, their bases and the scrap categories are spelled here and nowhere
// else.
#include <array>
#include <cstdint>

#include "common/name_table.h"
#include "common/reporting.h"

namespace lit {

constexpr int max_tokens = 32000;
constexpr int max_texts = 3000;
constexpr int max_scraps = 3000;

using TokenValue = uint16_t;

// Tokens below 256 are characters, except 131 to 143, the output controls.
constexpr TokenValue ctl_infix_op = 131;       // opens "\mathbin{"
constexpr TokenValue ctl_relation = 132;       // opens "\mathrel{"
constexpr TokenValue ctl_operator = 133;       // opens "\mathop{"
constexpr TokenValue ctl_cancel_all = 134;     // drops breaks and blanks after it
constexpr TokenValue ctl_cancel_breaks = 135;  // drops breaks after it
constexpr TokenValue ctl_tab_in = 136;
constexpr TokenValue ctl_tab_out = 137;
constexpr TokenValue ctl_soft_break = 138;  // always followed by a digit token
constexpr TokenValue ctl_step_back = 139;
constexpr TokenValue ctl_stmt_break = 140;
constexpr TokenValue ctl_line_break = 141;
constexpr TokenValue ctl_wide_break = 142;
constexpr TokenValue ctl_list_end = 143;

// Kinds of token above the characters, by token div 10240.
enum class TokenKind {
  character = 0,
  identifier = 1,
  reserved_word = 2,
  section_name = 3,
  text = 4,
  inner_text = 5
};
constexpr int token_kind_base = 10240;

constexpr TokenValue identifier_token(NameRef p) {
  return static_cast<TokenValue>(10240 + p);
}
constexpr TokenValue reserved_word_token(NameRef p) {
  return static_cast<TokenValue>(20480 + p);
}
constexpr TokenValue section_name_token(NameRef p) {
  return static_cast<TokenValue>(30720 + p);
}
// The whole of text t, in the current mode or in inner mode.
constexpr TokenValue text_token(int t) {
  return static_cast<TokenValue>(40960 + t);
}
constexpr TokenValue inner_text_token(int t) {
  return static_cast<TokenValue>(51200 + t);
}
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
constexpr TokenKind token_kind(TokenValue v) {
  return static_cast<TokenKind>(v / token_kind_base);
}
constexpr int token_operand(TokenValue v) {
  return v % token_kind_base;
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

  explicit TokenStore(Reporter& reporter) : reporter_(reporter) { reset(); }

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
  bool tokens_fit(int n) const { return token_top + n <= max_tokens; }
  bool texts_fit(int n) const { return text_top + n <= max_texts; }

  // Callers test the room first; a store that would still overflow stops
  // the run as a full token store rather than write past it.
  void append_token(TokenValue v) {
    if (token_top > max_tokens) reporter_.report_overflow("token");
    token_store_[static_cast<size_t>(token_top++)] = v;
  }
  void drop_last_token() {
    if (token_top > 1) --token_top;
  }
  void append_scrap_text(int i) { append_token(text_token(scrap_text(i))); }
  // The tokens appended since the previous seal become text text_top.
  void seal_text();

  // A new scrap of category c whose text is what was appended after the
  // last seal.
  void make_scrap(ScrapCategory c);
  // A scrap of category c with the empty text 0.
  void make_empty_scrap(ScrapCategory c);

  TokenValue token(int pos) const { return token_store_[static_cast<size_t>(pos)]; }
  int text_begin(int t) const { return text_begin_[static_cast<size_t>(t)]; }
  // One past the last token of text t.
  int text_end(int t) const { return text_begin_[static_cast<size_t>(t) + 1]; }

  ScrapCategory scrap_cat(int i) const { return scrap_cat_[static_cast<size_t>(i)]; }
  int scrap_text(int i) const { return scrap_text_[static_cast<size_t>(i)]; }
  void set_scrap(int i, ScrapCategory c, int text) {
    scrap_cat_[static_cast<size_t>(i)] = c;
    scrap_text_[static_cast<size_t>(i)] = static_cast<uint16_t>(text);
  }
  void set_scrap_cat(int i, ScrapCategory c) { scrap_cat_[static_cast<size_t>(i)] = c; }
  void set_scrap_text(int i, int text) {
    scrap_text_[static_cast<size_t>(i)] = static_cast<uint16_t>(text);
  }

  // Going back to an earlier state, after Pascal text inside Qel text has
  // been written and its tokens are forgotten.
  void restore(int saved_token_top, int saved_text_top) {
    token_top = saved_token_top;
    text_top = saved_text_top;
  }

  int token_top = 1;    // next free token position
  int text_top = 1;     // the text being built
  int scrap_top = 0;    // last scrap appended
  int scrap_floor = 1;  // first scrap of the sequence being built

 private:
  Reporter& reporter_;
  std::array<TokenValue, max_tokens + 1> token_store_{};
  std::array<uint16_t, max_texts + 2> text_begin_{};
  std::array<ScrapCategory, max_scraps + scrap_slack> scrap_cat_{};
  std::array<uint16_t, max_scraps + scrap_slack> scrap_text_{};
};

}  // namespace lit
