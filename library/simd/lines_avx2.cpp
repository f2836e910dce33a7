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
};

}  // namespace

const LineFinder kLinesAvx2 = {LinefeedMaskIn<Block32>, ByteMaskIn<Block32>,
                               FindLinefeedIn<Block32>, FindRecordEndIn<Block32>,
                               RecordMarksIn<Block32>};

}  // namespace talvix::simd
TALVIX_TARGET_END
#endif
