// SPDX-License-Identifier: MIT
// The separator bits of the column operations with AVX2, thirty-two bytes at
// a time.
//
// Entry contract: the caller has checked that the processor has the avx2
// tier. `find` takes `blocks` whole blocks of 64 bytes at `p` and reads
// exactly those bytes, two 32-byte loads a block and none behind the last
// block (the caller hands a block cut by the end of its bytes over as a copy
// padded with NULs). It writes words `first` to `first + blocks - 1` of each
// bit array and nothing else. The bits are those of the plain tier
// (columns.cpp), bit for bit; the field edges, the trimming and every line
// written from them stay with the plain code.
#include "columns.h"

#if defined(TALVIX_X86_TIERS)
#include <immintrin.h>

namespace talvix::simd {
namespace {

// One bit for each byte `b` among the 64 in `low` and `high`.
TALVIX_AVX2 inline uint64_t ByteBits64(__m256i low, __m256i high, __m256i b) {
  const uint64_t l = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, b)));
  const uint64_t h = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, b)));
  return l | (h << 32);
}

TALVIX_AVX2 void FindSeparators(const char* p, size_t blocks, const SeparatorBits& bits,
                                size_t first) {
  const __m256i comma = _mm256_set1_epi8(',');
  const __m256i blank = _mm256_set1_epi8(' ');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  for (size_t b = first; b < first + blocks; ++b, p += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const uint64_t lfs = ByteBits64(low, high, lf);
    bits.comma[b] = ByteBits64(low, high, comma);
    bits.blank[b] = ByteBits64(low, high, blank);
    bits.crlf[b] = ByteBits64(low, high, cr) | lfs;
    bits.lf[b] = lfs;
  }
}

}  // namespace

const SeparatorFinder kSeparatorsAvx2 = {FindSeparators};

}  // namespace talvix::simd
#endif
