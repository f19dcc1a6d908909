/*
 * Turns the source of one section into stored token texts. read_section skips commentary, takes
 * definitions for as long as they follow, and then has read_text collect the Pascal part, which is
 * linked to its section name or to the program. The code that stopped one step travels to the next
 * in pending_code, so a step must leave it set before the caller tests it. Closing a text puts its
 * number in last_text, which the caller reads straight away.
 */
#include "extractor/section_reader.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/char_classes.h"
#include "common/char_table.h"

namespace lit::extractor {

namespace {
// Values are accumulated in 32-bit arithmetic that wraps around.
int32_t add_signed(int32_t acc, int32_t sign, int32_t v) {
  // Negating in unsigned arithmetic avoids signed overflow: with acc 10, sign -1 and v 3 the term
  // is 4294967293, and the sum wraps to 7.
  uint32_t term = sign < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(acc) + term);
}
}  // namespace

SectionReader::SectionReader(Lexer& lexer, LineBuffer& line, Reporter& reporter,
                             ExtractorNames& names, TokenMemory& tokens, int& current_section)
    : lexer_(lexer),
      line_(line),
      reporter_(reporter),
      names_(names),
      tokens_(tokens),
      current_section_(current_section) {}

// Reads the name from the line buffer, so it must run before another token is fetched and moves
// lex_start and lex_end.
NameRef SectionReader::lookup_token_name() {
  return names_.lookup_name(kind_ordinary, line_.line_buf.data() + lexer_.lex_start,
                            lexer_.lex_end - lexer_.lex_start, lexer_.double_count);
}

NameRef SectionReader::lookup_definition_name(NameKind kind) {
  return names_.lookup_name(kind, definition_name_.data(), definition_length_,
                            definition_double_count_);
}

// Commentary, format definitions and control texts are passed over; a
// section name ends the commentary.
void SectionReader::skip_commentary() {
  // Relies on the order of the codes: x_definition, x_program and x_section_name must lie above
  // x_format to end the loop, and the starting value 0 must not.
  while (pending_code <= x_format) {
    pending_code = lexer_.skip_to_control();
    if (pending_code == x_section_name) {
      // Stepping back over the two characters of the control code lets next_token scan the section
      // name whole and set current_section_name.
      line_.line_pos -= 2;
      pending_code = lexer_.next_token();
    }
  }
}

void SectionReader::read_section() {
  ++current_section_;
  if (observed_build && observer_) observer_->section_started();
  pending_code = 0;
  skip_commentary();
  while (pending_code == x_definition) {
    take_definition();
    skip_commentary();
  }
  NameRef name;
  if (pending_code == x_program) {
    name = 0;
  } else if (pending_code == x_section_name) {
    name = lexer_.current_section_name;
    int t = lexer_.next_token();
    while (t == '+') t = lexer_.next_token();
    if (t != '=' && t != x_double_equals) {
      reporter_.report_error("! Pascal text flushed, = sign is missing");
      while (lexer_.skip_to_control() != x_new_section) {
      }
      pending_code = x_new_section;
      return;
    }
  } else {
    return;
  }
  // The number goes into the still open text, so it becomes the first token of the piece that
  // read_text continues and closes.
  tokens_.store_section_number(current_section_);
  read_text(TextContext::pascal_part);
  tokens_.link_section_text(name, static_cast<uint32_t>(tokens_.last_text));
}

void SectionReader::take_definition() {
  int t = lexer_.next_token();
  if (t != x_identifier) {
    reporter_.report_error("! Definition flushed, must start with identifier of length > 1");
    // Handing the code back lets read_section go on from it: another x_definition starts a new
    // definition, and anything up to x_format is skipped.
    pending_code = t;
    return;
  }
  // The name is copied because the tokens after it decide its kind, and only then can it be looked
  // up.
  definition_length_ = lexer_.lex_end - lexer_.lex_start;
  definition_double_count_ = lexer_.double_count;
  std::memcpy(definition_name_.data(), line_.line_buf.data() + lexer_.lex_start,
              static_cast<size_t>(definition_length_));
  t = lexer_.next_token();
  if (t == '=') {
    read_numeric_definition(lookup_definition_name(kind_numeric));
    return;
  }
  if (t == x_double_equals) {
    read_macro(kind_simple);
    return;
  }
  if (t == '(' || t == '[') {
    // A failed test below falls through to the common error with t at the offending token, which
    // then becomes pending_code.
    NameKind kind = t == '(' ? kind_parametric : kind_array_parametric;
    int closing = t == '(' ? ')' : ']';
    t = lexer_.next_token();
    if (t == '#') {
      t = lexer_.next_token();
      if (t == closing) {
        t = lexer_.next_token();
        if (t == '=') {
          reporter_.report_error("! Use == for macros");
          t = x_double_equals;
        }
        if (t == x_double_equals) {
          read_macro(kind);
          return;
        }
      }
    }
  }
  reporter_.report_error("! Definition flushed since it starts badly");
  pending_code = t;
}

