// Identifiers and reserved words as PRINTOR writes them (\\{name}, \|x,
// \&{name}), and their links: every one in the code links to its entry in
// the index, where the index has one.
#include "lithtml/chars.h"
#include "lithtml/renderer.h"

namespace lithtml {
namespace {

// "{name}" at p: letters, digits and "\_" only, each "\_" taken as "_".
// Returns the position after the closing brace, or nullptr if there is no
// such name.
const char* braced_name(const char* p, const char* end, std::string& name) {
  if (p == end || *p != '{') return nullptr;
  name.clear();
  for (const char* q = p + 1; q < end;) {
    char c = *q;
    if (is_letter(c) || is_digit(c)) {
      name += c;
      ++q;
    } else if (c == '\\' && q + 1 < end && q[1] == '_') {
      name += '_';
      q += 2;
    } else if (c == '}') {
      return q + 1;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

// The anchor of a name: "x-" for an identifier, "r-" for a reserved word.
std::string Renderer::anchor_of(char kind, std::string_view name) {
  std::string anchor(1, kind == '&' ? 'r' : 'x');
  anchor += '-';
  anchor += name;
  return anchor;
}

// \\{name} (kind '\\') or \&{name} (kind '&') taken in one go, without a
// group; anything else is left to the general path.
bool Renderer::braced_identifier(char kind) {
  std::string name;
  const char* after = braced_name(in_.p, in_.end, name);
  if (after == nullptr) return false;
  in_.p = after;
  write_identifier(kind, name);
  return true;
}

// \|x: an identifier of one letter, in the index \|{x}.
bool Renderer::letter_identifier() {
  if (in_.at(0) == '{') return braced_identifier('\\');
  if (!is_letter(in_.at(0))) return false;
  std::string name(1, *in_.p);
  ++in_.p;
  write_identifier('\\', name);
  return true;
}

void Renderer::write_identifier(char kind, std::string_view name) {
  std::string& o = out_.text();
  if (math_.on()) o += math_.space_before(Atom::ord);
  std::string anchor;
  if (setup_.known != nullptr && !out_.in_link() && out_.region() != Region::index) {
    anchor = anchor_of(kind, name);
    if (setup_.known->anchors.count(anchor) == 0) anchor.clear();
  }
  if (!anchor.empty()) {
    o += "<a class=\"x\" href=\"#";
    o += anchor;
    o += "\">";
  }
  o += kind == '&' ? "<b>" : "<i>";
  o += name;
  o += kind == '&' ? "</b>" : "</i>";
  if (!anchor.empty()) o += "</a>";
  state_ = State::mid;
}

// The anchor of the index entry that begins at the reading position: the
// entry's name, if it is an identifier or a reserved word that no earlier
// entry has; else none.
std::string Renderer::entry_anchor() {
  if (in_.at(0) != '\\') return {};
  char kind = static_cast<char>(in_.at(1));
  std::string name;
  if (kind == '|' && is_letter(in_.at(2))) {
    name = std::string(1, in_.p[2]);
  } else if ((kind != '\\' && kind != '&' && kind != '|') ||
             braced_name(in_.p + 2, in_.end, name) == nullptr) {
    return {};
  }
  if (kind == '|') kind = '\\';
  std::string anchor = anchor_of(kind, name);
  if (!found_.anchors.insert(anchor).second) return {};
  return anchor;
}

}  // namespace lithtml
