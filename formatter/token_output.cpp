#include "formatter/token_output.h"

#include "common/char_table.h"
#include "formatter/qel_macros.h"

namespace lit::formatter {

void TokenOutput::push_text(int t) {
  if (stack_depth == max_levels_) reporter_.report_overflow("stack");
  if (stack_depth > 0) out_stack_[static_cast<size_t>(stack_depth)] = current_;
  ++stack_depth;
  current_.level_pos = store_.text_begin(t);
  current_.level_end = store_.text_end(t);
}

int TokenOutput::next_output() {
  for (;;) {
    while (current_.level_pos == current_.level_end) {
      // The outermost list ends with its end token, so the stack never
      // runs dry; should it, the list simply ends.
      if (stack_depth <= 1) return ctl_list_end;
      --stack_depth;
      current_ = out_stack_[static_cast<size_t>(stack_depth)];
    }
    TokenValue v = store_.token(current_.level_pos++);
    if (v < 256) return v;
    // Written as its byte by the default case of write_tokens.
    if (is_eight_bit_token(v)) return v;
    output_name_ = static_cast<NameRef>(store_.token_operand(v));
    switch (store_.token_kind(v)) {
      case TokenKind::reserved_word:
        return item_reserved_word;
      case TokenKind::section_name:
        return item_section_name;
      case TokenKind::text:
        push_text(output_name_);
        break;
      case TokenKind::inner_text:
        push_text(output_name_);
        current_.level_mode = mode_inner;
        break;
      default:
        return item_identifier;
    }
  }
}

void TokenOutput::write_tokens() {
  store_.append_token(ctl_list_end);
  store_.seal_text();
  push_text(store_.text_top - 1);
  int a = next_output();
  for (;;) {
    switch (a) {
      case ctl_list_end:
        return;
      case item_identifier:
      case item_reserved_word:
        write_name(a);
        break;
      case item_section_name:
        write_section_name();
        break;
      case ctl_infix_op:
        out_.put_text(qel::binary_operator);
        break;
      case ctl_relation:
        out_.put_text(qel::relation);
        break;
      case ctl_operator:
        out_.put_text(qel::big_operator);
        break;
      case ctl_cancel_breaks:
        do a = next_output();
        while (a >= ctl_step_back && a <= ctl_wide_break);
        continue;
      case ctl_cancel_all:
        do a = next_output();
        while (!(a > ctl_wide_break || (a < ctl_step_back && a != ' ')));
        continue;
      case ctl_tab_in:
      case ctl_tab_out:
      case ctl_soft_break:
      case ctl_step_back:
        if (current_.level_mode == mode_outer) {
          out_.put_text(qel::layout[a - ctl_tab_in]);
          if (a == ctl_soft_break) {
            a = next_output();
            continue;
          }
        } else if (a == ctl_soft_break) {
          next_output();
        }
        break;
      case ctl_stmt_break:
      case ctl_line_break:
      case ctl_wide_break:
        a = write_break_run(a);
        continue;
      default:
        // A character, or an eight-bit token: 256 plus its byte.
        out_.put_char(static_cast<uint8_t>(a));
        break;
    }
    a = next_output();
  }
}

// The strongest break of a run of breaks and blanks; returns the item that
// ended the run.
int TokenOutput::write_break_run(int a) {
  int b = a;
  uint8_t m = current_.level_mode;
  for (;;) {
    a = next_output();
    if (a == ctl_cancel_all || a == ctl_cancel_breaks) return a;
    if (a == ' ') continue;
    if (a >= ctl_stmt_break && a <= ctl_wide_break) {
      if (a > b) b = a;
      continue;
    }
    break;
  }
  if (m == mode_outer) {
    if (!(out_.qel_len > 3 && out_.ends_with(qel::spaced_pascal_part))) {
      out_.put_text(qel::layout[b - ctl_tab_in]);
      if (a != ctl_list_end) out_.end_output_line();
    }
  } else if (a != ctl_list_end && current_.level_mode == mode_inner) {
    out_.put_char(' ');
  }
  return a;
}

void TokenOutput::write_name(int item) {
  NameRef p = output_name_;
  int l = names_.length(p);
  if (item == item_identifier)
    out_.put_text(l == 1 ? qel::one_letter : qel::identifier);
  else
    out_.put_text(qel::reserved_word);
  if (l == 1)
    out_.put_char(names_.char_at(p, 0));
  else
    out_.put_identifier(names_, p);
}

void TokenOutput::write_section_name() {
  NameRef p = output_name_;
  out_.put_text(qel::section_name);
  current_ref_ = refs_.first_ref(p);
  if (refs_.section_tag(current_ref_) >= refs_.definition_tag()) {
    out_.put_section_number(refs_.section_tag(current_ref_) - refs_.definition_tag());
    if (state_.index_phase) {
      current_ref_ = refs_.next_ref(current_ref_);
      while (refs_.section_tag(current_ref_) >= refs_.definition_tag()) {
        out_.put_text(", ");
        out_.put_section_number(refs_.section_tag(current_ref_) - refs_.definition_tag());
        current_ref_ = refs_.next_ref(current_ref_);
      }
    }
  } else {
    out_.put_char('0');
  }
  out_.put_char(':');
  write_section_name_text(p);
  out_.put_text(qel::section_name);
}

void TokenOutput::name_message(const char* text, NameRef p) {
  Console& console = reporter_.console();
  console.line_break();
  console.write(text);
  console.line_break();
  console.write("<");
  names_.print_name(console, p);
  console.write("> ");
  reporter_.mark_error();
}

void TokenOutput::write_section_name_text(NameRef p) {
  int l = names_.length(p);
  for (int i = 0; i < l;) {
    uint8_t c = names_.char_at(p, i++);
    if (c == '@') {
      if (i >= l || names_.char_at(p, i) != '@')
        name_message("! Illegal control code in section name:", p);
      ++i;
      out_.put_char('@');
    } else if (c == '|') {
      copy_pascal_from_name(p, i, l);
    } else {
      out_.put_char(c);
    }
  }
}

// Pascal text between bars in a section name is copied after the current
// input line and typeset from there; the input position is kept.
void TokenOutput::copy_pascal_from_name(NameRef p, int& i, int l) {
  int k = line_.line_end + 1;
  line_[k] = '|';
  uint8_t quote = 0;
  bool closed = false;
  while (i < l) {
    uint8_t c = names_.char_at(p, i);
    if (c == '|' && quote == 0) {
      ++i;
      closed = true;
      break;
    }
    if (c == '@') {
      if (k + 1 > section_text_limit - 1) reporter_.report_overflow("buffer");
      line_[++k] = c;
      ++i;
      if (i < l) line_[++k] = names_.char_at(p, i++);
      continue;
    }
    if (k + 1 > section_text_limit) reporter_.report_overflow("buffer");
    if (c == '\'' || c == '"') {
      if (quote == 0)
        quote = c;
      else if (quote == c)
        quote = 0;
    }
    line_[++k] = c;
    ++i;
  }
  if (!closed) name_message("! Pascal text in section name didn't end:", p);
  int saved_pos = line_.line_pos;
  int saved_end = line_.line_end;
  line_.line_pos = saved_end + 2;
  line_.line_end = k + 1;
  line_[line_.line_end] = '|';
  output_fragment();
  line_.line_pos = saved_pos;
  line_.line_end = saved_end;
}

void TokenOutput::output_fragment() {
  int saved_token_top = store_.token_top;
  int saved_text_top = store_.text_top;
  int t = scanner_.translate_fragment_elsewhere();
  store_.append_token(store_.inner_text_token(t));
  write_tokens();
  store_.restore(saved_token_top, saved_text_top);
}

void TokenOutput::finish_code_part() {
  out_.put_text(qel::pascal_part);
  if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
  store_.append_token(ctl_line_break);
  scanner_.attach_comment();
  int t = reducer_.reduce_scraps();
  store_.append_token(store_.text_token(t));
  write_tokens();
  if (out_.qel_len > 1 && out_.at(out_.qel_len - 1) == '\\') {
    uint8_t last = out_.at(out_.qel_len);
    if (last == '6')
      out_.drop_last(2);
    else if (last == '7')
      out_.set_last('Y');
  }
  out_.put_text(qel::paragraph_end);
  out_.end_output_line();
  store_.empty();
}

}  // namespace lit::formatter
