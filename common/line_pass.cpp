#include "common/line_pass.h"

#include "common/line_pass_paths.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LIT_LINE_PASS_32 1
#endif

namespace lit {

using line_pass_paths::Path;

namespace {
constexpr uint8_t end_of_file_byte = 26;
constexpr size_t longest_line = 255;

bool is_line_stop(uint8_t c) {
  return c == 13 || c == 10 || c == end_of_file_byte;
}

bool stops_pass(uint8_t c, uint8_t other_stop) {
  return c == '@' || c == other_stop || c == end_of_file_byte;
}

int bits_set(uint64_t bits) {
  int k = 0;
  for (; bits != 0; bits &= bits - 1) ++k;
  return k;
}

// The groups below take 64 bytes and the byte after them (a carriage return
// is a line end of its own unless a line feed follows). A group of
// pass_lines_without stops at a byte that stops the pass, or after three
// groups without a line end: a line of 256 characters or more spans three
// whole groups.
constexpr size_t group = 64;

// Where pass_lines_without stops in a group with stops (bit j: byte j of
// the group stops the pass) and line ends: the lines that end before its
// first stop are whole and hold none, and the line after them holds the
// stop. 0 when no line ends there (the line began before the group).
size_t stop_in_group(uint64_t stops, uint64_t ends, int& lines) {
  uint64_t before = ends & ((uint64_t{1} << __builtin_ctzll(stops)) - 1);
  if (before == 0) return 0;
  lines += bits_set(before);
  return static_cast<size_t>(64 - __builtin_clzll(before));
}

#ifdef __SSE2__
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

// The bits of four sixteen-byte masks as one.
uint64_t join(unsigned m0, unsigned m1, unsigned m2, unsigned m3) {
  return m0 | static_cast<uint64_t>(m1) << 16 | static_cast<uint64_t>(m2) << 32 |
         static_cast<uint64_t>(m3) << 48;
}

// pass_lines_without, a group at a time from the line start p[start], up to
// a group that stops it or where no whole group with the byte after it is
// left. Returns the line start after the last line end counted, and adds
// the line ends before it to lines; held tells whether the line there holds
// a byte that stops the pass.
size_t pass_groups16(const uint8_t* p, size_t n, size_t start, uint8_t other_stop, int& lines,
                     bool& held) {
  // The lines are counted in the vector, without a branch on where lines
  // end: line lengths vary too much for a branch to be foreseen.
  __m128i counted = _mm_setzero_si128();
  int groups_without_end = 0;
  size_t i = start;
  held = false;
  for (; i + group + 1 <= n; i += group) {
    __m128i x[4], s[4], e[4];
    for (int k = 0; k < 4; ++k) {
      x[k] = load(p + i + 16 * k);
      s[k] = _mm_or_si128(_mm_or_si128(byte_is(x[k], '@'), byte_is(x[k], other_stop)),
                          byte_is(x[k], end_of_file_byte));
      e[k] = line_ends(x[k], load(p + i + 16 * k + 1));
    }
    __m128i any_stop = _mm_or_si128(_mm_or_si128(s[0], s[1]), _mm_or_si128(s[2], s[3]));
    if (_mm_movemask_epi8(any_stop) != 0) {
      lines += total(counted);
      held = true;
      uint64_t stops = join(_mm_movemask_epi8(s[0]), _mm_movemask_epi8(s[1]),
                            _mm_movemask_epi8(s[2]), _mm_movemask_epi8(s[3]));
      uint64_t ends = join(_mm_movemask_epi8(e[0]), _mm_movemask_epi8(e[1]),
                           _mm_movemask_epi8(e[2]), _mm_movemask_epi8(e[3]));
      size_t at = stop_in_group(stops, ends, lines);
      return at != 0 ? i + at : line_start_before(p, start, i);
    }
    __m128i any_end = _mm_or_si128(_mm_or_si128(e[0], e[1]), _mm_or_si128(e[2], e[3]));
    groups_without_end = _mm_movemask_epi8(any_end) != 0 ? 0 : groups_without_end + 1;
    if (groups_without_end == 3) break;
    counted = add_ends(counted, e[0], e[1], e[2], e[3]);
  }
  lines += total(counted);
  return line_start_before(p, start, i);
}

// pass_lines_not_at's groups from p[0]: up to a group with a byte 26, or
// with a line that begins with "@" (a byte 26 at a line start is also a
// byte 26 of the group or of the next); returns the line start after the
// last line end counted.
size_t pass_groups_not_at16(const uint8_t* p, size_t n, int& lines) {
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
  return line_start_before(p, 0, i);
}
// The bytes of z that may_be_control holds for.
__m128i may_be_control16(__m128i z) {
  __m128i t = _mm_sub_epi8(_mm_or_si128(z, _mm_set1_epi8(0x20)), _mm_set1_epi8('x'));
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(2)), t), byte_is(z, 'i'));
}

