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

#include "bits.h"

namespace talvix::simd {
namespace {

// One bit for each byte `b` among the sixteen at `p`.
inline uint32_t ByteBits16(const char* p, __m128i b) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b)));
}

inline uint64_t ByteBits64(const char* p, __m128i b) {
  return uint64_t{ByteBits16(p, b)} | (uint64_t{ByteBits16(p + 16, b)} << 16) |
         (uint64_t{ByteBits16(p + 32, b)} << 32) | (uint64_t{ByteBits16(p + 48, b)} << 48);
}

uint64_t LinefeedMask(const char* p) { return ByteBits64(p, _mm_set1_epi8('\n')); }
uint64_t ByteMask(const char* p, char b) { return ByteBits64(p, _mm_set1_epi8(b)); }

const char* FindLinefeed(const char* p, size_t n) {
  const __m128i lf = _mm_set1_epi8('\n');
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const uint32_t bits = ByteBits16(p + i, lf);
    if (bits != 0) return p + i + bits::Lowest(bits);
  }
  for (; i < n; ++i)
    if (p[i] == '\n') return p + i;
  return p + n;
}

const char* FindRecordEnd(const char* p, size_t n, size_t& cut) {
  size_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i sub = _mm_set1_epi8(0x1A);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const uint32_t ends = ByteBits16(p + i, lf) | ByteBits16(p + i, sub);
    uint32_t cuts = ByteBits16(p + i, cr) | ByteBits16(p + i, nul);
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

const LineFinder kLinesSse2 = {LinefeedMask, ByteMask, FindLinefeed, FindRecordEnd};

}  // namespace talvix::simd
#endif
