// The control symbols (\\ and one character that is no letter): names,
// strings, spaces, escaped characters, the layout macros of code parts.
#include "formatter/qel_macros.h"
#include "lithtml/chars.h"
#include "lithtml/html_text.h"
#include "lithtml/renderer.h"

namespace lithtml {

namespace qel = lit::formatter::qel;
namespace {

constexpr std::string_view kThin = "\u2009";
constexpr std::string_view kMedium = "\u2005";

}  // namespace

// start points at the backslash, c is the byte at start + 1, and in_.p already stands behind it.
void Renderer::control_symbol(unsigned char c, const char* start) {
  if (string_) {
    // Inside a string every escaped character stands for itself.
    if (c >= 0x80) {
      // Steps back onto c, because utf8_char has to see the sequence from its first byte.
      --in_.p;
      utf8_char();
    } else if (c < 0x20 || c == 0x7F) {
      bad_bytes(1);
      emit(kReplacement);
    } else {
      emit_escaped(std::string_view(start + 1, 1));
    }
    return;
  }
  switch (c) {
    // The labels are computed from the macro names at compile time, so two macros given the same
    // character here would not compile. The forms are tried in turn: a braced identifier, then any
    // argument, and only then is the macro shown as written.
    case qel::symbol_of(qel::identifier):
      if (!braced_identifier('\\') && !argument(GroupKind::ident)) show_as_written(qel::identifier);
      return;
    case qel::symbol_of(qel::one_letter):
      if (!letter_identifier() && !argument(GroupKind::ident)) show_as_written(qel::one_letter);
      return;
    case qel::symbol_of(qel::reserved_word):
      // The same macro is a reserved word before a brace and a plain ampersand otherwise. The
      // result of argument can be ignored, as it cannot fail when a { comes next.
      if (in_.at(0) == '{') {
        if (!braced_identifier('&')) argument(GroupKind::reserved);
      } else {
        emit_atom(Atom::ord, "&amp;");
      }
      return;
    case qel::symbol_of(qel::typewriter):
      if (!argument(GroupKind::string)) show_as_written(qel::typewriter);
      return;
    case qel::symbol_of(qel::verbatim):
      if (!argument(GroupKind::verbatim)) show_as_written(qel::verbatim);
      return;
    case qel::symbol_of(qel::custom_index):
      if (!argument(GroupKind::custom)) show_as_written(qel::custom_index);
      return;
    case qel::symbol_of(qel::control_space):
      emit_atom(Atom::none, " ");
      return;
    case qel::symbol_of(qel::thin_space):
      emit(kThin);
      return;
    case ';':
      emit(kMedium);
      return;
    case qel::symbol_of(qel::index_entry):
      // In the two lists at the end this macro starts an entry; anywhere else it is only a space.
      if (out_.region() == Region::index || out_.region() == Region::names) {
        list_entry();
      } else {
        emit(kMedium);
      }
      return;
    case '!':
    case '/':
    case '-':
    case qel::symbol_of(qel::loop_mark):
      return;
    case '{':
      emit_atom(Atom::open, "{");
      return;
    case '}':
      emit_atom(Atom::close, "}");
      return;
    case '$':
    case '%':
    case '#':
    case '_':
    case '@':
      emit_atom(Atom::ord, std::string_view(start + 1, 1));
      return;
    case '^':
      emit_atom(Atom::ord, "\u2191");  // the pointer arrow
      return;
    case qel::symbol_of(qel::changed_mark):
      emit(kChangeMark);
      return;
    case qel::symbol_of(qel::defining_section):
      // Outside a list of section numbers this leaves the switch and is shown as written at the
      // end, like an accent that finds no letter.
      if (ref_here()) {
        ref_number(true);
        return;
      }
      break;
    case qel::symbol_of(qel::forced_break):
      emit("<span class=\"pbr\" title=\"line break in the Pascal file\">\u21B5</span>");
      return;
    case qel::symbol_of(qel::check_sum):
      emit("<span class=\"t\">@$</span>");
      return;
    case qel::symbol_of(qel::layout[0]):
    case qel::symbol_of(qel::layout[1]):
    case qel::symbol_of(qel::layout[2]):
    case qel::symbol_of(qel::layout[3]):
    case qel::symbol_of(qel::layout[4]):
    case qel::symbol_of(qel::layout[5]):
    case qel::symbol_of(qel::layout[6]):
      layout(c);
      return;
    case '\'':
    case '`':
    case '"':
      if (accent(c)) return;
      break;
    default:
      break;
  }
  if (c >= 0x80 || c < 0x20 || c == 0x7F) {
    // A backslash before a byte that is no character: show both.
    show_as_written("\\");
    --in_.p;
    return;
  }
  show_as_written(std::string_view(start, 2));
}

// The layout macros. Outside a code part (in a hand-made document) a break
// is a blank and the indentation is ignored.
void Renderer::layout(unsigned char c) {
  bool code = out_.region() == Region::code;
  switch (c) {
    case '1':
      if (code) out_.lines().indent();
      return;
    case '2':
      if (code) out_.lines().outdent();
      return;
    case '3':
      // The digit after \3 belongs to the macro and must not be printed: \35x gives a possible
      // break and then x.
      if (is_digit(in_.at(0))) ++in_.p;
      out_.append_if_open("<wbr>");
      return;
    case '4':
      if (code) out_.lines().back();
      return;
    case '5':
      out_.append_if_open(" ");
      return;
    default:
      if (code) {
        // Only \6 and \7 get here in practice, as the other digits have their own cases; \7 also
        // asks for a gap before the next line.
        break_line(c == '7');
      } else {
        out_.append_if_open(" ");
      }
      return;
  }
}

}  // namespace lithtml