// pass_lines_not_control's groups from p[0], whose line is none that stops
// it: up to a group with a byte 26, or with a line that begins with "@" and
// a byte that may_be_control holds for; returns the line start after the
// last line end counted.
size_t pass_groups_not_control16(const uint8_t* p, size_t n, int& lines) {
  __m128i counted = _mm_setzero_si128();
  size_t i = 0;
  for (; i + group + 2 <= n; i += group) {
    __m128i e[4], at[4], eof = _mm_setzero_si128(), any_at = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      const uint8_t* q = p + i + 16 * k;
      __m128i x = load(q), y = load(q + 1);
      e[k] = line_ends(x, y);
      at[k] = _mm_and_si128(e[k], byte_is(y, '@'));
      eof = _mm_or_si128(eof, byte_is(x, end_of_file_byte));
      any_at = _mm_or_si128(any_at, at[k]);
    }
    // The letters after the lines that begin with "@" are looked at only
    // where there are such lines.
    if (_mm_movemask_epi8(_mm_or_si128(eof, any_at)) != 0) {
      if (_mm_movemask_epi8(eof) != 0) break;
      __m128i c = _mm_setzero_si128();
      for (int k = 0; k < 4; ++k)
        c = _mm_or_si128(c, _mm_and_si128(at[k], may_be_control16(load(p + i + 16 * k + 2))));
      if (_mm_movemask_epi8(c) != 0) break;
    }
    counted = add_ends(counted, e[0], e[1], e[2], e[3]);
  }
  lines += total(counted);
  return line_start_before(p, 0, i);
}
#endif

#ifdef LIT_LINE_PASS_32
// The same groups as two blocks of 32 bytes; they decide as the blocks of
// 16 do.
#define LIT_32 __attribute__((target("avx2")))

LIT_32 __m256i load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

LIT_32 __m256i byte_is32(__m256i x, uint8_t c) {
  return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(c)));
}

LIT_32 __m256i line_ends32(__m256i x, __m256i y) {
  return _mm256_or_si256(byte_is32(x, 10), _mm256_andnot_si256(byte_is32(y, 10), byte_is32(x, 13)));
}

LIT_32 uint64_t bits32(__m256i lo, __m256i hi) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
}

LIT_32 __m256i add_ends32(__m256i counted, __m256i e0, __m256i e1) {
  __m256i n = _mm256_sub_epi8(_mm256_setzero_si256(), _mm256_add_epi8(e0, e1));
  return _mm256_add_epi64(counted, _mm256_sad_epu8(n, _mm256_setzero_si256()));
}

LIT_32 int total32(__m256i counted) {
  __m128i s = _mm_add_epi64(_mm256_castsi256_si128(counted), _mm256_extracti128_si256(counted, 1));
  return _mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(s, s));
}

LIT_32 size_t pass_groups32(const uint8_t* p, size_t n, size_t start, uint8_t other_stop,
                            int& lines, bool& held) {
  __m256i counted = _mm256_setzero_si256();
  int groups_without_end = 0;
  size_t i = start;
  held = false;
  for (; i + group + 1 <= n; i += group) {
    __m256i x0 = load32(p + i), x1 = load32(p + i + 32);
    __m256i s0 = _mm256_or_si256(_mm256_or_si256(byte_is32(x0, '@'), byte_is32(x0, other_stop)),
                                 byte_is32(x0, end_of_file_byte));
    __m256i s1 = _mm256_or_si256(_mm256_or_si256(byte_is32(x1, '@'), byte_is32(x1, other_stop)),
                                 byte_is32(x1, end_of_file_byte));
    __m256i e0 = line_ends32(x0, load32(p + i + 1)), e1 = line_ends32(x1, load32(p + i + 33));
    if (!_mm256_testz_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s0, s1))) {
      lines += total32(counted);
      held = true;
      size_t at = stop_in_group(bits32(s0, s1), bits32(e0, e1), lines);
      return at != 0 ? i + at : line_start_before(p, start, i);
    }
    __m256i any_end = _mm256_or_si256(e0, e1);
    groups_without_end = _mm256_testz_si256(any_end, any_end) ? groups_without_end + 1 : 0;
    if (groups_without_end == 3) break;
    counted = add_ends32(counted, e0, e1);
  }
  lines += total32(counted);
  return line_start_before(p, start, i);
}

