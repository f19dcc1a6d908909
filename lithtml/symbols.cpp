/*
 * Maps a macro name, without its backslash, to the text that shows it and the Atom class that goes
 * with it. The table is fixed at compile time, and its order is checked then too, because
 * find_symbol relies on it for a binary search. Several names may share a sign, as G, ge and geq
 * do, but each name occurs once. The text can be longer than one character, as for qquad.
 */
#include "lithtml/symbols.h"

#include <algorithm>
#include <array>

namespace lithtml {
namespace {

// Sorted by name for the binary search below.
constexpr std::array kSymbols = {
    Symbol{"Delta", "\u0394", Atom::ord},
    Symbol{"G", "\u2265", Atom::rel},  // >=
    Symbol{"Gamma", "\u0393", Atom::ord},
    Symbol{"I", "\u2260", Atom::rel},  // <>
    Symbol{"K", "\u2190", Atom::rel},  // :=
    Symbol{"L", "\u2264", Atom::rel},  // <=
    Symbol{"Lambda", "\u039B", Atom::ord},
    Symbol{"Omega", "\u03A9", Atom::ord},
    Symbol{"Phi", "\u03A6", Atom::ord},
    Symbol{"Pi", "\u03A0", Atom::ord},
    Symbol{"Psi", "\u03A8", Atom::ord},
    Symbol{"R", "\u00AC", Atom::ord},  // not
    Symbol{"Rightarrow", "\u21D2", Atom::rel},
    Symbol{"S", "\u2261", Atom::rel},  // ==, and the sign after a section name
    Symbol{"Sigma", "\u03A3", Atom::ord},
    Symbol{"Theta", "\u0398", Atom::ord},
    Symbol{"V", "\u2228", Atom::bin},  // or
    Symbol{"W", "\u2227", Atom::bin},  // and
    Symbol{"Xi", "\u039E", Atom::ord},
    Symbol{"alpha", "\u03B1", Atom::ord},
    Symbol{"approx", "\u2248", Atom::rel},
    Symbol{"ast", "\u2217", Atom::bin},
    Symbol{"backslash", "\\", Atom::ord},
    Symbol{"beta", "\u03B2", Atom::ord},
    Symbol{"bullet", "\u2022", Atom::bin},
    Symbol{"cap", "\u2229", Atom::bin},
    Symbol{"cdot", "\u00B7", Atom::bin},
    Symbol{"cdots", "\u22EF", Atom::ord},
    Symbol{"chi", "\u03C7", Atom::ord},
    Symbol{"copyright", "\u00A9", Atom::ord},
    Symbol{"cup", "\u222A", Atom::bin},
    Symbol{"delta", "\u03B4", Atom::ord},
    Symbol{"div", "\u00F7", Atom::bin},
    Symbol{"dots", "\u2026", Atom::ord},
    Symbol{"ell", "\u2113", Atom::ord},
    Symbol{"emptyset", "\u2205", Atom::ord},
    Symbol{"enspace", "\u2002", Atom::none},
    Symbol{"epsilon", "\u03B5", Atom::ord},
    Symbol{"equiv", "\u2261", Atom::rel},
    Symbol{"eta", "\u03B7", Atom::ord},
    Symbol{"exists", "\u2203", Atom::ord},
    Symbol{"forall", "\u2200", Atom::ord},
    Symbol{"gamma", "\u03B3", Atom::ord},
    Symbol{"ge", "\u2265", Atom::rel},
    Symbol{"geq", "\u2265", Atom::rel},
    Symbol{"gets", "\u2190", Atom::rel},
    Symbol{"in", "\u2208", Atom::rel},
    Symbol{"infty", "\u221E", Atom::ord},
    Symbol{"iota", "\u03B9", Atom::ord},
    Symbol{"kappa", "\u03BA", Atom::ord},
    Symbol{"lambda", "\u03BB", Atom::ord},
    Symbol{"land", "\u2227", Atom::bin},
    Symbol{"langle", "\u27E8", Atom::open},
    Symbol{"lceil", "\u2308", Atom::open},
    Symbol{"ldots", "\u2026", Atom::ord},
    Symbol{"le", "\u2264", Atom::rel},
    Symbol{"leftarrow", "\u2190", Atom::rel},
    Symbol{"leq", "\u2264", Atom::rel},
    Symbol{"lfloor", "\u230A", Atom::open},
    Symbol{"lnot", "\u00AC", Atom::ord},
    Symbol{"lor", "\u2228", Atom::bin},
    Symbol{"mid", "|", Atom::rel},
    Symbol{"mp", "\u2213", Atom::bin},
    Symbol{"mu", "\u03BC", Atom::ord},
    Symbol{"ne", "\u2260", Atom::rel},
    Symbol{"neg", "\u00AC", Atom::ord},
    Symbol{"neq", "\u2260", Atom::rel},
    Symbol{"nu", "\u03BD", Atom::ord},
    Symbol{"omega", "\u03C9", Atom::ord},
    Symbol{"phi", "\u03C6", Atom::ord},
    Symbol{"pi", "\u03C0", Atom::ord},
    Symbol{"pm", "\u00B1", Atom::bin},
    Symbol{"prod", "\u220F", Atom::op},
    Symbol{"psi", "\u03C8", Atom::ord},
    Symbol{"qquad", "\u2003\u2003", Atom::none},
    Symbol{"quad", "\u2003", Atom::none},
    Symbol{"rangle", "\u27E9", Atom::close},
    Symbol{"rceil", "\u2309", Atom::close},
    Symbol{"rfloor", "\u230B", Atom::close},
    Symbol{"rho", "\u03C1", Atom::ord},
    Symbol{"rightarrow", "\u2192", Atom::rel},
    Symbol{"sigma", "\u03C3", Atom::ord},
    Symbol{"subset", "\u2282", Atom::rel},
    Symbol{"subseteq", "\u2286", Atom::rel},
    Symbol{"sum", "\u2211", Atom::op},
    Symbol{"tau", "\u03C4", Atom::ord},
    Symbol{"theta", "\u03B8", Atom::ord},
    Symbol{"thinspace", "\u2009", Atom::none},
    Symbol{"times", "\u00D7", Atom::bin},
    Symbol{"to", "\u2192", Atom::rel},  // the range ..
    Symbol{"upsilon", "\u03C5", Atom::ord},
    Symbol{"vee", "\u2228", Atom::bin},
    Symbol{"vert", "|", Atom::ord},
    Symbol{"wedge", "\u2227", Atom::bin},
    Symbol{"xi", "\u03BE", Atom::ord},
    Symbol{"zeta", "\u03B6", Atom::ord},
};

// Compares each name with the one before it. The order is that of the character codes: capitals
// come before small letters, so Xi stands before alpha, and a name comes before longer ones that
// begin with it, so G stands before Gamma and le before leftarrow.
constexpr bool sorted() {
  for (std::size_t i = 1; i < kSymbols.size(); ++i) {
    // The comparison is strict, so two equal names fail as well. A second entry of the same name
    // could never be found, since the search stops at the first.
    if (!(kSymbols[i - 1].name < kSymbols[i].name)) return false;
  }
  return true;
}
// A new entry in the wrong place stops the build here; otherwise the search could miss names that
// are in the table.
static_assert(sorted(), "the symbol table must be sorted by name");

}  // namespace

// Returns the entry for a name, or null if there is none. Capitals matter: Delta and delta are
// different signs. The pointer leads into the constant table, so it stays valid for the whole run
// and must not be freed.
const Symbol* find_symbol(std::string_view name) {
  // Finds the first entry whose name is not less than the one wanted, which is the wanted entry or
  // the place where it would stand.
  auto it = std::lower_bound(kSymbols.begin(), kSymbols.end(), name,
                             [](const Symbol& s, std::string_view n) { return s.name < n; });
  // Both checks are needed, the end first, since it must not be dereferenced. A search for zz runs
  // past zeta to the end; one for lea stops at leftarrow, which is another name.
  if (it == kSymbols.end() || it->name != name) return nullptr;
  return &*it;
}

}  // namespace lithtml
