/*
 * Pulls expanded tokens and sends them as items to the folder, which spaces them into the output
 * line. The loop hands a token to dispatch, and a reader that has to look one token ahead returns
 * that token, so it is dispatched next instead of a fresh pull. Spelled-out items are gathered in
 * contribution_, from position 1. piece_ remembers from token to token whether a string piece was
 * just written, so the folder can be told, before the next item is sent, that the two must touch.
 * finish has to come after write_program, to write the last line.
 */
#include "extractor/pascal_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/char_classes.h"
#include "extractor/tokens.h"

namespace lit::extractor {

namespace {
// Characters that dispatch sends on as one-character items when no case of its switch has taken
// them. One that is neither here nor handled earlier, such as "~", is reported and left out.
constexpr const char* symbol_chars = "!\"#$%&()*,/:;<=>?@[\\]^_`{|";
// The characters of symbol_chars as a table, so a symbol is told by one look.
constexpr std::array<bool, 128> make_symbol_table() {
  std::array<bool, 128> t{};
  for (const char* q = symbol_chars; *q != 0; ++q) t[static_cast<size_t>(*q)] = true;
  return t;
}
constexpr std::array<bool, 128> is_symbol = make_symbol_table();
}  // namespace

// Members are built in the order the header declares them: folder_ takes line_, and bridge_ takes
// both, so that order must hold.
PascalWriter::PascalWriter(Reporter& reporter, ExtractorNames& names, Expander& expander,
                           const StringPool& pool, assembler::InlineAssembler& assembler,
                           const OutputOptions& options, int32_t& line_number)
    : reporter_(reporter),
      expander_(expander),
      pool_(pool),
      forms_(names),
      line_(reporter, line_number),
      folder_(reporter, line_, options),
      bridge_(reporter, line_, folder_, assembler, options) {}

void PascalWriter::write_program() {
  // A negative c means that no token is waiting; otherwise c is the one dispatch handed back.
  int c = -1;
  for (;;) {
    if (c < 0) {
      // Only the end of the program gives 0, and asked again at its end
      // the expander gives 0 and does nothing.
      c = next();
      if (c == 0 && expander_.expansion_depth() == 0) return;
    }
    // An identifier, the usual item, needs nothing of what dispatch looks
    // at first.
    if (c == x_identifier) {
      // Repeats what dispatch does before its switch, except for saving the old piece_: a whole
      // identifier never continues a run of string pieces, so it only ends one.
      if (observed_build && observer_) observer_->item_begins();
      piece_ = StringPiece::none;
      write_identifier();
      c = -1;
      continue;
    }
    c = dispatch(c);
  }
}

void PascalWriter::finish() {
  line_.write_whole_line();
}

// Writes one token; returns the token that ended a number, a fraction or a
// string when it still has to be dispatched, otherwise -1.
int PascalWriter::dispatch(int c) {
  // Returns before piece_ is reset, so a 0 met inside an expansion does not break a run: the
  // number of a macro can still follow its "#".
  if (c == 0) return -1;
  if (observed_build && observer_) observer_->item_begins();
  // Every token ends the run unless its branch sets piece_ again, hence the copy of the old state.
  const StringPiece before = piece_;
  piece_ = StringPiece::none;
  if (is_letter(c)) {
    contribution_[1] = static_cast<uint8_t>(c);
    // Only a single letter joins the "^", as in ^M; a longer name arrives as x_identifier and may
    // go on the next line.
    if (before == StringPiece::after_caret) {
      folder_.touch_next();
      piece_ = StringPiece::code;
    }
    emit_text(item_word, 1);
    return -1;
  }
  if (is_digit(c)) {
    int32_t v = 0;
    while (is_digit(c)) {
      // Keeps 10 * v + 9 within 32 bits: from 214748363 the largest result is 2147483639. Past the
      // limit the digit is dropped and v stays as it is.
      if (v >= 214748364)
        reporter_.report_error("! Constant too big");
      else
        v = 10 * v + (c - '0');
      c = next();
    }
    emit_number(v, before);
    // In 1E-3 the 1 goes out as a value and "E-3" follows as a fraction item. The number is then
    // no character code, so the run ends here.
    if (c == 'e' || c == 'E') {
      piece_ = StringPiece::none;
      return read_fraction(c, 0);
    }
    return c;
  }
  switch (c) {
    case x_identifier:
      write_identifier();
      return -1;
    case x_octal:
      // The limits are 2^28 and 2^27, the first values that overflow when another digit is added:
      // 8 * (2^28 - 1) + 7 and 16 * (2^27 - 1) + 15 both give 2^31 - 1.
      return read_number(next(), 8, 268435456, before);
    case x_hex:
      return read_number(next(), 16, 134217728, before);
    case x_number:
      emit_number(expander_.output_value, before);
      return -1;
    case x_check_sum:
      emit_number(pool_.pool_sum(), before);
      return -1;
    case '.': {
      // One token ahead tells ".." from a fraction and from a plain dot. For .5 the dot is already
      // in position 1, so read_fraction goes on from there.
      int d = next();
      if (d == '.') {
        contribution_[1] = '.';
        contribution_[2] = '.';
        emit_text(item_text, 2);
        return -1;
      }
      if (is_digit(d)) {
        contribution_[1] = '.';
        return read_fraction(d, 1);
      }
      folder_.emit_item(item_symbol, '.');
      return d;
    }
    case '+':
      folder_.emit_sign(1);
      return -1;
    case '-':
      folder_.emit_sign(-1);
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
      emit_text(item_text, 2);
      return -1;
    }
    case '\'': {
      // After a code, a long run may still be split with "+". Between two quoted strings it may
      // not: 'a''b' is one constant, and 'a'+'b' would lose its apostrophe.
      if (before == StringPiece::code)
        folder_.touch_next_piece();
      else if (before == StringPiece::quoted)
        folder_.touch_next();
      int after = read_string();
      piece_ = StringPiece::quoted;
      return after;
    }
    case '#':
    case '^':
      if (before == StringPiece::quoted || before == StringPiece::code) folder_.touch_next_piece();
      folder_.emit_item(item_symbol, c);
      piece_ = c == '#' ? StringPiece::after_hash : StringPiece::after_caret;
      return -1;
    case x_comment_open:
      // Inner comments become brackets, because a nested "}" would end the outer Pascal comment.
      folder_.emit_item(item_symbol, comment_depth_ == 0 ? '{' : '[');
      comment_depth_ = (comment_depth_ + 1) & 0xFF;
      return -1;
    case x_comment_close:
      if (comment_depth_ > 0) {
        --comment_depth_;
        folder_.emit_item(item_symbol, comment_depth_ == 0 ? '}' : ']');
      } else {
        reporter_.report_error("! Extra @}");
      }
      return -1;
    case x_section_mark:
      write_section_mark(expander_.output_value);
      return -1;
    case x_join:
      // An item of no characters, then the join: "a", x_join, "b" comes out as "ab", without the
      // blank two words would get.
      folder_.emit_item(item_fraction, 0);
      folder_.join_next();
      return -1;
    case x_verbatim:
      read_verbatim();
      return -1;
    case x_force_line:
      // The folder may still hold back a value to fold, so an empty item is sent before the line
      // is emptied.
      folder_.emit_item(item_text, 0);
      line_.write_out();
      folder_.restart_after_line_end();
      return -1;
    case x_eight_bit:  // only strings hold these; should one stand alone, it is kept
      folder_.emit_item(item_symbol, character_of(c));
      return -1;
    case x_asm_begin:
      bridge_.start_assembling();
      return -1;
    case x_asm_end:
      bridge_.end_assembling();
      return -1;
    default:
      break;
  }
  if (c > 0 && c < 128 && is_symbol[static_cast<size_t>(c)]) {
    // ^[ (escape), ^\ and ^] are control characters as ^M is.
    if (before == StringPiece::after_caret && (c == '[' || c == '\\' || c == ']')) {
      folder_.touch_next();
      piece_ = StringPiece::code;
    }
    folder_.emit_item(item_symbol, c);
    return -1;
  }
  reporter_.report_error("! Can't output ASCII code " + std::to_string(c));
  return -1;
}