LIT_32 size_t pass_groups_not_at32(const uint8_t* p, size_t n, int& lines) {
  __m256i counted = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + group + 1 <= n; i += group) {
    __m256i x0 = load32(p + i), x1 = load32(p + i + 32);
    __m256i y0 = load32(p + i + 1), y1 = load32(p + i + 33);
    __m256i e0 = line_ends32(x0, y0), e1 = line_ends32(x1, y1);
    __m256i odd = _mm256_or_si256(
        _mm256_or_si256(byte_is32(x0, end_of_file_byte), byte_is32(x1, end_of_file_byte)),
        _mm256_or_si256(_mm256_and_si256(e0, byte_is32(y0, '@')),
                        _mm256_and_si256(e1, byte_is32(y1, '@'))));
    if (!_mm256_testz_si256(odd, odd)) break;
    counted = add_ends32(counted, e0, e1);
  }
  lines += total32(counted);
  return line_start_before(p, 0, i);
}

LIT_32 __m256i may_be_control32(__m256i z) {
  __m256i t = _mm256_sub_epi8(_mm256_or_si256(z, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('x'));
  return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(t, _mm256_set1_epi8(2)), t),
                         byte_is32(z, 'i'));
}

LIT_32 size_t pass_groups_not_control32(const uint8_t* p, size_t n, int& lines) {
  __m256i counted = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + group + 2 <= n; i += group) {
    __m256i x0 = load32(p + i), x1 = load32(p + i + 32);
    __m256i y0 = load32(p + i + 1), y1 = load32(p + i + 33);
    __m256i e0 = line_ends32(x0, y0), e1 = line_ends32(x1, y1);
    __m256i eof = _mm256_or_si256(byte_is32(x0, end_of_file_byte), byte_is32(x1, end_of_file_byte));
    __m256i a0 = _mm256_and_si256(e0, byte_is32(y0, '@'));
    __m256i a1 = _mm256_and_si256(e1, byte_is32(y1, '@'));
    // The letters after the lines that begin with "@" are looked at only
    // where there are such lines.
    __m256i odd = _mm256_or_si256(eof, _mm256_or_si256(a0, a1));
    if (!_mm256_testz_si256(odd, odd)) {
      if (!_mm256_testz_si256(eof, eof)) break;
      __m256i c = _mm256_or_si256(_mm256_and_si256(a0, may_be_control32(load32(p + i + 2))),
                                  _mm256_and_si256(a1, may_be_control32(load32(p + i + 34))));
      if (!_mm256_testz_si256(c, c)) break;
    }
    counted = add_ends32(counted, e0, e1);
  }
  lines += total32(counted);
  return line_start_before(p, 0, i);
}
#endif

size_t pass_groups_not_control(Path path, const uint8_t* p, size_t n, int& lines) {
  // The first line is told by the loop after the groups.
  if (n < 2 || p[0] == end_of_file_byte || (p[0] == '@' && may_be_control(p[1]))) return 0;
#ifdef LIT_LINE_PASS_32
  if (path == Path::blocks32) return pass_groups_not_control32(p, n, lines);
#endif
#ifdef __SSE2__
  if (path == Path::blocks16) return pass_groups_not_control16(p, n, lines);
#endif
  (void)path, (void)lines;
  return 0;
}

// pass_lines_without's groups on the given path; held as for pass_groups16.
size_t pass_groups(Path path, const uint8_t* p, size_t n, size_t start, uint8_t other_stop,
                   int& lines, bool& held) {
  held = false;
#ifdef LIT_LINE_PASS_32
  if (path == Path::blocks32) return pass_groups32(p, n, start, other_stop, lines, held);
#endif
#ifdef __SSE2__
  if (path == Path::blocks16) return pass_groups16(p, n, start, other_stop, lines, held);
#endif
  (void)path, (void)p, (void)n, (void)other_stop, (void)lines;
  return start;
}

size_t pass_groups_not_at(Path path, const uint8_t* p, size_t n, int& lines) {
#ifdef LIT_LINE_PASS_32
  if (path == Path::blocks32) return pass_groups_not_at32(p, n, lines);
#endif
#ifdef __SSE2__
  if (path == Path::blocks16) return pass_groups_not_at16(p, n, lines);
#endif
  (void)path, (void)p, (void)n, (void)lines;
  return 0;
}
}  // namespace

