#pragma once
// The classes of bytes the renderer tells apart.

#include "common/char_classes.h"

namespace lithtml {

using lit::is_digit;
using lit::is_letter;
inline bool is_blank(int c) {
  return c == ' ' || c == '\t';
}

}  // namespace lithtml
