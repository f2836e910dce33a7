// SPDX-License-Identifier: MIT
#include "searching.h"

namespace talvix {

// Chooses by comparing the tier at run time; builds without the x86 tiers always give null.
SearchCandidates SearchCandidatesFor(cpu::Tier tier) {
#if defined(TALVIX_X86_TIERS)
  if (tier == cpu::Tier::Avx2) return simd::SearchCandidatesAvx2;
  // Any tier except None and Avx2 lands here, including one added later.
  if (tier != cpu::Tier::None) return simd::SearchCandidatesSse2;
#else
  (void)tier;
#endif
  return nullptr;
}

}  // namespace talvix