namespace line_pass_paths {

bool available(Path path) {
  switch (path) {
    case Path::bytes:
      return true;
    case Path::blocks16:
#ifdef __SSE2__
      return true;
#else
      return false;
#endif
    case Path::blocks32:
#ifdef LIT_LINE_PASS_32
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

Path widest() {
  static const Path path = available(Path::blocks32)   ? Path::blocks32
                           : available(Path::blocks16) ? Path::blocks16
                                                       : Path::bytes;
  return path;
}

size_t pass_lines_not_at(Path path, const uint8_t* p, size_t n, int& lines) {
  // Whole groups first; the line-by-line loop after them decides the same
  // way about the lines they leave.
  size_t start = pass_groups_not_at(path, p, n, lines);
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

size_t pass_lines_not_control(Path path, const uint8_t* p, size_t n, int& lines) {
  size_t start = pass_groups_not_control(path, p, n, lines);
  for (;;) {
    if (start == n) return start;
    if (p[start] == '@' && (start + 1 == n || may_be_control(p[start + 1]))) return start;
    size_t j = start + find_line_stop(p + start, n - start);
    if (j == n || p[j] == end_of_file_byte) return start;
    size_t next = j + 1;
    if (p[j] == 13) {
      if (next == n) return start;  // a line feed may follow in the next buffer
      if (p[next] == 10) ++next;
    }
    ++lines;
    start = next;
  }
}

size_t pass_lines_without(Path path, const uint8_t* p, size_t n, uint8_t other_stop, int& lines) {
  size_t start = 0;
  for (;;) {
    bool held = false;
    start = pass_groups(path, p, n, start, other_stop, lines, held);
    if (held) return start;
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

}  // namespace line_pass_paths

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
  return line_pass_paths::pass_lines_not_at(line_pass_paths::widest(), p, n, lines);
}

size_t pass_lines_without(const uint8_t* p, size_t n, uint8_t other_stop, int& lines) {
  return line_pass_paths::pass_lines_without(line_pass_paths::widest(), p, n, other_stop, lines);
}

size_t pass_lines_not_control(const uint8_t* p, size_t n, int& lines) {
  return line_pass_paths::pass_lines_not_control(line_pass_paths::widest(), p, n, lines);
}

namespace {
// The end of a plain line whose first byte past the printable ones is
// p[len]: its length, with used set, or -1.
int end_plain_line(const uint8_t* p, size_t n, size_t len, size_t& used) {
  if (p[len] == 10) {
    used = len + 1;
  } else if (p[len] == 13 && len + 1 < n) {
    used = p[len + 1] == 10 ? len + 2 : len + 1;
  } else {
    return -1;
  }
  return static_cast<int>(len);
}

int take_plain_bytes(const uint8_t* p, size_t n, uint8_t* out, size_t& used) {
  for (size_t i = 0; i < n && i <= longest_line; ++i) {
    uint8_t c = p[i];
    if (c < 32 || c > 126) return end_plain_line(p, n, i, used);
    out[i] = c;
  }
  return -1;
}

#ifdef __SSE2__
int take_plain_blocks16(const uint8_t* p, size_t n, uint8_t* out, size_t& used) {
  // As signed bytes moved by 96, printable ASCII (32 to 126) is -128 to -34
  // and every other byte is above -34.
  const __m128i shift = _mm_set1_epi8(96), printable_top = _mm_set1_epi8(-34);
  // The last block starts at 240: a stop found lies within the longest line.
  for (size_t i = 0; i + 16 <= n && i <= longest_line; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    unsigned odds = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(x, shift), printable_top)));
    if (odds != 0) return end_plain_line(p, n, i + static_cast<size_t>(__builtin_ctz(odds)), used);
  }
  return -1;
}
#endif

#ifdef LIT_LINE_PASS_32
LIT_32 int take_plain_blocks32(const uint8_t* p, size_t n, uint8_t* out, size_t& used) {
  const __m256i shift = _mm256_set1_epi8(96), printable_top = _mm256_set1_epi8(-34);
  // The last block starts at 224 and ends at 255.
  for (size_t i = 0; i + 32 <= n && i <= longest_line; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), x);
    unsigned odds = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_add_epi8(x, shift), printable_top)));
    if (odds != 0) return end_plain_line(p, n, i + static_cast<size_t>(__builtin_ctz(odds)), used);
  }
  return -1;
}
#endif
}  // namespace

namespace line_pass_paths {
int take_plain_line(Path path, const uint8_t* p, size_t n, uint8_t* out, size_t& used) {
  switch (path) {
    case Path::bytes:
      break;
    case Path::blocks16:
#ifdef __SSE2__
      return take_plain_blocks16(p, n, out, used);
#else
      break;
#endif
    case Path::blocks32:
#ifdef LIT_LINE_PASS_32
      return take_plain_blocks32(p, n, out, used);
#else
      break;
#endif
  }
  return take_plain_bytes(p, n, out, used);
}
}  // namespace line_pass_paths

int take_plain_line(const uint8_t* p, size_t n, uint8_t* out, size_t& used) {
#ifdef LIT_LINE_PASS_32
  static const bool wide = line_pass_paths::widest() == Path::blocks32;
  if (wide) return take_plain_blocks32(p, n, out, used);
#endif
#ifdef __SSE2__
  return take_plain_blocks16(p, n, out, used);
#else
  return take_plain_bytes(p, n, out, used);
#endif
}

}  // namespace lit
