#include "common/section_name_text.h"

#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/char_table.h"

namespace lit {

namespace {
// Positions of the buffer a name may fill; one more stays for the lookup.
constexpr int name_positions = SectionNameTree::buffer_size - 2;

// The character after position i of the line, a blank past its end.
uint8_t char_after(const LineBuffer& line, int i) {
  return i < line.line_end ? line[i + 1] : ' ';
}

void warn_long_name(const SectionNameTree& sections, Reporter& reporter) {
  std::string s = "! Section name too long: ";
  for (size_t j = 1; j <= 25; ++j)
    s.push_back(printable(reporter.character_table(), sections.section_name_buf[j]));
  s += "...";
  Console& con = reporter.console();
  con.line_break();
  con.write(s);
  reporter.mark_warning();
}
}  // namespace

SectionNameText read_section_name_text(LineBuffer& line, SectionNameTree& sections,
                                       Reporter& reporter, const std::function<bool()>& next_line,
                                       const std::function<void(std::string_view)>& report_error) {
  auto& buf = sections.section_name_buf;
  SectionNameText result;
  int k = 0;
  for (;;) {
    if (line.line_pos > line.line_end) {
      if (!next_line()) {
        report_error("! Input ended in section name");
        result.input_ended = true;
        break;
      }
    }
#ifdef __SSE2__
    // A run of characters other than "@", blank and tab, up to the line's
    // end, is copied sixteen bytes at a time while the buffer has room for
    // all of them; the character that ends the run takes the way below.
    static_assert(LineBuffer::capacity >= LineBuffer::max_line_length + 1 + 16,
                  "a block loaded at the line's end must lie in the line buffer");
    while (k + 16 < name_positions) {
      __m128i x =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.line_buf.data() + line.line_pos));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(buf.data() + k + 1), x);
      unsigned stops = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('@')),
                                                      _mm_cmpeq_epi8(x, _mm_set1_epi8(' '))),
                                         _mm_cmpeq_epi8(x, _mm_set1_epi8('\t')))));
      int left = line.line_end - line.line_pos;
      if (left < 16) stops |= 1u << left;
      if (stops == 0) {
        k += 16;
        line.line_pos += 16;
        continue;
      }
      int run = __builtin_ctz(stops);
      k += run;
      line.line_pos += run;
      break;
    }
#endif
    uint8_t c = line[line.line_pos];
    if (c == '@') {
      uint8_t d = char_after(line, line.line_pos);
      if (d == '>') {
        line.line_pos += 2;
        break;
      }
      if (d == ' ' || d == '\t' || d == '*') {
        report_error("! Section name didn't end");
        break;
      }
      if (k < name_positions) ++k;
      buf[static_cast<size_t>(k)] = '@';
      ++line.line_pos;
      c = d;
    }
    ++line.line_pos;
    if (k < name_positions) ++k;
    if (c == ' ' || c == '\t') {
      c = ' ';
      if (buf[static_cast<size_t>(k - 1)] == ' ') --k;
    }
    buf[static_cast<size_t>(k)] = c;
  }
  if (k >= name_positions - 1) warn_long_name(sections, reporter);
  if (k > 0 && buf[static_cast<size_t>(k)] == ' ') --k;
  result.length = k;
  return result;
}

}  // namespace lit
