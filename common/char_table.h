#pragma once
// Every input byte and every stored character that is printed passes through
// this table: printable ASCII, tab and carriage return stand for themselves,
// everything else becomes a blank.
#include <array>
#include <cstdint>

namespace lit {

constexpr std::array<uint8_t, 256> make_char_table() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    bool kept = (i >= 32 && i <= 126) || i == 9 || i == 13;
    t[i] = static_cast<uint8_t>(kept ? i : 32);
  }
  return t;
}

inline constexpr std::array<uint8_t, 256> char_table = make_char_table();

inline char printable(uint8_t c) {
  return static_cast<char>(char_table[c]);
}

}  // namespace lit
