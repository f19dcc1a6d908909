#include "formatter/qel_text_search.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lit::formatter {

const uint8_t* find_at_or_bar(const uint8_t* p, const uint8_t* limit) {
#ifdef __SSE2__
  // Sixteen bytes at a time while a whole block lies before the limit, with
  // the first hit the byte loop below would find; the bytes after it are
  // never used.
  const __m128i at = _mm_set1_epi8('@'), bar = _mm_set1_epi8('|');
  for (; limit - p >= 16; p += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, at), _mm_cmpeq_epi8(x, bar))));
    if (hits != 0) return p + __builtin_ctz(hits);
  }
#endif
  while (p < limit && *p != '@' && *p != '|') ++p;
  return p;
}

}  // namespace lit::formatter
