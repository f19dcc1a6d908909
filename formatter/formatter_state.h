#pragma once
// The few values that the formatter's phases share: the section being read
// or written, the token being handled, which sections hold changed lines,
// and the phase flags.
#include <array>
#include <cstdint>

#include "formatter/token_codes.h"

namespace lit {

constexpr int max_sections = 1999;

struct FormatterState {
  int current_section = 0;
  TokenCode next_code = 0;
  bool first_pass = false;
  // From the index phase on, a section name lists all its defining sections.
  bool index_phase = false;
  // Section k holds a line taken from the change file.
  std::array<bool, max_sections + 2> section_changed{};
  bool any_change = false;

  void mark_current_section_changed() {
    if (current_section >= 0 && current_section <= max_sections + 1)
      section_changed[static_cast<size_t>(current_section)] = true;
  }
};

}  // namespace lit
