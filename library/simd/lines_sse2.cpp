// SPDX-License-Identifier: MIT
// Line ends with SSE2, sixteen bytes at a time.
//
// Entry contract: the caller gives bytes that are there (64 for a mask, `n`
// for a search). A mask reads its 64 bytes and no more; a search reads only
// whole blocks of sixteen inside the `n` and the rest byte by byte, so it
// never reads past the `n`. Nothing is written. The answers are those of the
// plain tier (lines.cpp), bit for bit.
#include "lines.h"

#if defined(TALVIX_X86_TIERS)
#include <emmintrin.h>

#include "simd/lines_blocks.h"

namespace talvix::simd {
namespace {

struct Block16 {
  static constexpr size_t kWidth = 16;
  // One bit for each byte `b` among the sixteen at `p`.
  static uint64_t Bits(const char* p, char b) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(b))));
  }
  // Sixteen byte counters, for CountLinefeedsIn.
  static __m128i Zero() { return _mm_setzero_si128(); }
  static __m128i AddLinefeeds(__m128i counters, const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  }
  static size_t Sum(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());  // two halves
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
};

}  // namespace

const LineFinder kLinesSse2 = {LinefeedMaskIn<Block16>, ByteMaskIn<Block16>,
                               FindLinefeedIn<Block16>, FindRecordEndIn<Block16>,
                               RecordMarksIn<Block16>,  CountLinefeedsIn<Block16>};

}  // namespace talvix::simd
#endif
