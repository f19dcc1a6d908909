#include "formatter/token_output.h"

#include "common/char_table.h"
#include "formatter/qel_macros.h"

namespace lit::formatter {

namespace {

// The layout macro of an output control from ctl_tab_in to ctl_wide_break.
std::string_view layout_macro(int a) {
  return std::string_view(qel::layout[a - ctl_tab_in], sizeof qel::layout[0] - 1);
}

}  // namespace

void TokenOutput::push_text(int t) {
  if (stack_depth == max_levels_) reporter_.report_overflow("stack");
  if (stack_depth > 0) out_stack_[static_cast<size_t>(stack_depth)] = current_;
  ++stack_depth;
  current_.level_pos = store_.text_begin(t);
  current_.level_end = store_.text_end(t);
}

// The level being read lives in the walk while write_tokens runs, and in
// current_ and stack_depth around it and around work that writes a list of
// its own (Pascal text in a section name), which goes on above the levels
// there and leaves its last level to be taken off by the next read.
struct TokenOutput::Walk {
  explicit Walk(TokenOutput& o)
      : output(o),
        tokens(o.store_.token_data()),
        begins(o.store_.text_begin_data()),
        stack(o.out_stack_.data()),
        base(o.store_.kind_base()),
        section_base(3 * base),
        text_base(4 * base),
        bottom(stack + 1),
        limit(stack + o.max_levels_) {
    load();
  }

  void load() {
    pos = output.current_.level_pos;
    end = output.current_.level_end;
    mode = output.current_.level_mode;
    top = stack + output.stack_depth;
  }
  void store() {
    output.current_ = OutputLevel{end, pos, mode};
    output.stack_depth = static_cast<int>(top - stack);
  }

  // The next character, output control or item code, going into texts
  // and back out of them; the kind of a token is told by its range.
  [[gnu::always_inline]] int next() {
    for (;;) {
      while (pos == end) {
        // The outermost list ends with its end token, so the stack never
        // runs dry; should it, the list simply ends.
        if (top <= bottom) return ctl_list_end;
        --top;
        pos = top->level_pos;
        end = top->level_end;
        mode = top->level_mode;
      }
      TokenValue v = tokens[pos++];
      for (;;) {
        // A character or output control; or an eight-bit token, written as
        // its byte by the default case of write_tokens.
        if (v < 2 * eight_bit_token_base) return static_cast<int>(v);
        TokenValue text = v - text_base;
        if (text < 2 * base) {
          bool inner = text >= base;
          int t = static_cast<int>(text - (inner ? base : 0));
          if (top == limit) output.reporter_.report_overflow("stack");
          int first = static_cast<int>(begins[t]);
          int last = static_cast<int>(begins[t + 1]);
          // A text of one character, control or name in the same mode is
          // read in place: its level would come off the stack at the next
          // read, before anything looks at the stack. A section name, which
          // may write a list of its own above it, takes its level.
          if (!inner && last - first == 1) {
            TokenValue u = tokens[first];
            if (u < section_base && u != item_section_name) {
              v = u;
              continue;
            }
          }
          // The level being read is at depth 1 or more, so it is saved.
          *top++ = OutputLevel{end, pos, mode};
          pos = first;
          end = last;
          // Inner mode is 0: an inner text clears the mode, a text keeps it.
          static_assert(mode_inner == 0 && mode_outer == 1);
          mode &= static_cast<uint8_t>(!inner);
          break;
        }
        if (v >= text_base) {
          output.output_name_ = static_cast<NameRef>(v % base);
          return item_identifier;
        }
        if (v >= section_base) {
          output.output_name_ = static_cast<NameRef>(v - section_base);
          return item_section_name;
        }
        if (v >= 2 * base) {
          output.output_name_ = static_cast<NameRef>(v - 2 * base);
          return item_reserved_word;
        }
        output.output_name_ = static_cast<NameRef>(v >= base ? v - base : v);
        return item_identifier;
      }
    }
  }