void SectionReader::read_macro(NameKind kind) {
  NameRef p = lookup_definition_name(kind);
  read_text(kind == kind_simple ? TextContext::macro_body : TextContext::parametric_macro_body);
  names_.set_meaning(p, static_cast<uint32_t>(tokens_.last_text));
  // A zero link keeps a macro body out of the section chains, whose last piece carries
  // section_end_mark instead.
  tokens_.text_next[tokens_.last_text] = 0;
}

void SectionReader::flush_numeric_definition() {
  reporter_.report_error("! Improper numeric definition will be flushed");
  do {
    pending_code = lexer_.skip_to_control();
  } while (pending_code < x_format);
  if (pending_code == x_section_name) {
    line_.line_pos -= 2;
    pending_code = lexer_.next_token();
  }
}

// Sums signed terms. The sign applies to the next term only and then returns to 1, so 10-3+4 goes
// 10, 7, 11, and two minus signs in a row cancel. On a bad token the sum becomes 0, but the name
// still gets a meaning.
void SectionReader::read_numeric_definition(NameRef p) {
  int32_t acc = 0;
  int32_t sign = 1;
  int t = lexer_.next_token();
  for (;;) {
    if (is_digit(t)) {
      int32_t v = 0;
      do {
        v = static_cast<int32_t>(10u * static_cast<uint32_t>(v) + static_cast<uint32_t>(t - '0'));
        t = lexer_.next_token();
      } while (is_digit(t));
      acc = add_signed(acc, sign, v);
      sign = 1;
      continue;
    }
    if (t == x_octal || t == x_hex) {
      int32_t base = t == x_octal ? 8 : 16;
      int32_t v = 0;
      for (;;) {
        t = lexer_.next_token();
        int digit;
        if (t >= '0' && t <= '9')
          digit = t - '0';
        else if (base == 16 && t >= 'A' && t <= 'F')
          digit = t - 'A' + 10;
        else
          break;
        if (digit >= base) break;
        v = static_cast<int32_t>(static_cast<uint32_t>(base) * static_cast<uint32_t>(v) +
                                 static_cast<uint32_t>(digit));
      }
      acc = add_signed(acc, sign, v);
      sign = 1;
      continue;
    }
    if (t == x_identifier) {
      NameRef q = lookup_token_name();
      if (names_.name_kind[q] == kind_numeric) {
        acc = add_signed(acc, sign, numeric_value(names_.name_meaning[q]));
        sign = 1;
        t = lexer_.next_token();
        continue;
      }
      flush_numeric_definition();
      acc = 0;
      break;
    }
    if (t == '+') {
      t = lexer_.next_token();
      continue;
    }
    if (t == '-') {
      sign = -sign;
      t = lexer_.next_token();
      continue;
    }
    if (t >= x_format && t <= x_new_section) {
      pending_code = t;
      break;
    }
    if (t == ';') {
      reporter_.report_error("! Omit semicolon in numeric definition");
      t = lexer_.next_token();
      continue;
    }
    flush_numeric_definition();
    acc = 0;
    break;
  }
  // Leaves -32767 to 32767, stored as 1 to 65535; a sum outside is reported and replaced by 0,
  // stored as 32768.
  if (acc >= numeric_value_limit || acc <= -numeric_value_limit) {
    Console& con = reporter_.console();
    con.line_break();
    con.write("! Value too big: " + std::to_string(acc));
    reporter_.show_location();
    acc = 0;
  }
  names_.set_meaning(p, numeric_meaning(acc));
}

