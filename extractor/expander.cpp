/*
 * Walks the stored texts of the program and hands them on token by token, replacing macros,
 * parameters and section names by their own texts. The text being read is held in current_, and
 * entering a replacement saves it on the stack until that replacement is used up. After
 * start_program, plain bytes are served in the header, and other tokens go through
 * next_token_in_full, which falls back on next_token_in_turn. Identifiers, numbers, section marks
 * and eight-bit codes leave their value in output_value. A macro's argument stays on top of the
 * name table and token store until the macro's level is left.
 */
#include "extractor/expander.h"

namespace lit::extractor {

// The depth limit grows with k, so k = 2 allows 100 levels. The stack is sized from max_depth_,
// which must therefore be declared before it.
Expander::Expander(Reporter& reporter, ExtractorNames& names, TokenMemory& tokens, int k)
    : reporter_(reporter),
      names_(names),
      tokens_(tokens),
      max_depth_(max_expansion_depth * k),
      expansion_stack_(static_cast<size_t>(max_depth_)) {}

// Texts are spread over zz banks by their number modulo zz. The next text in the same bank is t +
// zz, so its start is also the end of text t.
void Expander::set_text(uint32_t t) {
  current_.text = t;
  current_.bank = tokens_.bank(static_cast<int>(t % zz));
  current_.read_pos = static_cast<int32_t>(tokens_.text_start[t]);
  current_.end_pos = static_cast<int32_t>(tokens_.text_start[t + zz]);
}

// Link 0 leads to the first text of the program. The caller has to make sure there is one.
void Expander::start_program() {
  expansion_depth_ = 1;
  current_ = ExpansionLevel{};
  set_text(tokens_.text_next[0]);
}

void Expander::enter_level(NameRef p) {
  if (expansion_depth_ == max_depth_) reporter_.report_overflow("stack");
  // Slot depth - 1 keeps the reader's position, already past the token that caused the call, so
  // reading resumes right after it.
  expansion_stack_[static_cast<size_t>(expansion_depth_ - 1)] = current_;
  ++expansion_depth_;
  current_.macro = p;
  // A new level belongs to no section until a section number is read in it. A macro's text thus
  // ends without a section mark.
  current_.section = 0;
  set_text(names_.name_meaning[p]);
  if (observed_build && observer_) observer_->level_entered(p);
}

// Called only when the current text is used up. A link of 0 ends a macro, a link below the end
// mark leads to a further piece read on the same level, and other links end the level.
void Expander::leave_level() {
  uint32_t next = tokens_.text_next[current_.text];
  if (next == 0) {
    uint32_t kind = names_.name_kind[current_.macro];
    if (kind == kind_parametric || kind == kind_array_parametric) {
      // The argument sits on top of the name table and the token store.
      names_.remove_parameter();
      tokens_.drop_argument_text();
    }
  } else if (next < tokens_.section_end_mark()) {
    set_text(next);
    return;
  }
  --expansion_depth_;
  // After the last level current_ stays as it is, with read position and end equal. The quick path
  // in next_output_token relies on this to read nothing more.
  if (expansion_depth_ > 0) current_ = expansion_stack_[static_cast<size_t>(expansion_depth_ - 1)];
}

// Copies the bracketed argument of macro n into a new text and enters it as the innermost
// parameter. It must run before enter_level, so that reading resumes behind the argument. On false
// nothing was copied and the caller skips the macro.
bool Expander::take_argument(NameRef n) {
  while (current_.read_pos == current_.end_pos && expansion_depth_ > 0) leave_level();
  uint32_t kind = names_.name_kind[n];
  uint8_t open = kind == kind_parametric ? '(' : '[';
  uint8_t close = kind == kind_parametric ? ')' : ']';
  if (expansion_depth_ == 0 || tokens_.byte_at(current_.text % zz, current_.read_pos) != open) {
    Console& con = reporter_.console();
    con.line_break();
    con.write(expansion_depth_ != 0 && kind == kind_array_parametric
                  ? "! No array parameter given for "
                  : "! No parameter given for ");
    names_.print_name(con, n);
    reporter_.show_location();
    return false;
  }
  ++current_.read_pos;
  int from = current_.read_pos;
  // Only the outermost pair is dropped: "(a(b)c)" stores "a(b)c", the count going 1, 2, 1, 0.
  int balance = 1;
  // An argument still open when its text ends stops at that end.
  while (current_.read_pos < current_.end_pos) {
    uint8_t a = read_byte();
    if (a == param_token) {
      // The parameter is tied to its present argument by name. Left as a bare parameter token, it
      // would later refer to the argument being built here.
      tokens_.store_name(names_.innermost_parameter());
    } else if (starts_token_pair(a)) {
      // Later bytes of such a token can have the value of a bracket, so they must not reach the
      // balance count.
      copy_token_rest(a);
    } else if (a == '\'') {
      // Brackets inside a string do not count. A doubled quote simply ends one string and starts
      // the next.
      tokens_.store_token_byte(a);
      while (current_.read_pos < current_.end_pos) {
        uint8_t b = read_byte();
        tokens_.store_token_byte(b);
        if (b == '\'') break;
      }
    } else if (a == x_verbatim) {
      tokens_.store_token_byte(a);
      while (current_.read_pos < current_.end_pos) {
        uint8_t b = read_byte();
        tokens_.store_token_byte(b);
        if (b == x_verbatim) break;
      }
    } else if (a == open) {
      ++balance;
      tokens_.store_token_byte(a);
    } else if (a == close) {
      if (--balance == 0) break;
      tokens_.store_token_byte(a);
    } else {
      tokens_.store_token_byte(a);
    }
  }
  // The argument is still used, as far as it was copied.
  if (balance > 0) reporter_.report_error("! Argument didn't end");
  if (observed_build && observer_)
    observer_->argument_taken(current_.text, from, current_.read_pos);
  // The entry is made before the text is closed, so a full name table is
  // reported before a full text list.
  names_.enter_parameter(static_cast<uint32_t>(tokens_.text_count));
  tokens_.close_argument_text();
  return true;
}

// A multi-byte token is never taken apart: a long section number brings its
// four bytes along.
void Expander::copy_token_rest(uint8_t first) {
  const TokenEncoding& e = tokens_.encoding();
  int width = e.pair_width();
  uint8_t bytes[4] = {first};
  tokens_.store_token_byte(first);
  for (int i = 1; i < width; ++i) {
    // The copy is then cut short as well, and next_token_in_turn ends the text there when it meets
    // it.
    if (current_.read_pos >= current_.end_pos) return;
    bytes[i] = read_byte();
    tokens_.store_token_byte(bytes[i]);
  }
  if (e.is_long_section_number(e.decode(bytes)))
    for (int i = 0; i < long_section_number_bytes && current_.read_pos < current_.end_pos; ++i)
      tokens_.store_token_byte(read_byte());
}

int32_t Expander::read_long_section_number() {
  uint32_t v = 0;
  // The highest byte comes first: 0, 1, 17, 112 give 65536 + 4352 + 112 = 70000. The caller checks
  // beforehand that enough bytes are left.
  for (int i = 0; i < long_section_number_bytes; ++i) v = v << 8 | read_byte();
  return static_cast<int32_t>(v);
}

// An identifier in the two-byte form, the usual token here, is taken at
// once; every other token by the whole machine.
int Expander::next_token_in_full() {
  if (expansion_depth_ != 0 && !tokens_.encoding().wide() &&
      current_.end_pos - current_.read_pos >= 2) {
    const uint8_t* at = current_.bank + current_.read_pos;
    uint32_t v = static_cast<uint32_t>(at[0]) << 8 | at[1];
    if (v >= name_token_base && v < eight_bit_token_base) {
      uint32_t n = v - name_token_base;
      // Macros, numbers and indexes out of range fall through with nothing consumed, so
      // next_token_in_turn sees the whole token.
      if (n < names_.name_kind.size() && names_.name_kind[n] == kind_ordinary) {
        if (observed_build && observer_) observer_->token_read(current_.text, current_.read_pos);
        current_.read_pos += 2;
        output_value = static_cast<int32_t>(n);
        return x_identifier;
      }
    }
  }
  return next_token_in_turn();
}

int Expander::next_token_in_turn() {
  for (;;) {
    if (expansion_depth_ == 0) return 0;
    if (current_.read_pos == current_.end_pos) {
      // Saved before leave_level replaces current_. The end of section 7 is handed out as -7,
      // while a level with section 0 ends silently.
      int32_t v = -static_cast<int32_t>(current_.section);
      leave_level();
      if (v != 0) {
        if (observed_build && observer_) observer_->section_ended(-v);
        output_value = v;
        return x_section_mark;
      }
      continue;
    }
    if (observed_build && observer_) observer_->token_read(current_.text, current_.read_pos);
    uint8_t a = read_byte();
    if (a < 128) {
      if (a == param_token) {
        enter_level(names_.innermost_parameter());
        continue;
      }
      return a;
    }
    // A multi-byte token cut short by the end of its text ends that text.
    const TokenEncoding& e = tokens_.encoding();
    // The first byte is already read, so only the remaining width - 1 bytes are needed.
    if (current_.end_pos - current_.read_pos < e.pair_width() - 1) {
      current_.read_pos = current_.end_pos;
      continue;
    }
    TokenPair pair = tokens_.token_at(static_cast<int>(current_.text % zz), current_.read_pos - 1);
    current_.read_pos += e.pair_width() - 1;
    if (pair.kind == PairKind::name) {
      int n = pair.index;
      if (static_cast<size_t>(n) >= names_.name_kind.size()) reporter_.report_confusion("output");
      switch (names_.name_kind[n]) {
        case kind_ordinary:
          output_value = n;
          return x_identifier;
        case kind_numeric:
          // For a numeric macro the meaning encodes the value itself, not the number of a text.
          output_value = numeric_value(names_.name_meaning[n]);
          return x_number;
        case kind_simple:
          enter_level(static_cast<NameRef>(n));
          continue;
        case kind_parametric:
        case kind_array_parametric:
          if (take_argument(static_cast<NameRef>(n))) enter_level(static_cast<NameRef>(n));
          continue;
        default:
          reporter_.report_confusion("output");
      }
    }
    if (pair.kind == PairKind::eight_bit) {
      output_value = pair.index;
      return x_eight_bit;
    }
    if (pair.kind == PairKind::section_number) {
      int32_t s = pair.index;
      if (e.is_long_section_number(pair)) {
        // A number cut short by the end of its text ends that text.
        if (current_.end_pos - current_.read_pos < long_section_number_bytes) {
          current_.read_pos = current_.end_pos;
          continue;
        }
        s = read_long_section_number();
      }
      // Remembered so that the end of this text can give the matching negative mark.
      current_.section = s;
      output_value = current_.section;
      return x_section_mark;
    }
    NameRef p = static_cast<NameRef>(pair.index);
    if (static_cast<size_t>(p) >= names_.name_meaning.size()) continue;
    // What remains is a section name. One with a text is entered like a macro, one without is
    // reported and skipped, and index 0 without a text is passed over silently.
    if (names_.name_meaning[p] != 0) {
      enter_level(p);
    } else if (p != 0) {
      Console& con = reporter_.console();
      con.line_break();
      con.write("! Not present: <");
      names_.print_name(con, p);
      con.write(">");
      reporter_.show_location();
    }
  }
}

}  // namespace lit::extractor
