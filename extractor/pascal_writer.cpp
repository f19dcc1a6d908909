#include "extractor/pascal_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/char_table.h"
#include "extractor/tokens.h"

namespace lit {

namespace {
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int log2_of_power(int32_t v) {
  if (v <= 0 || (v & (v - 1)) != 0) return -1;
  int n = 0;
  while ((1 << n) != v) ++n;
  return n;
}

// Folding works in 32-bit arithmetic that wraps around.
int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr const char* symbol_chars = "!\"#$%&()*,/:;<=>?@[\\]^_`{|";
}  // namespace

PascalWriter::PascalWriter(Reporter& reporter, ExtractorNames& names, Expander& expander,
                           const StringPool& pool, InlineAssembler& assembler,
                           const OutputOptions& options, int32_t& line_number)
    : reporter_(reporter),
      names_(names),
      expander_(expander),
      pool_(pool),
      assembler_(assembler),
      options_(options),
      line_number_(line_number) {}

void PascalWriter::flush_pas_line() {
  // A cut point past the end of the line would write stale characters.
  break_pos_ = std::clamp(break_pos_, 0, pas_len_);
  int b = break_pos_;
  if (semi_pos_ != 0 && pas_len_ - semi_pos_ <= pas_line_width) break_pos_ = semi_pos_;
  if (assembling_) {
    for (int i = 0; i < pas_len_; ++i) {
      if (!assembler_.append_inline_input(
              static_cast<char>(char_table[pas_line_[static_cast<size_t>(i)]])))
        reporter_.report_overflow("inline input");
    }
    pas_len_ = 0;
    return;
  }
  write_file_line(break_pos_);
  if (break_pos_ < pas_len_) {
    if (pas_line_[static_cast<size_t>(break_pos_)] == ' ') {
      ++break_pos_;
      b = std::max(b, break_pos_);
    }
    std::memmove(pas_line_.data(), pas_line_.data() + break_pos_,
                 static_cast<size_t>(pas_len_ - break_pos_));
  }
  pas_len_ -= break_pos_;
  break_pos_ = std::max(0, b - break_pos_);
  semi_pos_ = 0;
  if (pas_len_ > pas_line_width) {
    reporter_.report_error("! Long line must be truncated");
    pas_len_ = pas_line_width;
  }
}

void PascalWriter::write_file_line(int length) {
  if (pas_file_) {
    char out[pas_line_capacity + 2];
    for (int i = 0; i < length; ++i) out[i] = printable(pas_line_[static_cast<size_t>(i)]);
    out[length] = '\r';
    out[length + 1] = '\n';
    pas_file_->write(out, static_cast<size_t>(length) + 2);
  }
  ++line_number_;
  if (line_number_ % 100 == 0) {
    Console& con = reporter_.console();
    con.put('.');
    if (line_number_ % 500 == 0) con.write_number(line_number_);
  }
}

void PascalWriter::append_decimal(uint32_t n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) append(static_cast<uint8_t>(digits[--k]));
}

void PascalWriter::write_held_value() {
  if (held_value_ < 0 || (held_value_ == 0 && last_fold_sign_ == -1))
    append('-');
  else if (held_prefix_ != 0)
    append(static_cast<uint8_t>(held_prefix_));
  uint32_t magnitude = held_value_ < 0 ? 0u - static_cast<uint32_t>(held_value_)
                                       : static_cast<uint32_t>(held_value_);
  append_decimal(magnitude);
  flush_if_long();
}