// The character a token of a string or verbatim string stands for.
uint8_t PascalWriter::character_of(int c) const {
  if (c == x_eight_bit) return static_cast<uint8_t>(expander_.output_value);
  return static_cast<uint8_t>(c);
}

// A value right after "#" is the code of a character: it touches the "#".
void PascalWriter::emit_number(int32_t v, StringPiece before) {
  if (before == StringPiece::after_hash) {
    folder_.touch_next();
    piece_ = StringPiece::code;
  }
  folder_.emit_value(v);
}

// Takes the first token after the octal or hexadecimal mark and returns the one that ended the
// number. No digit at all gives 0; a digit outside the base, or a small a to f, ends it.
int PascalWriter::read_number(int c, int base, int32_t limit, StringPiece before) {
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
  emit_number(v, before);
  return c;
}

int PascalWriter::read_fraction(int c, int k) {
  for (;;) {
    // From 72 characters on, k stands still and each new character replaces the one in position
    // 72, so the array is never overrun.
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c == 'e' ? 'E' : c);
    bool exponent = contribution_[static_cast<size_t>(k)] == 'E';
    c = next();
    // A sign belongs to the number only straight after the E; anywhere else it ends the fraction.
    if (exponent && (c == '+' || c == '-')) {
      if (k < pas_line_width) ++k;
      contribution_[static_cast<size_t>(k)] = static_cast<uint8_t>(c);
      c = next();
    }
    if (!(c == 'E' || c == 'e' || is_digit(c))) break;
  }
  if (k == pas_line_width) reporter_.report_error("! Fraction too long");
  emit_text(item_fraction, k);
  return c;
}

