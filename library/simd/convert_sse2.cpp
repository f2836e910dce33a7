// SPDX-License-Identifier: MIT
// Shift-JIS and EUC strings with SSE2, sixteen bytes at a time.
//
// Entry contract: the walks of convert_walk.h with a block step. A step is
// tried only where sixteen bytes of the text remain, at a character start;
// it reads those sixteen and no more. It converts the bytes in front of the
// first one it has no in-place rule for (a CR, half-width katakana or a lead
// 0xF0-0xFC from Shift-JIS; 0x7F, 0x80-0xA0, 0xFF or a kana prefix from EUC; a lead whose
// trail lies beyond the block), and gives them back to the plain walk, which
// goes on byte by byte from there. A step writes at most sixteen bytes at the
// output place and, when it takes fewer than fifteen, only the bytes it
// took; what it writes equals what the plain walk writes for those bytes.
#include "convert_tiers.h"

#if defined(TALVIX_X86_TIERS)
#include <emmintrin.h>

#include <cstring>

#include "bits.h"
#include "convert_pairs.h"
#include "convert_walk.h"
#include "simd/lanes_sse2.h"

namespace talvix::simd {
namespace {

using L = Lanes16;

// Sixteen Shift-JIS bytes without half-width katakana, CR and characters
// with a lead 0xF0-0xFC keep their length. Pairs start at the lead bytes that
// begin characters: in a run of bytes of the lead range (0xF0-0xFC included)
// those are its even places, and the byte after each lead is its trail.
size_t ShiftJisBlock(const Byte* in, Byte* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = Bits16(v);
  const unsigned cr = Bits16(_mm_cmpeq_epi8(v, L::Splat(0x0D)));
  if (high == 0) {
    if (cr != 0) return 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    return 16;
  }
  const unsigned leads = bits::LeadsOfRuns(Bits16(pairs::ShiftJisLeads<L>(v)));
  const unsigned trails = (leads << 1) & 0xFFFFu;
  const unsigned singles = ~(leads | trails) & 0xFFFFu;
  const unsigned extensions = leads & Bits16(pairs::ShiftJisExtensionLeads<L>(v));
  const size_t taken =
      BlockTaken((singles & (Bits16(pairs::ShiftJisKana<L>(v)) | cr)) | extensions, leads);
  if (taken == 0) return 0;
  const __m128i next = _mm_srli_si128(v, 1);
  const __m128i e1 = pairs::ShiftJisLeadToEuc<L>(v, next);
  const __m128i e2 = pairs::ShiftJisTrailToEuc<L>(v);
  StoreBlock(Blend(SpreadBits(trails), e2, Blend(SpreadBits(leads), e1, v)), taken, out);
  return taken;
}

// Sixteen EUC bytes of bytes 0x00-0x7E and pairs of bytes 0xA1-0xFE (the
// characters of JIS X 0208) keep their length, each byte converting in place.
size_t EucBlock(const Byte* in, Byte* out, size_t& written) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = Bits16(v);
  if (high == 0) return PlainEucBlock(v, out, written);
  unsigned leads = 0;
  unsigned trails = 0;
  const size_t taken = EucBlockTaken(v, high, 0, leads, trails);
  if (taken == 0) return 0;
  StoreBlock(EucPairBytes(v, leads, trails), taken, out);
  return written = taken;
}

struct Sse2Blocks {
  static constexpr bool kBlocks = true;
  static size_t ShiftJis(const Byte* in, Byte* out) { return ShiftJisBlock(in, out); }
  static size_t Euc(const Byte* in, Byte* out, size_t& written) {
    return EucBlock(in, out, written);
  }
};

}  // namespace

size_t ShiftJisToEucSse2(const Byte* in, size_t n, Byte* out) {
  return walk::ShiftJisWalk<Sse2Blocks>(in, n, out);
}

size_t EucToShiftJisSse2(const Byte* in, size_t n, Byte* out) {
  return walk::EucSteps<Sse2Blocks>(in, n, out);
}

}  // namespace talvix::simd
#endif
