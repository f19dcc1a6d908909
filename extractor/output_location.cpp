#include "extractor/output_location.h"

#include <string>

#include "common/char_table.h"

namespace lit::extractor {

void show_output_location(Console& console, int32_t line_number, const uint8_t* pas_line,
                          int pas_len, const CharTable& table) {
  console.write(". (l." + std::to_string(line_number) + ")");
  console.line_break();
  std::string s;
  // Each byte becomes one character through the table; a pas_len of 0 leaves only the dots.
  for (int i = 0; i < pas_len; ++i) s.push_back(printable(table, pas_line[i]));
  console.write(s);
  console.write("... ");
}

}  // namespace lit::extractor