  TokenOutput& output;
  const TokenValue* tokens;
  const uint32_t* begins;
  OutputLevel* stack;
  TokenValue base;
  TokenValue section_base;
  TokenValue text_base;
  // top is the stack plus the depth: the levels saved below the one being
  // read are stack[1] to top[-1], and a push stores at top.
  OutputLevel* bottom;
  OutputLevel* limit;
  int pos = 0;
  int end = 0;
  OutputLevel* top = nullptr;
  uint8_t mode = mode_outer;
};

void TokenOutput::write_tokens() {
  store_.append_token(ctl_list_end);
  store_.seal_text();
  push_text(store_.text_top - 1);
  Walk w(*this);
  int a = w.next();
  for (;;) {
    switch (a) {
      case ctl_list_end:
        w.store();
        return;
      case item_identifier:
      case item_reserved_word:
        write_name(a);
        break;
      case item_section_name:
        w.store();
        write_section_name();
        w.load();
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
        do a = w.next();
        while (a >= ctl_step_back && a <= ctl_wide_break);
        continue;
      case ctl_cancel_all:
        do a = w.next();
        while (!(a > ctl_wide_break || (a < ctl_step_back && a != ' ')));
        continue;
      case ctl_tab_in:
      case ctl_tab_out:
      case ctl_soft_break:
      case ctl_step_back:
        if (w.mode == mode_outer) {
          out_.put_text(layout_macro(a));
          if (a == ctl_soft_break) {
            a = w.next();
            continue;
          }
        } else if (a == ctl_soft_break) {
          w.next();
        }
        break;
      case ctl_stmt_break:
      case ctl_line_break:
      case ctl_wide_break:
        a = write_break_run(w, a);
        continue;
      default:
        // A character, or an eight-bit token: 256 plus its byte.
        out_.put_char(static_cast<uint8_t>(a));
        break;
    }
    a = w.next();
  }
}

// The strongest break of a run of breaks and blanks; returns the item that
// ended the run.
int TokenOutput::write_break_run(Walk& w, int a) {
  int b = a;
  uint8_t m = w.mode;
  for (;;) {
    a = w.next();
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
      out_.put_text(layout_macro(b));
      if (a != ctl_list_end) out_.end_output_line();
    }
  } else if (a != ctl_list_end && w.mode == mode_inner) {
    out_.put_char(' ');
  }
  return a;
}

void TokenOutput::write_name(int item) {
  NameRef p = output_name_;
  int l = names_.length(p);
  if (l == 1) {
    out_.put_text(item == item_identifier ? qel::one_letter : qel::reserved_word);
    out_.put_char(names_.char_at(p, 0));
  } else {
    static_assert(sizeof qel::identifier == sizeof qel::reserved_word);
    out_.put_macro_and_identifier(
        std::string_view(item == item_identifier ? qel::identifier : qel::reserved_word,
                         sizeof qel::identifier - 1),
        names_, p);
  }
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
    // The characters up to the next at sign or bar go as one run.
    const uint8_t* s = names_.chars(p);
    int j = i;
    while (j < l && s[j] != '@' && s[j] != '|') ++j;
    out_.put_text(
        std::string_view(reinterpret_cast<const char*>(s) + i, static_cast<size_t>(j - i)));
    i = j;
    if (i == l) break;
    uint8_t c = s[i++];
    if (c == '@') {
      if (i >= l || names_.char_at(p, i) != '@')
        name_message("! Illegal control code in section name:", p);
      ++i;
      out_.put_char('@');
    } else {
      copy_pascal_from_name(p, i, l);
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
    // A control code is copied as a pair, so a bar or quote after '@' neither ends the text nor
    // changes the quote state.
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
  // With line_end at 10, the text x_max gets its opening bar at 11, its characters at 12 to 16 and
  // its closing bar at 17.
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