// Reads up to the next apostrophe, so 'It''s' arrives as two strings. The token after the string
// is fetched to see whether another one touches it, and then returned for dispatch. In a string
// that is too long, the closing apostrophe lands in position 72 and is kept.
int PascalWriter::read_string() {
  int k = 1;
  contribution_[1] = '\'';
  for (;;) {
    int c = next();
    if (c == 0 && expander_.expansion_depth() == 0) break;
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = character_of(c);
    if (c == '\'') break;
  }
  // Also true when the string has exactly 72 characters and nothing was lost.
  if (k == pas_line_width) reporter_.report_error("! String too long");
  emit_text(item_text, k);
  int c = next();
  if (c == '\'') folder_.join_next();
  return c;
}

void PascalWriter::read_verbatim() {
  int k = 0;
  for (;;) {
    int c = next();
    if (c == 0 && expander_.expansion_depth() == 0) break;
    if (k < pas_line_width) ++k;
    contribution_[static_cast<size_t>(k)] = character_of(c);
    if (c == x_verbatim) break;
  }
  if (k == pas_line_width) reporter_.report_error("! Verbatim string too long");
  // k counts the closing mark as well, which is not sent. It is 0 when the program ends right
  // after the opening mark.
  emit_text(item_text, std::max(0, k - 1));
}

void PascalWriter::write_identifier() {
  IdentifierForm form = forms_.form(static_cast<NameRef>(expander_.output_value));
  folder_.emit_item(item_word, form.length, form.chars);
}

// A positive v gives {12:}, and -12 gives {:12}. Inside a comment the braces become brackets, so
// that the outer comment stays open.
void PascalWriter::write_section_mark(int32_t v) {
  bool nested = comment_depth_ != 0;
  folder_.emit_item(item_symbol, nested ? '[' : '{');
  if (v > 0) {
    folder_.emit_value(v);
    folder_.emit_item(item_symbol, ':');
  } else {
    folder_.emit_item(item_symbol, ':');
    folder_.emit_value(-v);
  }
  folder_.emit_item(item_symbol, nested ? ']' : '}');
}

}  // namespace lit::extractor
