#include "formatter/qel_copy.h"

#include "formatter/qel_text_search.h"

namespace lit::formatter {

void QelCopier::copy_preamble() {
  for (;;) {
    if (line_.line_pos > line_.line_end) {
      out_.end_output_line();
      if (!lexer_.get_line()) return;
      continue;
    }
    line_[line_.line_end + 1] = '@';
    while (line_[line_.line_pos] != '@') out_.put_char(line_[line_.line_pos++]);
    if (line_.line_pos > line_.line_end) {
      line_.line_pos = line_.line_end + 2;
      continue;
    }
    uint8_t c = line_[line_.line_pos + 1];
    line_.line_pos += 2;
    if (c == ' ' || c == '\t' || c == '*') return;
    if (c == 'z' || c == 'Z') continue;
    // Both input characters are already passed, so @@ puts a single at sign.
    out_.put_char('@');
    if (c != '@') reporter_.report_front_end_error("! Double @ required outside of sections");
  }
}

TokenCode QelCopier::copy_qel_text() {
  for (;;) {
    if (line_.line_pos > line_.line_end) {
      out_.end_output_line();
      if (!lexer_.get_line()) return tk_section_start;
      continue;
    }
    line_[line_.line_end + 1] = '@';
    // The text up to the next at sign (the sentinel at the latest) or bar
    // is copied as one run.
    const uint8_t* start = line_.line_buf.data() + line_.line_pos;
    const uint8_t* hit = find_at_or_bar(start, line_.line_buf.data() + LineBuffer::capacity);
    size_t run = static_cast<size_t>(hit - start);
    line_.line_pos += static_cast<int>(run);
    if (line_.line_pos > line_.line_end) {
      // The run ends the line, and so does the output line.
      out_.put_text_run_and_end_line(start, run);
      line_.line_pos = line_.line_end + 2;
      if (!lexer_.get_line()) return tk_section_start;
      continue;
    }
    out_.put_text_run(start, run);
    if (*hit == '|') {
      ++line_.line_pos;
      return '|';
    }
    // The at sign is taken; a diagnostic about the code shows the line
    // split between the two.
    ++line_.line_pos;
    TokenCode code = lexer_.code_after_at(line_[line_.line_pos]);
    ++line_.line_pos;
    return code;
  }
}

void QelCopier::append(uint8_t c) {
  if (!store_.tokens_fit(2)) reporter_.report_overflow("token");
  store_.append_token(character_token(c));
}

// With depth 2 this adds a blank and }}, and the 0 reports that no brace is left open.
int QelCopier::close_comment(int depth) {
  // The blank keeps a final backslash from escaping the closing brace.
  append(' ');
  for (int i = 0; i < depth; ++i) append('}');
  return 0;
}

int QelCopier::store_comment(int depth) {
  for (;;) {
    if (line_.line_pos > line_.line_end) {
      if (!lexer_.get_line()) {
        reporter_.report_front_end_error("! Input ended in mid-comment");
        line_.line_pos = 1;
        return close_comment(depth);
      }
    }
    uint8_t c = line_[line_.line_pos++];
    if (c == '|') return depth;
    append(c);
    if (c == '@') {
      // The first of a doubled at sign is stored already; the second is only passed over.
      uint8_t next = line_[line_.line_pos++];
      if (next != '@') {
        reporter_.report_front_end_error("! Illegal use of @ in comment");
        // Back to the at sign, so that the control code can be read again; its token goes too.
        line_.line_pos -= 2;
        store_.drop_last_token();
        return close_comment(depth);
      }
    } else if (c == '\\' && line_[line_.line_pos] != '@') {
      // Stored without a look at it, so \{ and \} leave the depth alone and \| does not end the
      // run. An at sign waits for the next pass, which checks that it is doubled.
      append(line_[line_.line_pos++]);
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // The brace is stored before it is counted: from depth 1, a{b}c} goes through 2, 1 and 0 and
      // keeps its last brace.
      if (--depth == 0) return 0;
    }
  }
}

}  // namespace lit::formatter
