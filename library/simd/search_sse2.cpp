// SPDX-License-Identifier: MIT
// Candidate places of a search text with SSE2, sixteen places at a time.
//
// Entry contract: the caller gives 64 + span readable bytes at `p`; they are
// read and nothing is written. The bits are those the plain comparison of
// each place's first and last byte gives; the caller compares the bytes in
// between.
#include "searching.h"

#if defined(TALVIX_X86_TIERS)
#include <emmintrin.h>

namespace talvix::simd {
namespace {

inline uint32_t Places16(const char* p, __m128i first, __m128i last, size_t span) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + span));
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
}

}  // namespace

uint64_t SearchCandidatesSse2(const char* p, char first, char last, size_t span) {
  const __m128i f = _mm_set1_epi8(first);
  const __m128i l = _mm_set1_epi8(last);
  const uint64_t low = Places16(p, f, l, span) | (Places16(p + 16, f, l, span) << 16);
  const uint64_t high = Places16(p + 32, f, l, span) | (Places16(p + 48, f, l, span) << 16);
  return low | (high << 32);
}

}  // namespace talvix::simd
#endif
