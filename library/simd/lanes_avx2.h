// SPDX-License-Identifier: MIT
// Thirty-two bytes as lanes of the byte rules (convert_pairs.h), with AVX2.
// Included inside an AVX2 target region only (cpu.h); internal linkage, as
// lanes_sse2.h.
#pragma once

#include <immintrin.h>

#include "convert_pairs.h"

namespace talvix::simd {
namespace {

// Every byte value, 32 times: vector constants are loaded from here.
struct Splats {
  alignas(32) Byte bytes[256][32];
};
constexpr Splats MakeSplats() {
  Splats t{};
  for (unsigned b = 0; b < 256; ++b)
    for (Byte& x : t.bytes[b]) x = static_cast<Byte>(b);
  return t;
}
constexpr Splats kSplats = MakeSplats();

// Reads a table through a pointer the compiler cannot see through: each
// vector constant is then one load, where the compiler would otherwise build
// it anew in every round of a loop.
template <class Table>
inline const Table* Opaque(const Table& table) {
  const Table* p = &table;
  asm("" : "+r"(p));
  return p;
}

struct Lanes32 {
  using V = __m256i;
  static V Splat(Byte b) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(Opaque(kSplats)->bytes[b]));
  }
  static V Add(V a, V b) { return _mm256_add_epi8(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi8(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V AtLeast(V v, Byte b) { return _mm256_cmpeq_epi8(_mm256_max_epu8(v, Splat(b)), v); }
  static V AtMost(V v, Byte b) { return _mm256_cmpeq_epi8(_mm256_min_epu8(v, Splat(b)), v); }
  static V Half(V v) { return _mm256_and_si256(_mm256_srli_epi16(v, 1), Splat(0x7F)); }
  static V Odd(V v) { return _mm256_cmpeq_epi8(_mm256_and_si256(v, Splat(1)), Splat(1)); }
};

// One bit for each lane of a mask.
inline unsigned Bits32(__m256i mask) { return static_cast<unsigned>(_mm256_movemask_epi8(mask)); }

}  // namespace
}  // namespace talvix::simd
