#include "common/line_pass.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lit {

namespace {
constexpr uint8_t end_of_file_byte = 26;
constexpr size_t longest_line = 255;

bool stops_pass(uint8_t c, uint8_t other_stop) {
  return c == '@' || c == other_stop || c == end_of_file_byte;
}

#ifdef __SSE2__
// The line ends among the sixteen bytes at p (byte j: a line ends with p[j]),
// looking one byte ahead for the line feed after a carriage return.
unsigned line_end_bits(const uint8_t* p) {
  const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10);
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(x, lf),
                              _mm_andnot_si128(_mm_cmpeq_epi8(y, lf), _mm_cmpeq_epi8(x, cr)));
  return static_cast<unsigned>(_mm_movemask_epi8(ends));
}

int bits_set(unsigned bits) {
  int k = 0;
  for (; bits != 0; bits &= bits - 1) ++k;
  return k;
}

// Sixteen bytes at a time from the line start p[start]. Stops at a block
// that holds a byte that stops the pass, or after fifteen blocks without a
// line end (a line that may be too long), or where no whole block with
// the byte after it is left. Returns the line start after the last line
// end counted, and adds the line ends before it to lines; held tells
// whether the line there holds a byte that stops the pass.
size_t pass_blocks(const uint8_t* p, size_t n, size_t start, uint8_t other_stop, int& lines,
                   bool& held) {
  const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10),
                eof = _mm_set1_epi8(static_cast<char>(end_of_file_byte)),
                at = _mm_set1_epi8('@'), other = _mm_set1_epi8(static_cast<char>(other_stop)),
                one = _mm_set1_epi8(1);
  // The lines are counted in the vector, without a branch on where lines
  // end: line lengths vary too much for a branch to be foreseen.
  __m128i counted = _mm_setzero_si128();
  int blocks_without_end = 0;
  unsigned stops = 0;
  size_t i = start;
  for (; i + 17 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, at), _mm_cmpeq_epi8(x, other)),
                                _mm_cmpeq_epi8(x, eof));
    stops = static_cast<unsigned>(_mm_movemask_epi8(stop));
    if (stops != 0) break;
    // Byte j: a line ends with byte i + j.
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(x, lf),
                                _mm_andnot_si128(_mm_cmpeq_epi8(y, lf), _mm_cmpeq_epi8(x, cr)));
    blocks_without_end = _mm_movemask_epi8(ends) != 0 ? 0 : blocks_without_end + 1;
    if (blocks_without_end == 15) break;
    counted = _mm_add_epi64(counted, _mm_sad_epu8(_mm_and_si128(ends, one), _mm_setzero_si128()));
  }
  lines += _mm_cvtsi128_si32(counted) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(counted, counted));
  held = stops != 0;
  if (held) {
    // The lines that end in this block before its first stop are whole
    // and hold none; the line after them holds the stop.
    unsigned before = line_end_bits(p + i) & ((1u << __builtin_ctz(stops)) - 1);
    if (before != 0) {
      lines += bits_set(before);
      return i + static_cast<size_t>(32 - __builtin_clz(before));
    }
  }
  // The line start reached: after the last line end of the blocks passed.
  for (size_t b = i; b > start;) {
    b -= 16;
    unsigned ends = line_end_bits(p + b);
    if (ends != 0) return b + static_cast<size_t>(32 - __builtin_clz(ends));
  }
  return start;
}
#endif
}  // namespace

size_t pass_lines_without(const uint8_t* p, size_t n, uint8_t other_stop, int& lines) {
  size_t start = 0;
  for (;;) {
#ifdef __SSE2__
    bool held = false;
    start = pass_blocks(p, n, start, other_stop, lines, held);
    if (held) return start;
#endif
    // One line byte by byte: the line the blocks stopped in, or the last
    // ones of the buffer. Where it passes, the blocks take over again.
    size_t j = start;
    while (j < n && p[j] != 10 && p[j] != 13) {
      if (stops_pass(p[j], other_stop)) return start;
      ++j;
    }
    if (j == n || j - start > longest_line) return start;
    size_t next = j + 1;
    if (p[j] == 13) {
      if (next == n) return start;  // a line feed may follow in the next buffer
      if (p[next] == 10) ++next;
    }
    ++lines;
    start = next;
  }
}

}  // namespace lit
