// SPDX-License-Identifier: MIT
// The separator bits of the column operations, sixteen bytes at a time with
// SSE2.
//
// Entry contract of `find`: it takes `blocks` whole blocks of 64 bytes at
// `p` and reads exactly those bytes, four unaligned 16-byte loads a block,
// none behind the last block (the caller hands the last, cut block over as a
// copy padded with NULs). It writes words `first` to `first + blocks - 1` of
// each bit array and nothing else, and gives the bits the plain tier gives.
// Everything after the bits (the field edges, trimming, the lines written)
// is the plain code's.
#include <cstdint>

#include "columns.h"
#include "simd/columns_tiers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace talvix::simd {
namespace {

// One bit for each byte of the 16 at `v` that is `of`, placed at `shift`.
__attribute__((target("sse2"))) inline uint64_t Bits16(__m128i v, char of, unsigned shift) {
  const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(of)));
  return static_cast<uint64_t>(static_cast<uint32_t>(mask)) << shift;
}

__attribute__((target("sse2"))) void FindSse2(const char* p, size_t blocks,
                                               const SeparatorBits& bits, size_t first) {
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    uint64_t comma = 0, blank = 0, crlf = 0, lf = 0;
    for (unsigned part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
      comma |= Bits16(v, ',', 16 * part);
      blank |= Bits16(v, ' ', 16 * part);
      const uint64_t line_feeds = Bits16(v, '\n', 16 * part);
      crlf |= Bits16(v, '\r', 16 * part) | line_feeds;
      lf |= line_feeds;
    }
    bits.comma[first + b] = comma;
    bits.blank[first + b] = blank;
    bits.crlf[first + b] = crlf;
    bits.lf[first + b] = lf;
  }
}

}  // namespace

const ColumnTier kColumnsSse2{"sse2", FindSse2};

}  // namespace talvix::simd
#endif
