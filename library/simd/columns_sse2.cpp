// SPDX-License-Identifier: MIT
// The separator bits of the column operations with SSE2, sixteen bytes at a
// time.
//
// Entry contract: `find` takes `blocks` whole blocks of 64 bytes at `p` and
// reads exactly those bytes, four 16-byte loads a block and none behind the
// last block (the caller hands a block cut by the end of its bytes over as a
// copy padded with NULs). It writes words `first` to `first + blocks - 1` of
// each bit array and nothing else. The bits are those of the plain tier
// (columns.cpp), bit for bit; the field edges, the trimming and every line
// written from them stay with the plain code.
#include "columns.h"

#if defined(TALVIX_X86_TIERS)
#include <emmintrin.h>

namespace talvix::simd {
namespace {

// One bit for each byte `b` among the sixteen in `v`, from bit `shift` on.
inline uint64_t ByteBits16(__m128i v, __m128i b, unsigned shift) {
  const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, b));
  return uint64_t{static_cast<uint32_t>(mask)} << shift;
}

void FindSeparators(const char* p, size_t blocks, const SeparatorBits& bits, size_t first) {
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (size_t b = first; b < first + blocks; ++b, p += 64) {
    uint64_t commas = 0, blanks = 0, crs = 0, lfs = 0;
    for (unsigned part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
      commas |= ByteBits16(v, comma, 16 * part);
      blanks |= ByteBits16(v, blank, 16 * part);
      crs |= ByteBits16(v, cr, 16 * part);
      lfs |= ByteBits16(v, lf, 16 * part);
    }
    bits.comma[b] = commas;
    bits.blank[b] = blanks;
    bits.crlf[b] = crs | lfs;
    bits.lf[b] = lfs;
  }
}

}  // namespace

const SeparatorFinder kSeparatorsSse2 = {FindSeparators};

}  // namespace talvix::simd
#endif