void PascalWriter::emit_item(ItemKind kind, int v) {
  for (bool settled = false; !settled;) {
    settled = true;
    switch (fold_state_) {
      case FoldState::after_word:
        if (kind != item_fraction) {
          break_pos_ = pas_len_;
          if (kind == item_word) append(' ');
        }
        break;
      case FoldState::pending_sign:
        append(held_addend_ > 0 ? '+' : '-');
        flush_if_long();
        break_pos_ = pas_len_;
        break;
      case FoldState::pending_value:
      case FoldState::pending_value_sign:
        write_held_value();
        fold_state_ = fold_state_ == FoldState::pending_value ? FoldState::after_word
                                                              : FoldState::pending_sign;
        settled = false;
        break;
      case FoldState::pending_two_values: {
        bool multiplying = kind == item_fraction ||
                           (kind == item_symbol && (v == '*' || v == '/')) ||
                           (kind == item_word && v == 3 &&
                            (std::memcmp(contribution_.data() + 1, "div", 3) == 0 ||
                             std::memcmp(contribution_.data() + 1, "and", 3) == 0 ||
                             std::memcmp(contribution_.data() + 1, "shl", 3) == 0 ||
                             std::memcmp(contribution_.data() + 1, "shr", 3) == 0 ||
                             std::memcmp(contribution_.data() + 1, "mod", 3) == 0));
        if (multiplying) {
          write_held_value();
          held_prefix_ = '+';
          held_value_ = held_addend_;
        } else {
          held_value_ = wrap_add(held_value_, held_addend_);
        }
        fold_state_ = FoldState::pending_value;
        settled = false;
        break;
      }
      case FoldState::after_symbol:
        if (kind != item_fraction) break_pos_ = pas_len_;
        break;
      case FoldState::no_break:
        break;
    }
  }
  if (kind == item_symbol) {
    append(static_cast<uint8_t>(v));
  } else {
    std::memcpy(pas_line_.data() + pas_len_, contribution_.data() + 1, static_cast<size_t>(v));
    pas_len_ += v;
  }
  flush_if_long();
  if (kind == item_symbol && (v == ';' || v == '}')) {
    semi_pos_ = pas_len_;
    break_pos_ = pas_len_;
  }
  fold_state_ = (kind == item_word || kind == item_fraction) ? FoldState::after_word
                                                             : FoldState::after_symbol;
}

void PascalWriter::emit_sign(int s) {
  switch (fold_state_) {
    case FoldState::pending_sign:
    case FoldState::pending_value_sign:
      held_addend_ = wrap_mul(held_addend_, s);
      break;
    case FoldState::pending_value:
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    case FoldState::pending_two_values:
      held_value_ = wrap_add(held_value_, held_addend_);
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    default:
      break_pos_ = pas_len_;
      held_addend_ = s;
      fold_state_ = FoldState::pending_sign;
      break;
  }
  last_fold_sign_ = held_addend_;
}

// The operator words count only as written in lower case: DIV or Div is an
// ordinary identifier, and its number may fold with what follows.
bool PascalWriter::last_word_is(const char* w) const {
  for (int i = 0; i < 3; ++i)
    if (pas_line_[static_cast<size_t>(pas_len_ - 3 + i)] != static_cast<uint8_t>(w[i]))
      return false;
  return true;
}

void PascalWriter::write_value_at_once(int32_t v) {
  if (v >= 0) {
    if (fold_state_ == FoldState::after_word) {
      break_pos_ = pas_len_;
      append(' ');
    }
    append_decimal(static_cast<uint32_t>(v));
    flush_if_long();
    fold_state_ = FoldState::after_word;
  } else {
    append('(');
    append('-');
    append_decimal(0u - static_cast<uint32_t>(v));
    append(')');
    flush_if_long();
    fold_state_ = FoldState::after_symbol;
  }
}

