#pragma once
// The classes of bytes the renderer tells apart.

namespace lithtml {

inline bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
inline bool is_blank(int c) {
  return c == ' ' || c == '\t';
}

}  // namespace lithtml
