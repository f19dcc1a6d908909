#pragma once
// What both programs' change-file merging share: recognising control lines,
// the lines of an @x part, and the pending line a change waits for.
#include <array>
#include <cstdint>
#include <cstring>

#include "common/line_buffer.h"

namespace lit {

// The letter after "@" in lower case, for a line of at least two characters
// that starts with "@"; 0 for any other line.
inline char control_letter(const LineBuffer& line) {
  if (line.line_end < 2 || line[0] != '@') return 0;
  uint8_t c = line[1];
  return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

enum class MatchLine { ordinary, misplaced, end_of_part };

// A line read while an @x part is matched. An upper-case X, Y or Z after
// "@" is lowered in the line itself; @x and @z are misplaced there, @y ends
// the part.
inline MatchLine classify_match_line(LineBuffer& line) {
  if (line.line_end <= 1 || line[0] != '@') return MatchLine::ordinary;
  uint8_t& letter = line[1];
  if (letter == 'X' || letter == 'Y' || letter == 'Z') letter = static_cast<uint8_t>(letter + 32);
  if (letter == 'x' || letter == 'z') return MatchLine::misplaced;
  if (letter == 'y') return MatchLine::end_of_part;
  return MatchLine::ordinary;
}

// The next line of an @x part that the input must equal; length 0 when
// nothing is pending.
struct PendingLine {
  std::array<uint8_t, LineBuffer::max_line_length> text{};
  int length = 0;

  void take(const LineBuffer& line) {
    std::memcpy(text.data(), line.line_buf.data(), static_cast<size_t>(line.line_end));
    length = line.line_end;
  }
  bool differs_from(const LineBuffer& line) const {
    return line.line_end != length ||
           std::memcmp(line.line_buf.data(), text.data(), static_cast<size_t>(length)) != 0;
  }
  // Puts the pending line into the current line, scan position at its end.
  void show_in(LineBuffer& line) const {
    std::memcpy(line.line_buf.data(), text.data(), static_cast<size_t>(length));
    line.line_end = length;
    line.line_pos = length;
    line[line.line_end] = ' ';
  }
};

}  // namespace lit
