#pragma once
// Where a diagnostic stands while the Pascal file is written (and during
// the start-up, before anything is read): the output line number, then the
// Pascal line as far as it is built, followed by "... ".
#include <cstdint>

#include "common/char_table.h"
#include "platform/console.h"

namespace lit::extractor {

void show_output_location(Console& console, int32_t line_number, const uint8_t* pas_line,
                          int pas_len, const CharTable& table = char_table);

}  // namespace lit::extractor
