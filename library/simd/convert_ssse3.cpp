// SPDX-License-Identifier: MIT
// EUC strings with SSSE3: the SSE2 block step, which also takes half-width
// katakana, leaving each kana prefix out by a shuffle.
//
// Entry contract: as simd/convert_sse2.cpp, with the processor at the ssse3
// tier or above. A step reads the sixteen bytes at its place, takes the bytes
// in front of the first one it has no rule for, and writes only the bytes
// those give (fewer than it took where prefixes drop out), apart from a whole
// block of sixteen when it takes fifteen or more without a prefix. What it
// writes equals what the plain walk writes.
#include "convert_tiers.h"

#if defined(TALVIX_X86_TIERS)
#include <emmintrin.h>
#include <tmmintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "bits.h"
#include "records.h"
#include "simd/tables.h"

TALVIX_TARGET_BEGIN_SSSE3
#include "convert_pairs.h"
#include "convert_walk.h"
#include "simd/lanes_sse2.h"

namespace talvix::simd {
namespace {

using L = Lanes16;

// Sixteen places of 0x80, then 0 to 15: the sixteen bytes from place 16 - k
// on shift a vector's bytes up by k places.
struct Slide {
  unsigned char index[32];
};
constexpr Slide MakeSlide() {
  Slide t{};
  for (unsigned j = 0; j < 32; ++j) t.index[j] = static_cast<Byte>(j < 16 ? 0x80 : j - 16);
  return t;
}
constexpr Slide kSlide = MakeSlide();

// The shuffle that leaves out the bytes of `drop` among eight.
inline __m128i Dropping(unsigned drop) {
  return _mm_load_si128(
      reinterpret_cast<const __m128i*>(kShuffles.index[2u * kShuffles.digit[drop]]));
}

size_t EucKanaBlock(const Byte* in, Byte* out, size_t& written) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = Bits16(v);
  if (high == 0) return PlainEucBlock(v, out, written);
  const unsigned prefixes = Bits16(_mm_cmpeq_epi8(v, L::Splat(0x8E))) & bits::LeadsOfRuns(high);
  unsigned leads = 0;
  unsigned trails = 0;
  const size_t taken = EucBlockTaken(v, high, prefixes, leads, trails);
  if (taken == 0) return 0;
  const unsigned kana = (prefixes << 1) & 0xFFFFu;
  const __m128i result = EucPairBytes(v, leads & ~prefixes, trails & ~kana);
  const unsigned drop = prefixes & static_cast<unsigned>(bits::Below(taken));
  written = taken - bits::Count(drop);
  if (drop == 0) {
    StoreBlock(result, taken, out);
    return taken;
  }
  const __m128i low = _mm_shuffle_epi8(result, Dropping(drop & 0xFF));
  const __m128i upper = _mm_shuffle_epi8(result, _mm_add_epi8(Dropping(drop >> 8), L::Splat(8)));
  // The second half moves up behind the bytes kept of the first.
  const size_t first = 8 - bits::Count(drop & 0xFF);
  const __m128i slide =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSlide.index + 16 - first));
  StoreBlock(_mm_or_si128(low, _mm_shuffle_epi8(upper, slide)), written, out);
  return taken;
}

struct KanaBlocks {
  static constexpr bool kBlocks = true;
  static size_t Euc(const Byte* in, Byte* out, size_t& written) {
    return EucKanaBlock(in, out, written);
  }
};

}  // namespace

size_t EucToShiftJisSsse3(const Byte* in, size_t n, Byte* out) {
  return walk::EucSteps<KanaBlocks>(in, n, out);
}

}  // namespace talvix::simd
TALVIX_TARGET_END
#endif
