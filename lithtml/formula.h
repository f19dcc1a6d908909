#pragma once
// A formula between dollar signs: whether one is open, whether it is a
// display, and the class of its last item, which decides the space before
// the next one (none after an opening bracket, a medium space around an
// operator, a wider one around a relation).

#include <string_view>

#include "lithtml/symbols.h"

namespace lithtml {

class Formula {
 public:
  bool on() const { return on_; }
  bool display() const { return display_; }
  Atom last() const { return atom_; }

  // A formula begins ($ or $$).
  // A formula inside a group of a display (\hbox{$x$}) stays part of it.
  void begin(bool display = false) {
    on_ = true;
    if (display) display_ = true;
    atom_ = Atom::none;
  }
  // A group that is a formula of its own inside text (an exponent).
  void enter_group() {
    on_ = true;
    atom_ = Atom::none;
  }
  void end() {
    on_ = false;
    display_ = false;
  }
  // A group that ends gives back the state it found.
  void restore(bool on) { on_ = on; }
  // The item that follows starts afresh (after an opening group).
  void start_items() { atom_ = Atom::none; }
  void set_last(Atom a) { atom_ = a; }

  // The space before an item of class a; a becomes the last item.
  std::string_view space_before(Atom a);

 private:
  bool on_ = false;
  bool display_ = false;
  Atom atom_ = Atom::none;
};

}  // namespace lithtml
