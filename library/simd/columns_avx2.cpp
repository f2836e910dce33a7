// SPDX-License-Identifier: MIT
// The separator bits of the column operations, 32 bytes at a time with AVX2.
//
// Entry contract of `find`: it takes `blocks` whole blocks of 64 bytes at
// `p` and reads exactly those bytes, two unaligned 32-byte loads a block,
// none behind the last block (the caller hands the last, cut block over as a
// copy padded with NULs). It writes words `first` to `first + blocks - 1` of
// each bit array and nothing else, and gives the bits the plain tier gives.
// Everything after the bits (the field edges, trimming, the lines written)
// is the plain code's. It runs only where the processor reports AVX2.
#include <cstdint>

#include "columns.h"
#include "simd/columns_tiers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace talvix::simd {
namespace {

// One bit for each byte of the 64 in `low` and `high` that is `of`.
__attribute__((target("avx2"))) inline uint64_t Bits64(__m256i low, __m256i high, char of) {
  const __m256i c = _mm256_set1_epi8(of);
  const uint64_t l = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
  const uint64_t h = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
  return l | (h << 32);
}

__attribute__((target("avx2"))) void FindAvx2(const char* p, size_t blocks,
                                               const SeparatorBits& bits, size_t first) {
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const uint64_t lf = Bits64(low, high, '\n');
    bits.comma[first + b] = Bits64(low, high, ',');
    bits.blank[first + b] = Bits64(low, high, ' ');
    bits.crlf[first + b] = Bits64(low, high, '\r') | lf;
    bits.lf[first + b] = lf;
  }
}

}  // namespace

const ColumnTier kColumnsAvx2{"avx2", FindAvx2};

}  // namespace talvix::simd
#endif
