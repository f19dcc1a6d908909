#include "lithtml/plain_runs.h"

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#if __has_include(<experimental/simd>)
#include <experimental/simd>
#define LITHTML_SIMD 1
namespace stdx = std::experimental;
#else
#define LITHTML_SIMD 0
#endif

namespace lithtml {
namespace {

// Which bytes leave the fast copying loop, by what is being read.
struct SpecialTables {
  std::array<bool, 256> text{}, title{}, refs{}, math{};
  SpecialTables() {
    for (int c = 0; c < 256; ++c) text[c] = c < 0x20 || c >= 0x7F;
    for (unsigned char c : std::string_view("\\{}$%~&<>\"'`-")) text[c] = true;
    title = text;
    title['.'] = true;
    refs = title;
    for (int c = '0'; c <= '9'; ++c) refs[c] = true;
    math.fill(true);
  }
  const bool* of(RunKind kind) const {
    switch (kind) {
      case RunKind::text:
        return text.data();
      case RunKind::title:
        return title.data();
      case RunKind::refs:
        return refs.data();
      case RunKind::math:
        break;
    }
    return math.data();
  }
};
const SpecialTables kSpecial;

// The bytes looked up sixteen at a time.
const char* plain_run_table(const char* q, const char* end, const bool* special) {
  while (end - q >= 16) {
    auto u = reinterpret_cast<const unsigned char*>(q);
    unsigned any = 0;
    for (int i = 0; i < 16; ++i) any |= special[u[i]];
    if (any != 0) {
      unsigned mask = 0;
      for (int i = 0; i < 16; ++i) mask |= static_cast<unsigned>(special[u[i]]) << i;
      return q + std::countr_zero(mask);
    }
    q += 16;
  }
  while (q < end && !special[static_cast<unsigned char>(*q)]) ++q;
  return q;
}

#if LITHTML_SIMD
// In commentary, the same with vector comparisons: the run ends at the
// first byte that might need interpretation (a few plain characters, such
// as "|" or "_", end it too and are then taken one by one).
const char* plain_run_text(const char* q, const char* end) {
  using V = stdx::native_simd<unsigned char>;
  const V control(0x20), high(0x7A), quotes(0x22), dash(0x2D), angles(0x3C), backslash(0x5C);
  while (end - q >= static_cast<std::ptrdiff_t>(V::size())) {
    V v(reinterpret_cast<const unsigned char*>(q), stdx::element_aligned);
    auto stop = (v < control) | (v > high) | (V(v - quotes) < V(6)) | (v == dash) |
                (V(v - angles) < V(3)) | (V(v - backslash) < V(5));
    if (stdx::any_of(stop)) return q + stdx::find_first_set(stop);
    q += V::size();
  }
  return plain_run_table(q, end, kSpecial.text.data());
}
#endif

}  // namespace

const char* plain_run(const char* q, const char* end, RunKind kind) {
#if LITHTML_SIMD
  if (kind == RunKind::text) return plain_run_text(q, end);
#endif
  return plain_run_table(q, end, kSpecial.of(kind));
}

const bool* special_bytes(RunKind kind) {
  return kSpecial.of(kind);
}

}  // namespace lithtml
