// The control symbols (\\ and one character that is no letter): names,
// strings, spaces, escaped characters, the layout macros of code parts.
#include "lithtml/chars.h"
#include "lithtml/html_text.h"
#include "lithtml/renderer.h"

namespace lithtml {
namespace {

constexpr std::string_view kThin = "\u2009";
constexpr std::string_view kMedium = "\u2005";

}  // namespace

void Renderer::control_symbol(unsigned char c, const char* start) {
  if (string_) {
    // Inside a string every escaped character stands for itself.
    if (c >= 0x80) {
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
    case '\\':
      if (!braced_identifier('\\') && !argument(GroupKind::ident)) show_as_written("\\\\");
      return;
    case '|':
      if (!letter_identifier() && !argument(GroupKind::ident)) show_as_written("\\|");
      return;
    case '&':
      if (in_.at(0) == '{') {
        if (!braced_identifier('&')) argument(GroupKind::reserved);
      } else {
        emit_atom(Atom::ord, "&amp;");
      }
      return;
    case '.':
      if (!argument(GroupKind::string)) show_as_written("\\.");
      return;
    case '=':
      if (!argument(GroupKind::verbatim)) show_as_written("\\=");
      return;
    case '9':
      if (!argument(GroupKind::custom)) show_as_written("\\9");
      return;
    case ' ':
      emit_atom(Atom::none, " ");
      return;
    case ',':
      emit(kThin);
      return;
    case ';':
      emit(kMedium);
      return;
    case ':':
      if (out_.region() == Region::index || out_.region() == Region::names) {
        list_entry();
      } else {
        emit(kMedium);
      }
      return;
    case '!':
    case '/':
    case '-':
    case '~':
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
    case '*':
      emit(kChangeMark);
      return;
    case '[':
      if (ref_here()) {
        ref_number(true);
        return;
      }
      break;
    case ']':
      emit("<span class=\"pbr\" title=\"line break in the Pascal file\">\u21B5</span>");
      return;
    case ')':
      emit("<span class=\"t\">@$</span>");
      return;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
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
        break_line(c == '7');
      } else {
        out_.append_if_open(" ");
      }
      return;
  }
}

}  // namespace lithtml
