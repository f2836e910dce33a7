// SPDX-License-Identifier: MIT
// Sixteen bytes as lanes of the byte rules (convert_pairs.h), with SSE2, and
// the block helpers of the SSE2 and SSSE3 tiers. Everything here has internal
// linkage, so that a tier file built for a higher instruction set keeps its
// own copy and never lends it to a lower one.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "bits.h"
#include "convert_pairs.h"

namespace talvix::simd {
namespace {

struct Lanes16 {
  using V = __m128i;
  static V Splat(Byte b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static V Add(V a, V b) { return _mm_add_epi8(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi8(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V AtLeast(V v, Byte b) { return _mm_cmpeq_epi8(_mm_max_epu8(v, Splat(b)), v); }
  static V AtMost(V v, Byte b) { return _mm_cmpeq_epi8(_mm_min_epu8(v, Splat(b)), v); }
  static V Half(V v) { return _mm_and_si128(_mm_srli_epi16(v, 1), Splat(0x7F)); }
  static V Odd(V v) { return _mm_cmpeq_epi8(_mm_and_si128(v, Splat(1)), Splat(1)); }
};

// One bit for each lane of a mask.
inline unsigned Bits16(__m128i mask) { return static_cast<unsigned>(_mm_movemask_epi8(mask)); }

// The mask of the 16 bits of a movemask.
inline __m128i SpreadBits(unsigned mask) {
  const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
  __m128i x = _mm_set_epi64x(static_cast<long long>(((mask >> 8) & 0xFF) * 0x0101010101010101ULL),
                             static_cast<long long>((mask & 0xFF) * 0x0101010101010101ULL));
  return _mm_cmpeq_epi8(_mm_and_si128(x, bits), bits);
}

// `a` in the lanes of `mask`, `b` in the others.
inline __m128i Blend(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The number of bytes a block converts: all 16, 15 when the last place holds
// a lead whose trail lies beyond the block, or those in front of the first
// byte (flagged in `problems`) that the block cannot convert.
inline size_t BlockTaken(unsigned problems, unsigned leads) {
  if (problems != 0) return bits::Lowest(problems);
  return (leads & 0x8000u) != 0 ? 15 : 16;
}

// Stores a converted block: whole when at least 15 bytes were taken (the
// 16th, if not taken, is rewritten by the next step), else only the bytes
// taken, so that nothing is left behind the end of the result. The bytes
// taken are written as two stores of 8, 4, 2 or 1 bytes that overlap.
template <class Word>
inline void StoreOverlapping(const Byte* bytes, size_t taken, Byte* out) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  std::memcpy(out, &word, sizeof word);
  std::memcpy(&word, bytes + taken - sizeof word, sizeof word);
  std::memcpy(out + taken - sizeof word, &word, sizeof word);
}

inline void StoreBlock(__m128i result, size_t taken, Byte* out) {
  if (taken >= 15) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
    return;
  }
  alignas(16) Byte bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), result);
  if (taken >= 8) {
    StoreOverlapping<uint64_t>(bytes, taken, out);
  } else if (taken >= 4) {
    StoreOverlapping<uint32_t>(bytes, taken, out);
  } else if (taken >= 2) {
    StoreOverlapping<uint16_t>(bytes, taken, out);
  } else if (taken == 1) {
    out[0] = bytes[0];
  }
}

// The Shift-JIS bytes of the EUC pairs of `v`, whose leads and trails are
// flagged in `leads` and `trails`; the other bytes unchanged.
inline __m128i EucPairBytes(__m128i v, unsigned leads, unsigned trails) {
  const __m128i s1 = pairs::EucLeadToShiftJis<Lanes16>(v);
  const __m128i s2 = pairs::EucTrailToShiftJis<Lanes16>(_mm_slli_si128(v, 1), v);
  return Blend(SpreadBits(trails), s2, Blend(SpreadBits(leads), s1, v));
}

// A block of bytes 0x00-0x7E but 0x7F, which passes unchanged: stores it and
// returns 16. Returns 0 for one with a 0x7F, which no block takes.
inline size_t PlainEucBlock(__m128i v, Byte* out, size_t& written) {
  if (Bits16(_mm_cmpeq_epi8(v, Lanes16::Splat(0x7F))) != 0) return 0;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
  return written = 16;
}

// The EUC block rule: sixteen bytes of bytes 0x00-0x7E and EUC pairs of
// bytes 0xA1-0xFE, with `prefixes` (kana prefixes, whose next byte is taken
// whatever it is) among them. Returns the bytes the block takes, and the
// flags of its leads and trails.
inline size_t EucBlockTaken(__m128i v, unsigned high, unsigned prefixes, unsigned& leads,
                            unsigned& trails) {
  const unsigned del = Bits16(_mm_cmpeq_epi8(v, Lanes16::Splat(0x7F)));
  leads = bits::LeadsOfRuns(high);
  trails = high & ~leads;
  // Every lead is followed by its trail, but one in the last place.
  const unsigned unpaired = (leads & ~(high >> 1)) & 0x7FFFu;
  // A block ends at a character: an invalid byte in a trail's place stops it
  // before the lead.
  const unsigned invalid = high & ~Bits16(pairs::Within<Lanes16>(v, 0xA1, 0xFE)) & ~prefixes;
  const unsigned problems = (invalid & ~trails) | ((invalid & trails) >> 1) | del | unpaired;
  return BlockTaken(problems, leads);
}

}  // namespace
}  // namespace talvix::simd
