#include "formatter/qel_text_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LIT_QEL_SEARCH_32 1
#endif

namespace lit::formatter {

namespace {

const uint8_t* find_in_bytes(const uint8_t* p, const uint8_t* limit) {
  while (p < limit && *p != '@' && *p != '|') ++p;
  return p;
}

// Sixteen bytes at a time while a whole block lies before the limit, with
// the first hit the byte loop would find; the bytes after it are never
// used.
const uint8_t* find_in_blocks16(const uint8_t* p, const uint8_t* limit) {
#ifdef __SSE2__
  const __m128i at = _mm_set1_epi8('@'), bar = _mm_set1_epi8('|');
  for (; limit - p >= 16; p += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, at), _mm_cmpeq_epi8(x, bar))));
    if (hits != 0) return p + __builtin_ctz(hits);
  }
#endif
  return find_in_bytes(p, limit);
}

#ifdef LIT_QEL_SEARCH_32
// Sixty-four bytes at a time (a line of Qel text is mostly one step), then
// thirty-two, then the blocks of sixteen for the rest.
__attribute__((target("avx2"))) const uint8_t* find_in_blocks32(const uint8_t* p,
                                                                const uint8_t* limit) {
  const __m256i at = _mm256_set1_epi8('@'), bar = _mm256_set1_epi8('|');
  for (; limit - p >= 64; p += 64) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    __m256i hx = _mm256_or_si256(_mm256_cmpeq_epi8(x, at), _mm256_cmpeq_epi8(x, bar));
    __m256i hy = _mm256_or_si256(_mm256_cmpeq_epi8(y, at), _mm256_cmpeq_epi8(y, bar));
    if (!_mm256_testz_si256(_mm256_or_si256(hx, hy), _mm256_or_si256(hx, hy))) {
      uint64_t hits = static_cast<uint32_t>(_mm256_movemask_epi8(hx)) |
                      static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hy))) << 32;
      return p + __builtin_ctzll(hits);
    }
  }
  for (; limit - p >= 32; p += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    unsigned hits = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(x, at), _mm256_cmpeq_epi8(x, bar))));
    if (hits != 0) return p + __builtin_ctz(hits);
  }
  return find_in_blocks16(p, limit);
}
#endif

// The machine's features are known before main begins; asking is one test.
bool wide_blocks() {
#ifdef LIT_QEL_SEARCH_32
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool has_blocks_of(int width) {
  return width == 1 || width == 16 || (width == 32 && wide_blocks());
}

const uint8_t* find_at_or_bar_in_blocks(int width, const uint8_t* p, const uint8_t* limit) {
#ifdef LIT_QEL_SEARCH_32
  if (width == 32 && wide_blocks()) return find_in_blocks32(p, limit);
#endif
  if (width >= 16) return find_in_blocks16(p, limit);
  return find_in_bytes(p, limit);
}

const uint8_t* find_at_or_bar(const uint8_t* p, const uint8_t* limit) {
#ifdef LIT_QEL_SEARCH_32
  if (wide_blocks()) return find_in_blocks32(p, limit);
#endif
  return find_in_blocks16(p, limit);
}

}  // namespace lit::formatter