void SectionReader::read_text(TextContext context) {
  bool pascal = context == TextContext::pascal_part;
  bool parametric = context == TextContext::parametric_macro_body;
  uint8_t balance = 0;
  int t;
  // In the switch, continue goes on to the next token, while break leaves the switch and meets the
  // second break, which ends the text.
  for (;;) {
    t = lexer_.next_token();
    switch (t) {
      case '(':
        ++balance;
        tokens_.store_token_byte('(');
        continue;
      case ')':
        if (balance == 0)
          reporter_.report_error("! Extra )");
        else
          --balance;
        tokens_.store_token_byte(')');
        continue;
      case '\'':
        copy_quoted_string();
        tokens_.store_token_byte('\'');
        continue;
      case '#':
        tokens_.store_token_byte(parametric ? param_token : '#');
        continue;
      case x_identifier: {
        tokens_.store_name(lookup_token_name());
        continue;
      }
      case x_section_name:
        if (!pascal) break;
        tokens_.store_section_ref(lexer_.current_section_name);
        continue;
      case x_verbatim:
        tokens_.store_token_byte(x_verbatim);
        copy_verbatim_string();
        tokens_.store_token_byte(x_verbatim);
        continue;
      case x_definition:
      case x_format:
      case x_program:
        if (!pascal) break;
        {
          int after_at = line_.line_pos >= 1 ? line_[line_.line_pos - 1] : ' ';
          std::string msg = "! @";
          msg.push_back(printable(static_cast<uint8_t>(after_at)));
          msg += " is ignored in Pascal text";
          reporter_.report_error(msg);
        }
        continue;
      case x_new_section:
        break;
      default:
        tokens_.store_token_byte(static_cast<uint8_t>(t));
        continue;
    }
    break;
  }
  pending_code = t;
  if (balance > 0) {
    if (balance == 1)
      reporter_.report_error("! Missing )");
    else
      reporter_.report_error("! Missing " + std::to_string(balance) + " )'s");
    // The missing parentheses are supplied before the text is closed, so f((a is stored as f((a)).
    for (int i = 0; i < balance; ++i) tokens_.store_token_byte(')');
  }
  tokens_.close_text();
}

// Starting with the quote in c makes the loop store it first. A doubled quote is kept as two, so
// 'a''b' is stored up to the b with both inner quotes; the final quote is left to the caller.
void SectionReader::copy_quoted_string() {
  uint8_t c = '\'';
  for (;;) {
    tokens_.store_character(c);
    if (c == '@') {
      if (line_[line_.line_pos] == '@')
        ++line_.line_pos;
      else
        reporter_.report_error("! You should double @ signs in strings");
    }
    if (line_.line_pos >= line_.line_end) {
      reporter_.report_error("! String didn't end");
      // A closing quote followed by 0 is planted at the line end, so that the read below finds the
      // end of the string and no doubled quote.
      line_.line_pos = line_.line_end;
      line_[line_.line_pos] = '\'';
      line_[line_.line_pos + 1] = 0;
    }
    c = line_[line_.line_pos++];
    if (c == '\'') {
      if (line_[line_.line_pos] == '\'') {
        ++line_.line_pos;
        tokens_.store_token_byte('\'');
        continue;
      }
      return;
    }
  }
}

void SectionReader::copy_verbatim_string() {
  // The planted @ stops the loop when the line holds no closing one; line_pos is then past
  // line_end, which the test after the loop uses to tell the two cases apart.
  line_[line_.line_end + 1] = '@';
  for (;;) {
    uint8_t c = line_[line_.line_pos];
    if (c == '@') {
      if (line_.line_pos + 1 < line_.line_end && line_[line_.line_pos + 1] == '@') {
        tokens_.store_token_byte('@');
        line_.line_pos += 2;
        continue;
      }
      break;
    }
    tokens_.store_character(c);
    ++line_.line_pos;
  }
  if (line_.line_pos >= line_.line_end)
    reporter_.report_error("! Verbatim string didn't end");
  else if (line_[line_.line_pos + 1] != '>')
    reporter_.report_error("! You should double @ signs in verbatim strings");
  line_.line_pos += 2;
}

}  // namespace lit::extractor
