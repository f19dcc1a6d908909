#pragma once
// Every input byte and every stored character that is printed passes through
// a character table: printable ASCII, tab and carriage return stand for
// themselves, everything else becomes a blank. With the eight-bit option the
// bytes 128 to 255 stand for themselves as well, so that text in another
// alphabet (UTF-8, for one) reaches strings, comments and commentary whole.
#include <array>
#include <cstdint>

namespace lit {

using CharTable = std::array<uint8_t, 256>;

constexpr CharTable make_char_table(bool keep_eight_bit) {
  CharTable t{};
  for (int i = 0; i < 256; ++i) {
    bool kept = (i >= 32 && i <= 126) || i == 9 || i == 13 || (keep_eight_bit && i >= 128);
    t[i] = static_cast<uint8_t>(kept ? i : 32);
  }
  return t;
}

inline constexpr CharTable char_table = make_char_table(false);
inline constexpr CharTable eight_bit_char_table = make_char_table(true);

inline char printable(uint8_t c) {
  return static_cast<char>(char_table[c]);
}
inline char printable(const CharTable& table, uint8_t c) {
  return static_cast<char>(table[c]);
}

}  // namespace lit