void PascalWriter::emit_value(int32_t v) {
  switch (fold_state_) {
    case FoldState::after_word: {
      bool three_letters =
          pas_len_ == break_pos_ + 3 ||
          (pas_len_ == break_pos_ + 4 && pas_line_[static_cast<size_t>(break_pos_)] == ' ');
      if (three_letters) {
        if (last_word_is("div")) {
          int shift = log2_of_power(v);
          if (options_.optimise_div && shift >= 0 && v <= 256) {
            std::memcpy(pas_line_.data() + pas_len_ - 3, "shr", 3);
            v = shift;
          }
          write_value_at_once(v);
          return;
        }
        if (last_word_is("mod")) {
          if (options_.optimise_mod && log2_of_power(v) >= 0) {
            std::memcpy(pas_line_.data() + pas_len_ - 3, "and", 3);
            v = v - 1;
          }
          write_value_at_once(v);
          return;
        }
        if (last_word_is("and") || last_word_is("shl") || last_word_is("shr")) {
          write_value_at_once(v);
          return;
        }
      }
      held_prefix_ = ' ';
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      break_pos_ = pas_len_;
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::after_symbol: {
      if (pas_len_ == break_pos_ + 1 && (pas_line_[static_cast<size_t>(break_pos_)] == '*' ||
                                         pas_line_[static_cast<size_t>(break_pos_)] == '/')) {
        write_value_at_once(v);
        return;
      }
      held_prefix_ = 0;
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      break_pos_ = pas_len_;
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::pending_sign:
      held_prefix_ = '+';
      held_value_ = wrap_mul(held_addend_, v);
      fold_state_ = FoldState::pending_value;
      return;
    case FoldState::pending_value:
      reporter_.report_error("! Two numbers occurred without a sign between them");
      held_addend_ = v;
      fold_state_ = FoldState::pending_two_values;
      return;
    case FoldState::pending_value_sign:
      held_addend_ = wrap_mul(held_addend_, v);
      fold_state_ = FoldState::pending_two_values;
      return;
    case FoldState::pending_two_values:
      held_value_ = wrap_add(held_value_, held_addend_);
      held_addend_ = v;
      reporter_.report_error("! Two numbers occurred without a sign between them");
      return;
    case FoldState::no_break:
      write_value_at_once(v);
      return;
  }
}

void PascalWriter::write_program() {
  int c = -1;
  for (;;) {
    if (c < 0) {
      if (expander_.expansion_depth() == 0) return;
      c = next();
    }
    c = dispatch(c);
  }
}

void PascalWriter::finish() {
  break_pos_ = pas_len_;
  semi_pos_ = 0;
  flush_pas_line();
}

// Writes one token; returns the token that ended a number, a fraction or a
// string when it still has to be dispatched, otherwise -1.
int PascalWriter::dispatch(int c) {
  if (c == 0) return -1;
  if (is_letter(c)) {
    contribution_[1] = static_cast<uint8_t>(c);
    emit_item(item_word, 1);
    return -1;
  }
  if (is_digit(c)) {
    int32_t v = 0;
    while (is_digit(c)) {
      if (v >= 214748364)
        reporter_.report_error("! Constant too big");
      else
        v = 10 * v + (c - '0');
      c = next();
    }
    emit_value(v);
    if (c == 'e' || c == 'E') return read_fraction(c, 0);
    return c;
  }
  switch (c) {
    case x_identifier:
      write_identifier();
      return -1;
    case x_octal:
      return read_number(next(), 8, 268435456);
    case x_hex:
      return read_number(next(), 16, 134217728);
    case x_number:
      emit_value(expander_.output_value);
      return -1;
    case x_check_sum:
      emit_value(pool_.pool_sum());
      return -1;
    case '.': {
      int d = next();
      if (d == '.') {
        contribution_[1] = '.';
        contribution_[2] = '.';
        emit_item(item_text, 2);
        return -1;
      }
      if (is_digit(d)) {
        contribution_[1] = '.';
        return read_fraction(d, 1);
      }
      emit_item(item_symbol, '.');
      return d;
    }
    case '+':
      emit_sign(1);
      return -1;
    case '-':
      emit_sign(-1);
      return -1;
    case x_assign:
    case x_unequal:
    case x_at_most:
    case x_at_least:
    case x_double_equals:
    case x_range: {
      const char* text = c == x_assign          ? ":="
                         : c == x_unequal       ? "<>"
                         : c == x_at_most       ? "<="
                         : c == x_at_least      ? ">="
                         : c == x_double_equals ? "=="
                                                : "..";
      contribution_[1] = static_cast<uint8_t>(text[0]);
      contribution_[2] = static_cast<uint8_t>(text[1]);
      emit_item(item_text, 2);
      return -1;
    }
    case '\'':
      return read_string();
    case x_comment_open:
      emit_item(item_symbol, comment_depth_ == 0 ? '{' : '[');
      comment_depth_ = (comment_depth_ + 1) & 0xFF;
      return -1;
    case x_comment_close:
      if (comment_depth_ > 0) {
        --comment_depth_;
        emit_item(item_symbol, comment_depth_ == 0 ? '}' : ']');
      } else {
        reporter_.report_error("! Extra @}");
      }
      return -1;
    case x_section_mark:
      write_section_mark(expander_.output_value);
      return -1;
    case x_join:
      emit_item(item_fraction, 0);
      fold_state_ = FoldState::no_break;
      return -1;
    case x_verbatim:
      read_verbatim();
      return -1;
    case x_force_line:
      emit_item(item_text, 0);
      while (pas_len_ > 0) {
        if (pas_len_ <= pas_line_width) break_pos_ = pas_len_;
        flush_pas_line();
      }
      fold_state_ = FoldState::after_symbol;
      return -1;
    case x_asm_begin:
      start_assembling();
      return -1;
    case x_asm_end:
      end_assembling();
      return -1;
    default:
      break;
  }
  if (c < 128 && std::strchr(symbol_chars, c) != nullptr) {
    emit_item(item_symbol, c);
    return -1;
  }
  reporter_.report_error("! Can't output ASCII code " + std::to_string(c));
  return -1;
}

int PascalWriter::read_number(int c, int base, int32_t limit) {
  int32_t v = 0;
  for (;;) {
    int digit;
    if (c >= '0' && c <= '9' && c - '0' < base)
      digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    if (v >= limit)
      reporter_.report_error("! Constant too big");
    else
      v = base * v + digit;
    c = next();
  }
  emit_value(v);
  return c;
}

int PascalWriter::read_fraction(int c, int k) {
  for (;;) {
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c == 'e' ? 'E' : c);
    bool exponent = contribution_[static_cast<size_t>(k)] == 'E';
    c = next();
    if (exponent && (c == '+' || c == '-')) {
      if (k < pas_line_width) ++k;
      contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c);
      c = next();
    }
    if (!(c == 'E' || c == 'e' || is_digit(c))) break;
  }
  if (k == pas_line_width) reporter_.report_error("! Fraction too long");
  emit_item(item_fraction, k);
  return c;
}

