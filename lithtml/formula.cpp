/*
 * Chooses the space between neighbouring atoms of a formula from their kinds, keeping the last
 * kind in atom_, so the calls must come in the order of the formula.
 */
#include "lithtml/formula.h"

namespace lithtml {
namespace {

constexpr std::string_view kThin = "\u2009";
constexpr std::string_view kMedium = "\u2005";

}  // namespace

std::string_view Formula::space_before(Atom a) {
  Atom prev = atom_;
  // In x = -1 the minus follows a rel and becomes ord: it gets the blank after the rel, and the 1
  // then follows without a space.
  if (a == Atom::bin && (prev == Atom::none || prev == Atom::bin || prev == Atom::rel ||
                         prev == Atom::open || prev == Atom::punct || prev == Atom::op)) {
    a = Atom::ord;  // a sign, not an operator between two things
  }
  std::string_view space;
  bool after_close = a == Atom::close || a == Atom::punct;
  if (prev == Atom::none || prev == Atom::open) {
    space = "";
  } else if (a == Atom::rel) {
    space = (prev == Atom::rel || prev == Atom::punct) ? "" : " ";
  } else if (prev == Atom::rel) {
    space = after_close ? "" : " ";
  } else if (a == Atom::bin) {
    space = kMedium;
  } else if (prev == Atom::bin) {
    space = after_close ? "" : kMedium;
  } else if (prev == Atom::punct) {
    space = kThin;
  } else if (a == Atom::op || prev == Atom::op) {
    space = after_close ? "" : kThin;
  }
  atom_ = a;
  return space;
}

}  // namespace lithtml
