#include "common/line_pass.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lit {

namespace {
constexpr uint8_t end_of_file_byte = 26;
constexpr size_t longest_line = 255;

bool is_line_stop(uint8_t c) {
  return c == 13 || c == 10 || c == end_of_file_byte;
}

bool stops_pass(uint8_t c, uint8_t other_stop) {
  return c == '@' || c == other_stop || c == end_of_file_byte;
}

#ifdef __SSE2__
// The blocks below read 64 bytes and the byte after them: a carriage
// return is a line end of its own unless a line feed follows.
constexpr size_t group = 64;

__m128i load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i byte_is(__m128i x, uint8_t c) {
  return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c)));
}

// Byte j of x (the bytes at p, y those at p + 1) is set when a line ends
// with p[j].
__m128i line_ends(__m128i x, __m128i y) {
  return _mm_or_si128(byte_is(x, 10), _mm_andnot_si128(byte_is(y, 10), byte_is(x, 13)));
}

unsigned line_end_bits(const uint8_t* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(line_ends(load(p), load(p + 1))));
}

// The number of line ends among four blocks of line_ends, added to counted
// (two 64-bit sums): each end is -1, so the negated sum of the four blocks
// holds 0 to 4 in each byte.
__m128i add_ends(__m128i counted, __m128i e0, __m128i e1, __m128i e2, __m128i e3) {
  __m128i sum = _mm_add_epi8(_mm_add_epi8(e0, e1), _mm_add_epi8(e2, e3));
  __m128i n = _mm_sub_epi8(_mm_setzero_si128(), sum);
  return _mm_add_epi64(counted, _mm_sad_epu8(n, _mm_setzero_si128()));
}

int total(__m128i counted) {
  return _mm_cvtsi128_si32(counted) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(counted, counted));
}

// The line start after the last line end in the sixteen-byte blocks from
// start up to end, or start when none of them holds one.
size_t line_start_before(const uint8_t* p, size_t start, size_t end) {
  for (size_t b = end; b > start;) {
    b -= 16;
    unsigned ends = line_end_bits(p + b);
    if (ends != 0) return b + static_cast<size_t>(32 - __builtin_clz(ends));
  }
  return start;
}

int bits_set(uint64_t bits) {
  int k = 0;
  for (; bits != 0; bits &= bits - 1) ++k;
  return k;
}

// The bits of four sixteen-byte masks as one.
uint64_t join(unsigned m0, unsigned m1, unsigned m2, unsigned m3) {
  return m0 | static_cast<uint64_t>(m1) << 16 | static_cast<uint64_t>(m2) << 32 |
         static_cast<uint64_t>(m3) << 48;
}

