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

#include "bits.h"

namespace talvix::simd {
namespace {

// One bit for each byte `b` among the thirty-two at `p`.
TALVIX_AVX2 inline uint32_t ByteBits32(const char* p, __m256i b) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, b)));
}

TALVIX_AVX2 inline uint64_t ByteBits64(const char* p, __m256i b) {
  return uint64_t{ByteBits32(p, b)} | (uint64_t{ByteBits32(p + 32, b)} << 32);
}

TALVIX_AVX2 uint64_t LinefeedMask(const char* p) { return ByteBits64(p, _mm256_set1_epi8('\n')); }
TALVIX_AVX2 uint64_t ByteMask(const char* p, char b) { return ByteBits64(p, _mm256_set1_epi8(b)); }

TALVIX_AVX2 const char* FindLinefeed(const char* p, size_t n) {
  const __m256i lf = _mm256_set1_epi8('\n');
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const uint32_t bits = ByteBits32(p + i, lf);
    if (bits != 0) return p + i + bits::Lowest(bits);
  }
  for (; i < n; ++i)
    if (p[i] == '\n') return p + i;
  return p + n;
}

TALVIX_AVX2 const char* FindRecordEnd(const char* p, size_t n, size_t& cut) {
  size_t i = 0;
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i sub = _mm256_set1_epi8(0x1A);
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  for (; i + 32 <= n; i += 32) {
    const uint32_t ends = ByteBits32(p + i, lf) | ByteBits32(p + i, sub);
    uint32_t cuts = ByteBits32(p + i, cr) | ByteBits32(p + i, nul);
    if (ends != 0) {
      const size_t end = bits::Lowest(ends);
      cuts &= static_cast<uint32_t>(bits::Below(end));
      if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts);
      return p + i + end;
    }
    if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts);
  }
  for (; i < n; ++i) {
    const char c = p[i];
    if (c == '\n' || c == 0x1A) return p + i;
    if ((c == '\r' || c == '\0') && cut == SIZE_MAX) cut = i;
  }
  return nullptr;
}

}  // namespace

const LineFinder kLinesAvx2 = {LinefeedMask, ByteMask, FindLinefeed, FindRecordEnd};

}  // namespace talvix::simd
#endif
