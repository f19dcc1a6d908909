#pragma once
// The few values that the formatter's phases share: the section being read
// or written, the token being handled, which sections hold changed lines,
// and the phase flags.
#include <cstdint>
#include <vector>

#include "formatter/token_codes.h"

namespace lit::formatter {

constexpr int max_sections = 1999;

struct FormatterState {
  // k multiplies the number of sections.
  explicit FormatterState(int k = 1)
      : section_limit(max_sections * k), section_changed(static_cast<size_t>(section_limit) + 2) {}

  // The highest section number; the next one stops the run.
  const int section_limit;
  int current_section = 0;
  bool first_pass = false;
  // From the index phase on, a section name lists all its defining sections.
  bool index_phase = false;
  // Section k holds a line taken from the change file.
  std::vector<bool> section_changed;
  bool any_change = false;

  void mark_current_section_changed() {
    if (current_section >= 0 && current_section <= section_limit + 1)
      section_changed[static_cast<size_t>(current_section)] = true;
  }
};

}  // namespace lit::formatter
