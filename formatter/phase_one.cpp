/*
 * Reads the whole input once to gather cross references, then warns about section names that lack
 * a definition or a use. For each section, run_first_pass takes the text, the definitions and the
 * Pascal part in that order, and each step leaves the lexer's current code for the next to test.
 * Whether a reference counts as a definition is set beforehand by a mark in the cross reference
 * table, so marks must come before the name is read.
 */
#include "formatter/phase_one.h"

#include <utility>

#include "formatter/word_categories.h"

namespace lit::formatter {

PhaseOne::PhaseOne(FormatterLexer& lexer, SingleChangeMerger& merger, LineBuffer& line,
                   FormatterNames& names, SectionNameTree& sections, CrossRefs& refs,
                   FormatterState& state, Reporter& reporter, std::function<void()> restart_input)
    : lexer_(lexer),
      merger_(merger),
      line_(line),
      names_(names),
      sections_(sections),
      refs_(refs),
      state_(state),
      reporter_(reporter),
      restart_input_(std::move(restart_input)) {}

NameRef PhaseOne::record_scanned(uint16_t category) {
  NameRef p = lexer_.lookup_scanned(category);
  refs_.add_name_ref(p, state_.current_section);
  return p;
}

void PhaseOne::collect_pascal_refs() {
  while (lexer_.current_code() < tk_format_def) {
    TokenCode c = lexer_.current_code();
    if (c == tk_ident || (c >= tk_index_roman && c <= tk_index_mono)) {
      // The distance from tk_ident is the category: 0 for an identifier, above it the kinds of
      // index entry.
      NameRef p = record_scanned(static_cast<uint16_t>(c - tk_ident));
      // The name after function, procedure, program or var is defined there.
      uint16_t category = names_.name_category(p);
      if (category == wc_proc || category == wc_var) refs_.mark_next_name_defined();
    }
    // Only the tokens tested here are stopped at.
    lexer_.advance_to_ref();
    // Tested after moving on, so the bar or brace the caller starts from does not end the run.
    if (lexer_.current_code() == '|' || lexer_.current_code() == '{') return;
  }
}

void PhaseOne::collect_text_refs() {
  while (lexer_.current_code() < tk_format_def) {
    if (lexer_.current_code() != '{') {
      collect_pascal_refs();
      continue;
    }
    // A depth above 0 means the comment stopped at a bar with that many braces still open; 0 means
    // it is finished.
    int depth = lexer_.pass_comment(1);
    lexer_.take_code('|');
    // Each bar inside the comment opens Pascal text up to the next bar.
    while (depth > 0) {
      collect_pascal_refs();
      if (lexer_.current_code() == '|')
        depth = lexer_.pass_comment(depth);
      else
        depth = 0;  // phase two reports the comment that did not end
    }
  }
}

void PhaseOne::start_section() {
  ++state_.current_section;
  // section_changed has section_limit + 2 entries, so even this first number past the limit is a
  // valid index.
  if (state_.current_section == state_.section_limit + 1)
    reporter_.report_overflow("section number");
  // Cleared before the section is read; the merger's callback sets it again when a changed line
  // comes in.
  state_.section_changed[static_cast<size_t>(state_.current_section)] = false;
  // A star just before the reading position marks a starred section, whose number is shown as
  // progress.
  if (line_.line_pos > 0 && line_[line_.line_pos - 1] == '*') {
    Console& con = reporter_.console();
    con.put('*');
    con.write_number(state_.current_section);
  }
}

void PhaseOne::collect_qel_refs() {
  do {
    lexer_.take_code(lexer_.skip_qel_text());
    switch (lexer_.current_code()) {
      case tk_def_ref:
        refs_.mark_next_name_defined();
        break;
      case tk_plain_ref:
        refs_.mark_next_name_used();
        break;
      case '|':
        collect_pascal_refs();
        break;
      case tk_index_roman:
      case tk_index_custom:
      case tk_index_mono:
      case tk_section_name:
        // Back onto the at sign, so that the lexer reads the text as well.
        line_.line_pos -= 2;
        lexer_.advance();
        // A section name is not recorded here; collect_pascal_part_refs takes it from the lexer's
        // current_section_name.
        if (lexer_.current_code() != tk_section_name)
          record_scanned(static_cast<uint16_t>(lexer_.current_code() - tk_ident));
        break;
      default:
        break;
    }
  } while (lexer_.current_code() < tk_format_def);
}

void PhaseOne::collect_format_refs() {
  lexer_.advance();
  if (lexer_.current_code() != tk_ident) return;
  NameRef l = lexer_.lookup_scanned(wc_ordinary);
  // Made ordinary first, so that the reference is recorded even if the word is reserved so far. If
  // the definition breaks off below, it stays ordinary.
  names_.set_category(l, wc_ordinary);
  refs_.add_name_ref(l, state_.current_section);
  lexer_.advance();
  if (lexer_.current_code() != tk_double_equals) return;
  lexer_.advance();
  if (lexer_.current_code() != tk_ident) return;
  NameRef r = lexer_.lookup_scanned(wc_ordinary);
  // The left name takes over the category before the right one is changed for a moment, and so
  // serves to restore it below. With the same name on both sides, the word ends up ordinary.
  names_.set_category(l, names_.name_category(r));
  // The right side is recorded as a use even when it is a reserved word.
  names_.set_category(r, wc_ordinary);
  refs_.add_name_ref(r, state_.current_section);
  names_.set_category(r, names_.name_category(l));
  lexer_.advance();
}

void PhaseOne::collect_definition_refs() {
  while (lexer_.current_code() == tk_format_def || lexer_.current_code() == tk_macro_def) {
    // The name after @d or @f is being defined.
    refs_.mark_next_name_defined();
    if (lexer_.current_code() == tk_macro_def)
      lexer_.advance();
    else
      collect_format_refs();
    // Reads the rest of this definition and stops at a code from tk_format_def up, which may be
    // the next definition.
    collect_text_refs();
  }
}

void PhaseOne::collect_pascal_part_refs() {
  // A section may have no Pascal part; the current code then belongs to whatever follows.
  if (lexer_.current_code() != tk_pascal_part && lexer_.current_code() != tk_section_name) return;
  // A section name that starts the part is the one being defined.
  refs_.mark_section_names_defined(lexer_.current_code() != tk_pascal_part);
  do {
    if (lexer_.current_code() == tk_section_name)
      refs_.add_section_ref(lexer_.current_section_name, state_.current_section);
    lexer_.advance();
    collect_text_refs();
  } while (lexer_.current_code() <= tk_section_name);
}

void PhaseOne::run_first_pass() {
  state_.first_pass = true;
  reporter_.set_front_end_quiet(true);
  state_.index_phase = false;
  restart_input_();
  // Changed lines in the preamble are marked under section 0, which the loop below does not look
  // at, so they do not set any_change.
  state_.current_section = 0;
  lexer_.skip_preamble();
  state_.any_change = false;
  while (!merger_.input_ended) {
    start_section();
    collect_qel_refs();
    collect_definition_refs();
    collect_pascal_part_refs();
    // Known only now that the section's lines have been read.
    if (state_.section_changed[static_cast<size_t>(state_.current_section)])
      state_.any_change = true;
  }
  state_.first_pass = false;
  reporter_.set_front_end_quiet(false);
  check_section_names(sections_.section_root());
}

void PhaseOne::check_section_names(NameRef p) {
  // Left subtrees by recursion, right ones by the loop.
  for (; p != 0; p = names_.name_category(p)) {
    // For section names, name_link is the left subtree and the category field the right one, so
    // names come out in order.
    check_section_names(names_.name_link[p]);
    Console& con = reporter_.console();
    // Definitions are expected at the front of the list, so the first tag alone tells whether
    // there is one. An empty list gives entry 0, whose tag must lie below definition_tag, which
    // also stops the loop further down.
    int q = refs_.first_ref(p);
    if (refs_.section_tag(q) < refs_.definition_tag()) {
      con.line_break();
      con.write("! Never defined: <");
      names_.print_name(con, p);
      con.write(">");
      reporter_.mark_warning();
    }
    while (refs_.section_tag(q) >= refs_.definition_tag()) q = refs_.next_ref(q);
    // The definitions have been passed over: a list of two definitions and a use stops at the use,
    // one of definitions only ends at 0. A name with no references gets both warnings.
    if (q == 0) {
      con.line_break();
      con.write("! Never used: <");
      names_.print_name(con, p);
      con.write(">");
      reporter_.mark_warning();
    }
  }
}

}  // namespace lit::formatter