// pass_lines_without, 64 bytes at a time from the line start p[start]. Stops
// at a group that holds a byte that stops the pass, or after three groups
// without a line end (a line of 256 characters or more spans three whole
// groups), or where no whole group with the byte after it is left. Returns
// the line start after the last line end counted, and adds the line ends
// before it to lines; held tells whether the line there holds a byte that
// stops the pass.
size_t pass_groups(const uint8_t* p, size_t n, size_t start, uint8_t other_stop, int& lines,
                   bool& held) {
  // The lines are counted in the vector, without a branch on where lines
  // end: line lengths vary too much for a branch to be foreseen.
  __m128i counted = _mm_setzero_si128();
  int groups_without_end = 0;
  size_t i = start;
  held = false;
  for (; i + group + 1 <= n; i += group) {
    __m128i x0 = load(p + i), x1 = load(p + i + 16), x2 = load(p + i + 32), x3 = load(p + i + 48);
    __m128i s[4];
    const __m128i* x[4] = {&x0, &x1, &x2, &x3};
    for (int k = 0; k < 4; ++k)
      s[k] = _mm_or_si128(_mm_or_si128(byte_is(*x[k], '@'), byte_is(*x[k], other_stop)),
                          byte_is(*x[k], end_of_file_byte));
    __m128i any_stop = _mm_or_si128(_mm_or_si128(s[0], s[1]), _mm_or_si128(s[2], s[3]));
    __m128i e0 = line_ends(x0, load(p + i + 1)), e1 = line_ends(x1, load(p + i + 17)),
            e2 = line_ends(x2, load(p + i + 33)), e3 = line_ends(x3, load(p + i + 49));
    if (_mm_movemask_epi8(any_stop) != 0) {
      // The lines that end in this group before its first stop are whole
      // and hold none; the line after them holds the stop.
      uint64_t stops = join(_mm_movemask_epi8(s[0]), _mm_movemask_epi8(s[1]),
                            _mm_movemask_epi8(s[2]), _mm_movemask_epi8(s[3]));
      uint64_t ends = join(_mm_movemask_epi8(e0), _mm_movemask_epi8(e1), _mm_movemask_epi8(e2),
                           _mm_movemask_epi8(e3));
      uint64_t before = ends & ((uint64_t{1} << __builtin_ctzll(stops)) - 1);
      lines += total(counted);
      held = true;
      if (before == 0) return line_start_before(p, start, i);
      lines += bits_set(before);
      return i + static_cast<size_t>(64 - __builtin_clzll(before));
    }
    __m128i any_end = _mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3));
    groups_without_end = _mm_movemask_epi8(any_end) != 0 ? 0 : groups_without_end + 1;
    if (groups_without_end == 3) break;
    counted = add_ends(counted, e0, e1, e2, e3);
  }
  lines += total(counted);
  return line_start_before(p, start, i);
}
#endif
}  // namespace

size_t find_line_stop(const uint8_t* p, size_t n) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= n; i += 16) {
    __m128i x = load(p + i);
    __m128i hit =
        _mm_or_si128(_mm_or_si128(byte_is(x, 13), byte_is(x, 10)), byte_is(x, end_of_file_byte));
    unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (stops != 0) return i + static_cast<unsigned>(__builtin_ctz(stops));
  }
#endif
  for (; i < n; ++i)
    if (is_line_stop(p[i])) break;
  return i;
}

size_t pass_lines_not_at(const uint8_t* p, size_t n, int& lines) {
  size_t start = 0;
#ifdef __SSE2__
  // Whole groups first; a group with a byte 26, or with a line that begins
  // with "@" or byte 26 (a byte 26 at a line start is also a byte 26 of the
  // group or of the next), is left to the line-by-line loop after it, which
  // decides the same way.
  __m128i counted = _mm_setzero_si128();
  size_t i = 0;
  for (; i + group + 1 <= n; i += group) {
    __m128i e[4], odd = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      __m128i x = load(p + i + 16 * k), y = load(p + i + 16 * k + 1);
      e[k] = line_ends(x, y);
      odd = _mm_or_si128(
          odd, _mm_or_si128(byte_is(x, end_of_file_byte), _mm_and_si128(e[k], byte_is(y, '@'))));
    }
    if (_mm_movemask_epi8(odd) != 0) break;
    counted = add_ends(counted, e[0], e[1], e[2], e[3]);
  }
  lines += total(counted);
  start = line_start_before(p, 0, i);
#endif
  for (;;) {
    size_t j = start + find_line_stop(p + start, n - start);
    if (j == n || p[j] == end_of_file_byte) return start;
    size_t next = j + 1;
    if (p[j] == 13) {
      if (next == n) return start;  // a line feed may follow in the next buffer
      if (p[next] == 10) ++next;
    }
    ++lines;
    start = next;
    if (start == n || p[start] == '@' || p[start] == end_of_file_byte) return start;
  }
}

size_t pass_lines_without(const uint8_t* p, size_t n, uint8_t other_stop, int& lines) {
  size_t start = 0;
  for (;;) {
#ifdef __SSE2__
    bool held = false;
    start = pass_groups(p, n, start, other_stop, lines, held);
    if (held) return start;
#endif
    // One line byte by byte: the line the groups stopped before, or the
    // last ones of the buffer. Where it passes, the groups take over again.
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
