// SPDX-License-Identifier: MIT
// Line ends with AVX2, thirty-two bytes at a time.
//
// Entry contract: the caller gives bytes that are there (64 for a mask, `n`
// for a search) and has checked that the processor has the avx2 tier. A mask
// reads its 64 bytes and no more; a search reads only whole blocks of
// thirty-two inside the `n` and the rest byte by byte, so it never reads past
// the `n`. Nothing is written. The answers are those of the plain tier
// (lines.cpp), bit for bit.
#include "lines.h"

#if defined(TALVIX_X86_TIERS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "bits.h"

TALVIX_TARGET_BEGIN_AVX2
#include "simd/lines_blocks.h"

namespace talvix::simd {
namespace {

struct Block32 {
  static constexpr size_t kWidth = 32;
  // One bit for each byte `b` among the thirty-two at `p`.
  static uint64_t Bits(const char* p, char b) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(b))));
  }
  // Thirty-two byte counters, for CountLinefeedsIn.
  static __m256i Zero() { return _mm256_setzero_si256(); }
  static __m256i AddLinefeeds(__m256i counters, const char* p) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
  }
  static size_t Sum(__m256i counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());  // four quarters
    const __m128i halves =
        _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<size_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  }
};

}  // namespace

const LineFinder kLinesAvx2 = {LinefeedMaskIn<Block32>, ByteMaskIn<Block32>,
                               FindLinefeedIn<Block32>, FindRecordEndIn<Block32>,
                               RecordMarksIn<Block32>,  CountLinefeedsIn<Block32>};

}  // namespace talvix::simd
TALVIX_TARGET_END
#endif
