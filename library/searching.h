// SPDX-License-Identifier: MIT
// The candidate places of a search text: the one interface of the search
// tiers (simd/search_*.cpp). The plain tier has none and searches with the
// standard library alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu.h"

namespace talvix {

// One bit for each of the 64 places p[0] to p[63] at which the byte is
// `first` and the byte `span` places further is `last`: the places where a
// search text of span + 1 bytes may begin. Reads p[0] to p[63 + span].
using SearchCandidates = uint64_t (*)(const char* p, char first, char last, size_t span);
inline constexpr size_t kSearchPlaces = 64;

// Those of `tier`, or null where the tier has none.
SearchCandidates SearchCandidatesFor(cpu::Tier tier);

namespace simd {
#if defined(TALVIX_X86_TIERS)
uint64_t SearchCandidatesSse2(const char* p, char first, char last, size_t span);
uint64_t SearchCandidatesAvx2(const char* p, char first, char last, size_t span);
#endif
}  // namespace simd

}  // namespace talvix
