#pragma once
// The macros that stand for one symbol: the operators of pretty-printed
// Pascal (\K for the assignment, \S for the sign of a definition, ...) and
// the usual symbols and spaces of commentary (\ldots, \le, \alpha, \quad).
// Each has the text it shows and the class it has inside a formula, which
// decides the space around it there.

#include <string_view>

namespace lithtml {

// The classes of the items of a formula.
enum class Atom : unsigned char { none, ord, op, bin, rel, open, close, punct };

struct Symbol {
  std::string_view name;  // without the backslash
  std::string_view text;  // UTF-8, already safe in HTML
  Atom atom;
};

// The symbol macro of that name, or nullptr.
const Symbol* find_symbol(std::string_view name);

}  // namespace lithtml
