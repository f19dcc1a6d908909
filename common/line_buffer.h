#pragma once
// The current merged input line. The reader fills it; the lexers scan it
// through line_pos and may store sentinels just past line_end.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lit {

struct LineBuffer {
  static constexpr int max_line_length = 255;
  // Room for the longest line, the blank after it and two sentinels; the
  // document formatter uses up to 501 positions.
  static constexpr int capacity = 501;

  std::array<uint8_t, capacity> line_buf{};
  int line_pos = 0;
  int line_end = 0;

  uint8_t& operator[](int i) { return line_buf[static_cast<size_t>(i)]; }
  uint8_t operator[](int i) const { return line_buf[static_cast<size_t>(i)]; }
};

}  // namespace lit
