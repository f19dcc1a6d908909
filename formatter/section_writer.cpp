/*
 * Turns each source section into output in a fixed order: heading, Qel text, definitions, Pascal
 * part, then the footnotes. The lexer's current code links the parts: each one runs until it meets
 * a code that belongs to a later part and leaves that code for its successor. Code is gathered as
 * tokens and scraps in the store and finished by the token output, while headings and footnotes go
 * straight to the output. A saved output position, shared by the parts, decides whether a skip is
 * needed before code.
 */
#include "formatter/section_writer.h"

#include "formatter/qel_macros.h"
#include "formatter/word_categories.h"

namespace lit::formatter {

void SectionWriter::write_sections() {
  restart_input_();
  Console& console = p_.reporter.console();
  console.line_break();
  console.write("Writing the output file...");
  // write_section counts up before it uses the number, so the first section is 1.
  p_.state.current_section = 0;
  p_.copier.copy_preamble();
  p_.out.end_output_line();
  p_.out.write_qel_line(0, false);
  while (!p_.lexer.input_ended()) write_section();
}

// Both values are compared because a new output line can happen to have the saved length.
bool SectionWriter::output_moved() const {
  return p_.out.qel_line_no != saved_line_no_ || p_.out.qel_len != saved_len_;
}

void SectionWriter::save_output_position() {
  saved_line_no_ = p_.out.qel_line_no;
  saved_len_ = p_.out.qel_len;
}

void SectionWriter::append_and_make(TokenValue v, ScrapCategory c) {
  p_.store.append_token(v);
  p_.store.make_scrap(c);
}

void SectionWriter::append_macro_and_make(const char* macro, ScrapCategory c) {
  // The cast keeps a character above 127 from becoming a negative token value on platforms where
  // char is signed.
  for (; *macro; ++macro) p_.store.append_token(static_cast<uint8_t>(*macro));
  p_.store.make_scrap(c);
}

void SectionWriter::write_section() {
  ++p_.state.current_section;
  // The second pass counts the sections again; after an error it may see
  // more than the first did (Pascal text in commentary that runs into a
  // definition), and the tables of changed sections hold no more.
  if (p_.state.current_section == p_.state.section_limit + 1)
    p_.reporter.report_overflow("section number");
  // Looks back at the character just read; the test for a position above 0 keeps the index from
  // going below the line.
  if (p_.line.line_pos > 0 && p_.line[p_.line.line_pos - 1] == '*') {
    p_.out.put_text(qel::starred_section_start);
    Console& console = p_.reporter.console();
    console.put('*');
    console.write_number(p_.state.current_section);
  } else {
    p_.out.put_text(qel::section_start);
  }
  p_.out.put_section_number(p_.state.current_section);
  p_.out.put_text(". ");
  // Saved after the heading, so that the heading alone does not count as output that calls for a
  // skip before code.
  save_output_position();

  write_qel_part();
  write_definitions();
  NameRef defined_section = 0;
  write_pascal_part(defined_section);

  if (defined_section > 0) {
    int q = p_.refs.first_ref(defined_section);
    // Must come before the footnotes, which follow the links in list order. The first call stops
    // at the first use, and the second goes on from there.
    order_section_refs(q);
    int c = write_section_refs(p_.refs.next_ref(q), p_.refs.definition_tag());
    write_section_refs(c, 0);
  }
  p_.out.put_text(qel::section_end);
  p_.out.end_output_line();
  p_.out.write_qel_line(0, false);
}

void SectionWriter::copy_digits(const char* macro, bool hex) {
  p_.out.put_text(macro);
  while (p_.lexer.at_constant_digit(hex)) p_.out.put_char(p_.line[p_.line.line_pos++]);
  p_.out.put_char('}');
}

void SectionWriter::write_qel_part() {
  // A reference, not a copy: the tests below see each new code as soon as the lexer moves on.
  const TokenCode& code = p_.lexer.current_code();
  do {
    p_.lexer.take_code(p_.copier.copy_qel_text());
    switch (code) {
      case '|':
        p_.output.reset_stack();
        p_.output.output_fragment();
        break;
      case tk_at_sign:
        p_.out.put_char('@');
        break;
      case tk_octal_mark:
        copy_digits(qel::octal, false);
        break;
      case tk_hex_mark:
        copy_digits(qel::hexadecimal, true);
        break;
      case tk_qel_string:
      case tk_index_roman:
      case tk_index_custom:
      case tk_index_mono:
      case tk_section_name:
        // Goes back over the two-character code so that the lexer reads the whole construct again
        // and moves past it, instead of its contents being copied as text.
        p_.line.line_pos -= 2;
        p_.lexer.advance();
        if (code == tk_qel_string)
          p_.reporter.report_front_end_error("! Qel string should be in Pascal text only");
        break;
      case tk_comment_open:
      case tk_comment_close:
      case tk_checksum:
      case tk_small_space:
      case tk_optional_break:
      case tk_break_here:
      case tk_break_gap:
      case tk_keep_line:
      case tk_glue:
      case tk_invisible_semi:
        p_.reporter.report_front_end_error("! You can't do that in Qel text");
        break;
      default:
        break;
    }
  } while (code < tk_format_def);
}

void SectionWriter::write_definitions() {
  const TokenCode& code = p_.lexer.current_code();
  if (code != tk_format_def && code != tk_macro_def) return;
  if (output_moved()) p_.out.put_text(qel::skip_before_code);
  // Saved again, so that write_pascal_part adds its own skip only if the definitions have moved
  // the output.
  save_output_position();
  while (code == tk_format_def || code == tk_macro_def) {
    p_.output.reset_stack();
    if (code == tk_macro_def)
      write_macro_definition();
    else
      write_format_definition();
    p_.scanner.scan_pascal_part();
    p_.output.finish_code_part();
  }
}

void SectionWriter::write_macro_definition() {
  const TokenCode& code = p_.lexer.current_code();
  append_macro_and_make(qel::definition, cat_lead_in);
  p_.lexer.advance();
  if (code == tk_ident) {
    append_and_make(p_.store.identifier_token(p_.lexer.lookup_scanned(wc_ordinary)), cat_formula);
  } else {
    p_.reporter.report_front_end_error("! Improper macro definition");
  }
  p_.lexer.advance();
}

void SectionWriter::write_format_definition() {
  const TokenCode& code = p_.lexer.current_code();
  append_macro_and_make(qel::format_definition, cat_lead_in);
  p_.lexer.advance();
  if (code == tk_ident) {
    append_and_make(p_.store.identifier_token(p_.lexer.lookup_scanned(wc_ordinary)), cat_formula);
    p_.lexer.advance();
    if (code == tk_double_equals) {
      append_macro_and_make(qel::equivalence, cat_formula);
      p_.lexer.advance();
      if (code == tk_ident) {
        append_and_make(p_.store.identifier_token(p_.lexer.lookup_scanned(wc_ordinary)),
                        cat_formula);
        p_.store.make_empty_scrap(cat_semicolon);
        p_.lexer.advance();
      }
    }
  }
  // A complete definition makes five scraps: the lead-in, a name, the equivalence, a name and the
  // empty semicolon. Leaving any of the nested tests early gives fewer, so this one check covers
  // every malformed form.
  if (p_.store.scrap_top != 5) p_.reporter.report_front_end_error("! Improper format definition");
}

void SectionWriter::write_pascal_part(NameRef& defined_section) {
  const TokenCode& code = p_.lexer.current_code();
  // Stays 0 when the Pascal part is missing or unnamed, and the caller then writes no footnotes.
  defined_section = 0;
  if (code != tk_pascal_part && code != tk_section_name) return;
  if (output_moved()) p_.out.put_text(qel::skip_before_code);
  p_.output.reset_stack();
  if (code == tk_pascal_part) {
    p_.lexer.advance();
  } else {
    defined_section = p_.lexer.current_section_name;
    // Any plus signs after the name are passed over, so "+=" is taken like "=".
    do p_.lexer.advance();
    while (code == '+');
    if (code == '=' || code == tk_double_equals)
      p_.lexer.advance();
    else
      p_.reporter.report_front_end_error("! You need an = sign after the section name");
    if (p_.out.qel_len > 1 && p_.out.ends_with(qel::skip_before_code))
      p_.store.append_token(ctl_step_back);
    append_and_make(p_.store.section_name_token(defined_section), cat_section_ref);
    // The first record holds the section that first defined the name, with definition_tag added.
    // If section 3 defined it and this is section 7, the tags differ: a "+" is set before the
    // equivalence.
    if (p_.refs.section_tag(p_.refs.first_ref(defined_section)) !=
        p_.state.current_section + p_.refs.definition_tag()) {
      p_.store.append_token(ctl_relation);
      p_.store.append_token('+');
      append_and_make('}', cat_formula);
      // Leaves the footnotes to the section that first defined the name.
      defined_section = 0;
    }
    append_macro_and_make(qel::equivalence, cat_formula);
    append_and_make(ctl_line_break, cat_semicolon);
  }
  while (code <= tk_section_name) {
    p_.scanner.scan_pascal_part();
    if (code < tk_section_name) {
      p_.reporter.report_front_end_error("! You can't do that in Pascal text");
      p_.lexer.advance();
    } else if (code == tk_section_name) {
      // Section names that follow each other directly meet no room test of
      // the scanner; they take one like any other token.
      p_.scanner.check_room();
      append_and_make(p_.store.section_name_token(p_.lexer.current_section_name), cat_section_ref);
      p_.lexer.advance();
    }
  }
  p_.output.finish_code_part();
}

// Reverses the definitions and the uses separately, in place, and joins them again. With d marking
// definitions, q, 9d, 5d, 8, 4 becomes q, 5d, 9d, 4, 8. The result is increasing only if each
// group was decreasing, so a second call on the same list would undo the first.
void SectionWriter::order_section_refs(int q) {
  auto& refs = p_.refs;
  int r = refs.next_ref(q);
  int s = 0;
  if (refs.section_tag(r) > p_.refs.definition_tag()) {
    // The first definition becomes the last one after the reversal, so the uses are attached to
    // it; with no further definitions, s stays 0 and they follow q directly.
    s = r;
    int previous = 0;
    while (refs.section_tag(r) > p_.refs.definition_tag()) {
      int next = refs.next_ref(r);
      refs.set_next_ref(r, previous);
      previous = r;
      r = next;
    }
    refs.set_next_ref(q, previous);
  }
  int previous = 0;
  while (r != 0) {
    int next = refs.next_ref(r);
    refs.set_next_ref(r, previous);
    previous = r;
    r = next;
  }
  if (s == 0)
    refs.set_next_ref(q, previous);
  else
    refs.set_next_ref(s, previous);
}

int SectionWriter::write_section_refs(int c, uint32_t flag) {
  auto& refs = p_.refs;
  // An empty group writes nothing. Link 0 ends the list, so record 0 must have a tag no greater
  // than either flag, or the walk would run past the end.
  if (refs.section_tag(c) <= flag) return c;
  p_.out.end_output_line();
  p_.out.put_text(flag == p_.refs.definition_tag() ? qel::defined_in : qel::used_in);
  p_.out.put_text(" section");
  if (refs.section_tag(refs.next_ref(c)) > flag) p_.out.put_char('s');
  p_.out.put_char('~');
  int q = c;
  for (;;) {
    // Taking the flag off a definition's tag leaves the plain section number; for uses the flag is
    // 0.
    p_.out.put_section_number(refs.section_tag(c) - flag);
    c = refs.next_ref(c);
    if (refs.section_tag(c) <= flag) break;
    bool last = refs.section_tag(refs.next_ref(c)) <= flag;
    // Two sections get no comma, as in "3 and~5", because the last one directly follows the first
    // record q. Three give "3, 5, and~8".
    if (!(last && refs.next_ref(q) == c)) p_.out.put_char(',');
    p_.out.put_char(' ');
    if (last) p_.out.put_text("and~");
  }
  p_.out.put_char('.');
  return c;
}

}  // namespace lit::formatter
