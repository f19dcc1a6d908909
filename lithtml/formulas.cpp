// Formulas between dollar signs: letters in italics, operators with their
// spacing, superscripts and subscripts, and the groups that count as one
// operator, relation or large operator.
#include "lithtml/chars.h"
#include "lithtml/html_text.h"
#include "lithtml/renderer.h"

namespace lithtml {
namespace {

constexpr std::string_view kNbsp = "\u00A0";

}  // namespace

void Renderer::emit_atom(Atom a, std::string_view html) {
  std::string& o = out_.text();
  if (math_.on()) o += math_.space_before(a);
  o += html;
  state_ = State::mid;
}

void Renderer::math_char(unsigned char c) {
  if (c == ' ' || c == '\t') {
    ++in_.p;
    return;
  }
  if (is_letter(c)) {
    const char* q = in_.p;
    while (q < in_.end && is_letter(*q)) ++q;
    std::string& o = out_.text();
    o += math_.space_before(Atom::ord);
    o += "<i>";
    o.append(in_.p, q - in_.p);
    o += "</i>";
    in_.p = q;
    state_ = State::mid;
    return;
  }
  if (is_digit(c)) {
    const char* q = in_.p;
    while (q < in_.end && is_digit(*q)) ++q;
    emit_atom(Atom::ord, std::string_view(in_.p, q - in_.p));
    in_.p = q;
    return;
  }
  if (c >= 0x80) {
    utf8_char();
    return;
  }
  ++in_.p;
  if (math_operator(c)) return;
  if (c < 0x20 || c == 0x7F) {
    bad_bytes(1);
    emit_atom(Atom::ord, kReplacement);
    return;
  }
  emit_atom(Atom::ord, std::string_view(in_.p - 1, 1));
}

// The characters of a formula that are operators, brackets or scripts;
// c has been read.
bool Renderer::math_operator(unsigned char c) {
  std::string_view written(in_.p - 1, 1);
  switch (c) {
    case '(':
    case '[':
      emit_atom(Atom::open, written);
      return true;
    case ')':
    case ']':
      emit_atom(Atom::close, written);
      return true;
    case ',':
    case ';':
      emit_atom(Atom::punct, written);
      return true;
    case ':':
    case '=':
      emit_atom(Atom::rel, written);
      return true;
    case '<':
      emit_atom(Atom::rel, "&lt;");
      return true;
    case '>':
      emit_atom(Atom::rel, "&gt;");
      return true;
    case '+':
      emit_atom(Atom::bin, "+");
      return true;
    case '-':
      emit_atom(Atom::bin, "\u2212");
      return true;
    case '*':
      emit_atom(Atom::bin, "\u2217");
      return true;
    case '&':
      emit_atom(Atom::ord, "&amp;");
      return true;
    case '"':
      emit_atom(Atom::ord, "&quot;");
      return true;
    case '\'':
      emit_atom(Atom::ord, "\u2032");
      return true;
    case '~':
      emit_atom(Atom::ord, kNbsp);
      return true;
    case '^':
    case '_':
      script(c);
      return true;
    default:
      return false;
  }
}

// ^ and _: a group in braces, or the one character that follows.
void Renderer::script(unsigned char c) {
  GroupKind kind = c == '^' ? GroupKind::sup : GroupKind::sub;
  if (in_.at(0) == '{') {
    ++in_.p;
    open_group(kind);
    return;
  }
  int next = in_.at(0);
  if (next > 0x20 && next < 0x7F && next != '\\' && next != '}' && next != '$' && next != '%') {
    std::string& o = out_.text();
    o += c == '^' ? "<sup>" : "<sub>";
    if (is_letter(next)) o += "<i>";
    append_escaped(o, std::string_view(in_.p, 1));
    if (is_letter(next)) o += "</i>";
    o += c == '^' ? "</sup>" : "</sub>";
    ++in_.p;
    return;
  }
  emit_atom(Atom::ord, std::string_view(in_.p - 1, 1));
}

void Renderer::dollar() {
  if (math_.on()) {
    if (math_.display() && in_.at(0) == '$') ++in_.p;
    // the display's span is the last tag opened by it
    if (math_.display() && out_.tag_depth() > 0) out_.pop_tag();
    math_.end();
    state_ = State::mid;
    return;
  }
  bool display = in_.at(0) == '$';
  if (display) {
    ++in_.p;
    out_.push_tag("<span class=\"dm\">", "</span>");
  }
  math_.begin(display);
  state_ = State::mid;
}

// \mathbin{...} and its kin: the group counts as one operator, relation or
// large operator of the formula.
void Renderer::math_class(Atom atom, std::string_view written) {
  in_.skip_blanks();
  if (in_.at(0) == '{') {
    ++in_.p;
    open_group(GroupKind::math_atom, atom);
  } else if (!argument(GroupKind::brace)) {
    show_as_written(written);
  }
}

}  // namespace lithtml
