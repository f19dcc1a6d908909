#pragma once
// The classes of characters that the readers of every program tell apart,
// in ASCII: the LIT language, Pascal and the Qel document know no others.
// A hexadecimal digit is written in capitals, as the languages require.
namespace lit {

constexpr bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

constexpr bool is_hex_digit(int c) {
  return is_digit(c) || (c >= 'A' && c <= 'F');
}

}  // namespace lit