int PascalWriter::read_string() {
  int k = 1;
  contribution_[1] = '\'';
  for (;;) {
    int c = next();
    if (c == 0 && expander_.expansion_depth() == 0) break;
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c);
    if (c == '\'') break;
  }
  if (k == pas_line_width) reporter_.report_error("! String too long");
  emit_item(item_text, k);
  int c = next();
  if (c == '\'') fold_state_ = FoldState::no_break;
  return c;
}

void PascalWriter::read_verbatim() {
  int k = 0;
  for (;;) {
    int c = next();
    if (c == 0 && expander_.expansion_depth() == 0) break;
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c);
    if (c == x_verbatim) break;
  }
  if (k == pas_line_width) reporter_.report_error("! Verbatim string too long");
  emit_item(item_text, std::max(0, k - 1));
}

void PascalWriter::write_identifier() {
  NameRef p = static_cast<NameRef>(expander_.output_value);
  int l = names_.length(p);
  const uint8_t* name = names_.chars(p);
  int k = 0;
  if (std::memchr(name, '_', static_cast<size_t>(l)) == nullptr) {
    k = std::min(l, 30);
    std::memcpy(contribution_.data() + 1, name, static_cast<size_t>(k));
  } else {
    for (int i = 0; i < l && k < 30; ++i) {
      uint8_t ch = name[i];
      if (ch != '_') contribution_[static_cast<size_t>(++k)] = ch;
    }
  }
  emit_item(item_word, k);
}

void PascalWriter::write_section_mark(int32_t v) {
  bool nested = comment_depth_ != 0;
  emit_item(item_symbol, nested ? '[' : '{');
  if (v > 0) {
    emit_value(v);
    emit_item(item_symbol, ':');
  } else {
    emit_item(item_symbol, ':');
    emit_value(-v);
  }
  emit_item(item_symbol, nested ? ']' : '}');
}

void PascalWriter::start_assembling() {
  if (assembling_) {
    reporter_.report_error("! Already assembling");
    return;
  }
  assembler_.start_inline_input();
  break_pos_ = pas_len_;
  semi_pos_ = 0;
  flush_pas_line();
  assembling_ = true;
}

void PascalWriter::end_assembling() {
  if (!assembling_) {
    reporter_.report_error("! Not in assembler mode");
    return;
  }
  emit_item(item_fraction, 0);
  break_pos_ = pas_len_;
  semi_pos_ = 0;
  flush_pas_line();
  assembling_ = false;
  if (!assembler_.assemble_inline(options_.comments_in_inlines)) reporter_.mark_warning();
  copy_object_code();
}

// Object code goes into the file line by line as the assembler broke it.
// A line too long for the line buffer is cut after its last "/", so that no
// value is split, or where it stands when it has none.
void PascalWriter::copy_object_code() {
  const char* code = assembler_.object_code();
  int length = assembler_.object_code_length();
  for (int i = 0; i < length; ++i) {
    uint8_t ch = static_cast<uint8_t>(code[i]);
    if (ch == 13) {
      break_pos_ = pas_len_;
      semi_pos_ = 0;
      flush_pas_line();
    } else if (ch != 10) {
      if (pas_len_ >= object_line_limit) cut_object_line();
      append(ch);
    }
  }
}

}  // namespace lit

namespace lit {

void PascalWriter::cut_object_line() {
  int cut = pas_len_;
  while (cut > 0 && pas_line_[static_cast<size_t>(cut - 1)] != '/') --cut;
  if (cut == 0) cut = pas_len_;
  write_file_line(cut);
  std::memmove(pas_line_.data(), pas_line_.data() + cut, static_cast<size_t>(pas_len_ - cut));
  pas_len_ -= cut;
  break_pos_ = 0;
  semi_pos_ = 0;
}

}  // namespace lit
