/*
 * Turns the lexer's tokens into scraps, which are sealed token texts with a category that the
 * reducer works on. state_.next_code carries control between the methods: on entry it holds the
 * code to handle next, and on return the one that stopped the scan. scan_pascal covers plain
 * Pascal, and scan_pascal_part alternates it with take_comment for braced comments. Inside a
 * comment, take_comment switches between the copier for the prose and translate_fragment for
 * Pascal between bars, which calls scan_pascal again on a scrap range of its own.
 */
#include "formatter/pascal_scanner.h"

#include "formatter/word_categories.h"

namespace lit {

// Tokens of unbounded length, such as strings and digit runs, test for room again inside their own
// loops.
void PascalScanner::check_room() {
  if (store_.scrap_top + 4 > max_scraps || !store_.tokens_fit(6) || !store_.texts_fit(4))
    reporter_.report_overflow("scrap/token/text");
}

// The stop test comes after the next token is read, so a bar already in next_code on entry is
// passed over and only a later one ends the scan.
void PascalScanner::scan_pascal() {
  while (state_.next_code < tk_format_def) {
    check_room();
    append_scraps_for(state_.next_code);
    state_.next_code = lexer_.next_token();
    if (state_.next_code == '|' || state_.next_code == '{') return;
  }
}

void PascalScanner::append_text(const char* s) {
  for (; *s; ++s) store_.append_token(static_cast<uint8_t>(*s));
}

// Called before else, end and until, so that the statement ahead of them is closed even without a
// semicolon. A top below the floor means the current range has no scraps yet; those under the
// floor belong to an enclosing translation and must not be looked at.
void PascalScanner::ender_if_needed() {
  if (store_.scrap_top < store_.scrap_floor ||
      (store_.scrap_cat(store_.scrap_top) != cat_ender &&
       store_.scrap_cat(store_.scrap_top) != cat_semicolon))
    store_.make_empty_scrap(cat_ender);
}

// Cases that break out of the switch share the formula scrap made at the end. Cases that return
// have already made their own scraps, or need none.
void PascalScanner::append_scraps_for(TokenCode code) {
  switch (code) {
    case tk_string:
      append_string("\\.");
      return;
    case tk_verbatim:
      append_string("\\=");
      return;
    case tk_qel_string:
      append_qel_string();
      return;
    case tk_ident:
      append_identifier();
      return;
    case '(':
    case '[':
      store_.append_token(code);
      store_.make_scrap(cat_open_group);
      return;
    case ')':
    case ']':
      store_.append_token(code);
      store_.make_scrap(cat_closer);
      return;
    case '*':
      append_text("\\ast");
      break;
    case ',':
      store_.append_token(',');
      // The digit token belongs with the break code before it, here as in tk_optional_break, so
      // nothing may come between the two.
      store_.append_token(ctl_soft_break);
      store_.append_token('9');
      break;
    case '.':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      store_.append_token(code);
      store_.make_scrap(cat_plain);
      return;
    case ';':
      store_.append_token(';');
      store_.make_scrap(cat_semicolon);
      return;
    case ':':
      store_.append_token(':');
      store_.make_scrap(cat_colon);
      return;
    case '#':
    case '$':
    case '%':
    case '^':
    case '_':
      store_.append_token('\\');
      store_.append_token(code);
      break;
    case tk_in:
      append_text("\\in");
      break;
    case tk_range:
      append_text("\\to");
      break;
    case tk_unequal:
      append_text("\\I");
      break;
    case tk_at_most:
      append_text("\\L");
      break;
    case tk_at_least:
      append_text("\\G");
      break;
    case tk_double_equals:
      append_text("\\S");
      break;
    case tk_and:
      append_text("\\W");
      break;
    case tk_or:
      append_text("\\V");
      break;
    case tk_not:
      append_text("\\R");
      break;
    case tk_assign:
      append_text("\\K");
      break;
    case tk_exp_letter:
      // The brace stays open in this scrap, unlike those of the octal and hex constants, which
      // append_digits closes.
      append_text("\\E{");
      store_.make_scrap(cat_exponent);
      return;
    case tk_comment_open:
      append_text("\\B");
      break;
    case tk_comment_close:
      append_text("\\T");
      break;
    case tk_octal_mark:
      append_digits("\\O{", false);
      return;
    case tk_hex_mark:
      append_digits("\\H{", true);
      return;
    case tk_checksum:
      append_text("\\)");
      store_.make_scrap(cat_plain);
      return;
    case tk_forced_break:
      append_text("\\]");
      store_.make_scrap(cat_plain);
      return;
    case tk_small_space:
      append_text("\\,");
      break;
    case tk_optional_break:
      store_.append_token(ctl_soft_break);
      store_.append_token('0');
      store_.make_scrap(cat_plain);
      return;
    case tk_glue:
      append_text("\\J");
      break;
    case tk_break_here:
      // Layout codes go through attach_comment, so they join the preceding scrap and do not stand
      // between two scraps as a separate item.
      store_.append_token(ctl_line_break);
      attach_comment();
      return;
    case tk_break_gap:
      store_.append_token(ctl_wide_break);
      attach_comment();
      return;
    case tk_keep_line:
      store_.append_token(ctl_cancel_all);
      store_.append_token('\\');
      store_.append_token(' ');
      store_.append_token(ctl_cancel_all);
      attach_comment();
      return;
    case tk_invisible_semi:
      // Puts nothing in the output, yet the reducer sees a semicolon.
      store_.make_empty_scrap(cat_semicolon);
      return;
    case tk_none:
    case '|':
    case tk_index_roman:
    case tk_index_custom:
    case tk_index_mono:
      return;
    default:
      store_.append_token(code);
      break;
  }
  store_.make_scrap(cat_formula);
}

// Copies the scanned string with a backslash before special characters and each doubled at sign
// cut to one: a_b@@c becomes \.{a\_b@c}. A single at sign is reported but still copied.
void PascalScanner::append_string(const char* macro) {
  append_text(macro);
  store_.append_token('{');
  for (int i = lexer_.lex_start; i < lexer_.lex_end; ++i) {
    // Two tokens cover the worst case of one character, a backslash and the character itself.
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
        if (i + 1 < lexer_.lex_end && line_[i + 1] == '@') {
          ++i;
        } else {
          reporter_.report_front_end_error("! Double @ should be used in strings");
        }
        break;
      default:
        break;
    }
    store_.append_token(c);
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

// The characters are copied as they stand, without the escapes of append_string.
void PascalScanner::append_qel_string() {
  append_text("\\hbox{");
  for (int i = lexer_.lex_start; i < lexer_.lex_end; ++i) {
    if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
    store_.append_token(line_[i]);
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

// The digits are taken straight from the line buffer, and moving line_pos past them makes the
// lexer go on after the constant.
void PascalScanner::append_digits(const char* macro, bool hex) {
  append_text(macro);
  while (lexer_.at_constant_digit(hex)) {
    if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
    store_.append_token(line_[line_.line_pos++]);
  }
  store_.append_token('}');
  store_.make_scrap(cat_plain);
}

// The category of the name decides its scraps. Several words add an empty scrap, which prints
// nothing but gives the reducer a category it can match.
void PascalScanner::append_identifier() {
  NameRef p = lexer_.lookup_scanned(wc_ordinary);
  WordCategory category = names_.name_category(p);
  TokenValue r = reserved_word_token(p);
  switch (category) {
    case wc_ordinary:
    case wc_index_roman:
    case wc_index_custom:
    case wc_index_mono:
      store_.append_token(identifier_token(p));
      store_.make_scrap(cat_plain);
      return;
    case wc_array:
      store_.append_token(r);
      store_.make_scrap(cat_clause_head);
      return;
    case wc_const:
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_step_back);
      store_.append_token(r);
      store_.make_scrap(cat_lead_in);
      return;
    case wc_div:
      // No opening brace is stored, so the closing one below has to be matched by what this
      // control code puts out. The same holds for ctl_relation.
      store_.append_token(ctl_infix_op);
      store_.append_token(r);
      store_.append_token('}');
      store_.make_scrap(cat_formula);
      return;
    case wc_do:
      store_.append_token(r);
      store_.make_scrap(cat_clause_tail);
      return;
    case wc_for:
      store_.append_token(ctl_line_break);
      store_.append_token(r);
      store_.make_scrap(cat_clause_head);
      return;
    case wc_goto:
      store_.append_token(r);
      store_.make_scrap(cat_lead_in);
      return;
    case wc_nil:
      store_.append_token(r);
      store_.make_scrap(cat_plain);
      return;
    case wc_to:
      store_.append_token(ctl_relation);
      store_.append_token(r);
      store_.append_token('}');
      store_.make_scrap(cat_formula);
      return;
    case wc_begin:
      store_.append_token(ctl_line_break);
      store_.append_token(r);
      store_.append_token(ctl_cancel_breaks);
      store_.make_scrap(cat_block_open);
      store_.make_empty_scrap(cat_lead_in);
      return;
    case wc_case:
      // The empty scrap must come before the one with the word, since the reducer sees scraps in
      // the order they are made. wc_if does the same.
      store_.make_empty_scrap(cat_case_word);
      store_.append_token(ctl_line_break);
      store_.append_token(r);
      store_.make_scrap(cat_clause_head);
      return;
    case wc_else:
      ender_if_needed();
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_step_back);
      store_.append_token(r);
      store_.make_scrap(cat_else);
      return;
    case wc_end:
      ender_if_needed();
      store_.append_token(ctl_line_break);
      store_.append_token(r);
      store_.make_scrap(cat_closer);
      return;
    case wc_if:
      store_.make_empty_scrap(cat_if_start);
      store_.append_token(ctl_line_break);
      store_.append_token(r);
      store_.make_scrap(cat_clause_head);
      return;
    case wc_loop:
      store_.append_token(ctl_line_break);
      // The loop word has no condition, so a head holding only this spacing is made, and the word
      // itself becomes the clause tail.
      store_.append_token('\\');
      store_.append_token('~');
      store_.make_scrap(cat_clause_head);
      store_.append_token(r);
      store_.make_scrap(cat_clause_tail);
      return;
    case wc_proc:
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_step_back);
      store_.append_token(r);
      store_.append_token(ctl_cancel_breaks);
      store_.make_scrap(cat_heading);
      store_.append_token(ctl_tab_in);
      store_.append_token('\\');
      store_.append_token(' ');
      store_.make_scrap(cat_lead_in);
      return;
    case wc_record:
      store_.append_token(r);
      store_.make_scrap(cat_record_open);
      store_.make_empty_scrap(cat_lead_in);
      return;
    case wc_repeat:
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_tab_in);
      store_.append_token(r);
      store_.append_token(ctl_cancel_breaks);
      store_.make_scrap(cat_block_open);
      store_.make_empty_scrap(cat_lead_in);
      return;
    case wc_until:
      ender_if_needed();
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_step_back);
      store_.append_token(r);
      store_.make_scrap(cat_closer);
      store_.make_empty_scrap(cat_clause_body);
      return;
    case wc_var:
      store_.append_token(ctl_line_break);
      store_.append_token(ctl_step_back);
      store_.append_token(r);
      store_.append_token(ctl_cancel_breaks);
      store_.make_scrap(cat_var_open);
      store_.make_empty_scrap(cat_lead_in);
      return;
    default:
      break;
  }
  // Such a category is a token code plus wc_symbol, so subtracting gives the code to handle as if
  // the lexer had read it. scan_pascal replaces next_code right afterwards.
  if (category >= wc_symbol) {
    // and, not, in, or: typeset as their symbols.
    state_.next_code = static_cast<TokenCode>(category - wc_symbol);
    append_scraps_for(state_.next_code);
    return;
  }
  // Category 15 is never given; a name that has it is set as an ordinary one.
  store_.append_token(identifier_token(p));
  store_.make_scrap(cat_plain);
}

