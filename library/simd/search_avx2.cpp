// SPDX-License-Identifier: MIT
// Candidate places of a search text with AVX2, thirty-two places at a time.
//
// Entry contract: the caller gives 64 + span readable bytes at `p` and has
// checked that the processor has the avx2 tier; the bytes are read and
// nothing is written. The bits are those the plain comparison of each
// place's first and last byte gives; the caller compares the bytes in
// between.
#include "searching.h"

#if defined(TALVIX_X86_TIERS)
#include <immintrin.h>

namespace talvix::simd {
namespace {

TALVIX_AVX2 inline uint64_t Places32(const char* p, __m256i first, __m256i last, size_t span) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + span));
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

}  // namespace

TALVIX_AVX2 uint64_t SearchCandidatesAvx2(const char* p, char first, char last, size_t span) {
  const __m256i f = _mm256_set1_epi8(first);
  const __m256i l = _mm256_set1_epi8(last);
  return Places32(p, f, l, span) | (Places32(p + 32, f, l, span) << 32);
}

}  // namespace talvix::simd
#endif
