/*
 * Turns Pascal text into scraps by finding a rule for the token code, or for the category of a
 * name, and running its steps on the token store. The lexer holds the current token; scan_pascal
 * handles it and then advances, so callers must leave the lexer on the first token to be read. A
 * comment is gathered as a text of its own, and Pascal between bars inside it is scanned, reduced
 * and spliced in. Running short of room in the store is reported as an overflow.
 */
#include "formatter/pascal_scanner.h"

#include <algorithm>

#include "formatter/qel_macros.h"
#include "formatter/scan_steps.h"
#include "formatter/scanner_rules.h"
#include "formatter/word_categories.h"

namespace lit::formatter {

void PascalScanner::check_room() {
  if (store_.scrap_top + ScanRoom::scraps > store_.scrap_capacity() ||
      !store_.tokens_fit(ScanRoom::tokens) || !store_.texts_fit(ScanRoom::texts))
    reporter_.report_overflow("scrap/token/text");
}

// How many more tokens whose rules fit the room (fits_scan_room) can come
// before the room can run short: each of them takes at most
// ScanRoom::tokens + 1 tokens, ScanRoom::scraps + TokenStore::scrap_slack - 5
// scraps and ScanRoom::texts texts.
int PascalScanner::quick_rules_in_room() const {
  constexpr int tokens = ScanRoom::tokens + 1;
  constexpr int scraps = ScanRoom::scraps + TokenStore::scrap_slack - 5;
  constexpr int texts = ScanRoom::texts;
  // One full ScanRoom is held back. With a result of 3, the token just checked and two more may
  // use up their shares, and the third unchecked one still finds a ScanRoom left.
  return std::min({(store_.scrap_capacity() - ScanRoom::scraps - store_.scrap_top) / scraps,
                   (store_.token_capacity() - ScanRoom::tokens - store_.token_top) / tokens,
                   (store_.text_capacity() - ScanRoom::texts - store_.text_top) / texts});
}

// The room is tested before every token; where it surely holds, after
// tokens whose rules fit it, the test is left out.
void PascalScanner::scan_pascal() {
  int quick_left = 0;
  while (lexer_.current_code() < tk_format_def) {
    if (quick_left > 0) {
      --quick_left;
    } else {
      check_room();
      quick_left = quick_rules_in_room();
    }
    // A rule outside the room bound may have used more than one share, so the count is void and
    // the next token is checked again.
    if (!append_scraps_for(lexer_.current_code())) quick_left = 0;
    lexer_.advance();
    // Tested only after advancing, so a bar that is current on entry opens the fragment instead of
    // ending it at once.
    if (lexer_.current_code() == '|' || lexer_.current_code() == '{') return;
  }
}

void PascalScanner::append_text(const char* s) {
  for (; *s; ++s) store_.append_token(static_cast<uint8_t>(*s));
}

bool PascalScanner::append_scraps_for(TokenCode code) {
  if (code == tk_ident) return append_identifier();
  return apply(token_rule(code), code, 0);
}

bool PascalScanner::append_identifier() {
  // The ordinary lookup also finds reserved words, so the category of the entry found, not the
  // token code, picks the rule.
  NameRef p = lexer_.lookup_scanned(wc_ordinary);
  return apply(word_rule(names_.name_category(p)), tk_ident, p);
}

// One rule, for the token code just scanned, in the room check_room has
// found; p is the name when the token is an identifier. A rule that only
// appends tokens and makes scraps runs at once when they fit.
inline bool PascalScanner::apply(const ScanRule& rule, TokenCode code, NameRef p) {
  if (rule.quick.fits_scan_room || quick_form_fits(rule.quick, store_))
    run_quick_form(rule.quick, store_, code, p);
  else
    apply_steps(rule, code, p);
  return rule.quick.fits_scan_room;
}

// The steps one by one.
void PascalScanner::apply_steps(const ScanRule& rule, TokenCode code, NameRef p) {
  for (const ScanStep& step : rule.steps) {
    // The store handles the steps it can by itself; those left over need the lexer, the line or
    // the copier.
    if (run_store_step(step, store_, code, p)) continue;
    switch (step.op) {
      case ScanOp::attach_comment:
        attach_comment();
        break;
      case ScanOp::string_constant:
        append_string(step.text);
        break;
      case ScanOp::qel_string:
        append_qel_string(step.text);
        break;
      case ScanOp::digits:
        append_digits(step.text, step.value == 1);
        break;
      default:
        return;
    }
  }
}

void PascalScanner::append_string(const char* macro) {
  append_text(macro);
  store_.append_token('{');
  for (int i = lexer_.lex_start; i < lexer_.lex_end; ++i) {
    if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
    uint8_t c = line_[i];
    switch (c) {
      case ' ':
      case '\\':
      case '#':
      case '%':
      case '$':
      case '^':
      case '\'':
      case '`':
      case '{':
      case '}':
      case '~':
      case '&':
      case '_':
        store_.append_token('\\');
        break;
      case '@':
        // A doubled @ yields one: c already holds the first and the second is skipped. The bound
        // keeps the look-ahead inside the string.
        if (i + 1 < lexer_.lex_end && line_[i + 1] == '@') {
          ++i;
        } else {
          reporter_.report_front_end_error("! Double @ should be used in strings");
        }
        break;
      default:
        break;
    }
    store_.append_token(character_token(c));
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

// No opening brace is added here, unlike in append_string, so the macro has to supply the one that
// the final brace closes. Characters get no backslash.
void PascalScanner::append_qel_string(const char* macro) {
  append_text(macro);
  for (int i = lexer_.lex_start; i < lexer_.lex_end; ++i) {
    if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
    store_.append_token(character_token(line_[i]));
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

void PascalScanner::append_digits(const char* macro, bool hex) {
  append_text(macro);
  while (lexer_.at_constant_digit(hex)) {
    if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
    // Digits are taken straight from the line; moving line_pos makes the lexer go on after the
    // constant.
    store_.append_token(line_[line_.line_pos++]);
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

void PascalScanner::attach_comment() {
  // Read before sealing, while text_top still names the comment's text.
  int t = store_.text_top;
  store_.seal_text();
  // A scrap_top below scrap_floor means this fragment has no scrap yet, and one of an enclosing
  // fragment must not be given the comment.
  if (store_.scrap_top < store_.scrap_floor ||
      (store_.scrap_cat(store_.scrap_top) != cat_clause_tail &&
       store_.scrap_cat(store_.scrap_top) != cat_semicolon &&
       store_.scrap_cat(store_.scrap_top) != cat_ender)) {
    store_.make_empty_scrap(cat_ender);
  } else {
    store_.append_scrap_text(store_.scrap_top);
  }
  store_.append_token(store_.text_token(t));
  // The scrap is pointed at the text being built, its old text followed by the comment, before
  // sealing moves text_top on.
  store_.set_scrap_text(store_.scrap_top, store_.text_top);
  store_.seal_text();
}

void PascalScanner::scan_pascal_part() {
  while (lexer_.current_code() < tk_format_def) {
    if (lexer_.current_code() != '{') {
      scan_pascal();
      continue;
    }
    take_comment();
  }
}

void PascalScanner::take_comment() {
  if (!store_.tokens_fit(7) || !store_.texts_fit(3) || store_.scrap_top >= store_.scrap_capacity())
    reporter_.report_overflow("token/text/scrap");
  append_text(qel::comment);
  int depth = copier_.store_comment(1);
  // The bar is what translate_fragment must start on. It also replaces the left brace when the
  // comment is over, so scan_pascal_part does not take the same comment twice.
  lexer_.take_code('|');
  while (depth > 0) {
    // The comment so far is closed as text t because the fragment writes texts of its own. For
    // {a|b|c} the new text then holds t (with a), the translation of b, and c.
    int t = store_.text_top;
    store_.seal_text();
    int q = translate_fragment();
    store_.append_token(store_.text_token(t));
    store_.append_token(store_.inner_text_token(q));
    if (lexer_.current_code() == '|')
      depth = copier_.store_comment(depth);
    else
      depth = 0;
  }
  store_.append_token(ctl_line_break);
  attach_comment();
}

int PascalScanner::translate_fragment_elsewhere() {
  TokenCode saved_code = lexer_.current_code();
  // Without this, a current code from tk_format_def up would make scan_pascal return with nothing
  // read.
  lexer_.take_code('|');
  int t = translate_fragment();
  lexer_.take_code(saved_code);
  return t;
}

int PascalScanner::translate_fragment() {
  int saved_floor = store_.open_fragment();
  scan_pascal();
  // The scan also stops at a left brace or at a code from tk_format_def up, and then the closing
  // bar is missing.
  if (lexer_.current_code() != '|')
    reporter_.report_front_end_error("! Missing \"|\" after Pascal text");
  if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
  store_.append_token(ctl_cancel_breaks);
  // Attaching this as if it were a comment also gives an empty fragment one scrap to reduce.
  attach_comment();
  int p = reducer_.reduce_scraps();
  store_.close_fragment(saved_floor);
  return p;
}

}  // namespace lit::formatter