// The scrap that takes the comment keeps its category, so the reducer does not notice the comment.
void PascalScanner::attach_comment() {
  // The number must be taken before sealing, which ends this text and begins another.
  int t = store_.text_top;
  store_.seal_text();
  if (store_.scrap_top < store_.scrap_floor ||
      (store_.scrap_cat(store_.scrap_top) != cat_clause_tail &&
       store_.scrap_cat(store_.scrap_top) != cat_semicolon &&
       store_.scrap_cat(store_.scrap_top) != cat_ender)) {
    store_.make_empty_scrap(cat_ender);
  } else {
    // Starts the new text with the scrap's old one, so that the comment is added behind it.
    store_.append_scrap_text(store_.scrap_top);
  }
  store_.append_token(text_token(t));
  // The scrap is pointed at the new text while text_top still names it, that is, before the seal.
  store_.set_scrap_text(store_.scrap_top, store_.text_top);
  store_.seal_text();
}

void PascalScanner::scan_pascal_part() {
  while (state_.next_code < tk_format_def) {
    // A bar that stopped scan_pascal makes no scraps, so the next round steps over it and goes on.
    if (state_.next_code != '{') {
      scan_pascal();
      continue;
    }
    take_comment();
  }
}

// Builds the comment as a chain of texts. For {see |x| and |y|} the first text holds the opening
// and "see"; the next starts with references to that text and to the translation of x, then takes
// "and"; the last does the same with y.
void PascalScanner::take_comment() {
  if (!store_.tokens_fit(7) || !store_.texts_fit(3) || store_.scrap_top >= max_scraps)
    reporter_.report_overflow("token/text/scrap");
  append_text("\\C{");
  int depth = copier_.store_comment(1);
  // The bar lets translate_fragment start, and it also replaces the left brace, which would
  // otherwise make scan_pascal_part take a comment again.
  state_.next_code = '|';
  while (depth > 0) {
    int t = store_.text_top;
    // The prose so far must be sealed before the fragment is translated, because the translation
    // builds texts of its own.
    store_.seal_text();
    int q = translate_fragment();
    store_.append_token(text_token(t));
    store_.append_token(inner_text_token(q));
    if (state_.next_code == '|')
      depth = copier_.store_comment(depth);
    else
      depth = 0;
  }
  store_.append_token(ctl_line_break);
  attach_comment();
}

// Works on a private scrap range above the outer one. With outer scraps up to 10, the floor
// becomes 11; afterwards the top is 10 again and the old floor is back, so the outer scraps are
// untouched.
int PascalScanner::translate_fragment() {
  int saved_floor = store_.scrap_floor;
  store_.scrap_floor = store_.scrap_top + 1;
  scan_pascal();
  if (state_.next_code != '|')
    reporter_.report_front_end_error("! Missing \"|\" after Pascal text");
  if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
  // Attaching this code also ensures that an empty fragment has a scrap to reduce, since
  // attach_comment makes an ender when the range is empty.
  store_.append_token(ctl_cancel_breaks);
  attach_comment();
  int p = reducer_.reduce_scraps();
  // Uses the fragment's floor, so it must come before the old floor is restored.
  store_.scrap_top = store_.scrap_floor - 1;
  store_.scrap_floor = saved_floor;
  return p;
}

}  // namespace lit
