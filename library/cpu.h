// SPDX-License-Identifier: MIT
// The one switch of the speed paths. The tier is chosen once per process from
// what the processor has and what the library was built with; the environment
// variable TALVIXF_SIMD ("none", "sse2", "ssse3" or "avx2") lowers it, never
// raises it. It is read at the first call, once, whichever thread makes it,
// and never changes afterwards. Tests force a lower tier on their own thread
// with ScopedTier.
//
// The tiers are nested: each has every instruction of the tiers below it.
//   none   plain C++, every processor
//   sse2   SSE2 (every x86-64 processor; the 32-bit build asks for it)
//   ssse3  SSE2 and SSSE3
//   avx2   SSSE3, AVX2, BMI1, BMI2 and POPCNT
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Defined where the build can carry the x86 tiers: GCC or clang on x86 with
// SSE2 as the baseline. The tier files (simd/*.cpp) are empty elsewhere and
// the tier never rises above none.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__)) && \
    defined(__SSE2__)
#define TALVIX_X86_TIERS 1
// What a function of each tier file is built for.
#define TALVIX_SSSE3 __attribute__((target("ssse3")))
#define TALVIX_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
#endif

namespace talvix::cpu {

enum class Tier : int { None = 0, Sse2 = 1, Ssse3 = 2, Avx2 = 3 };

// The highest tier the processor and the build have, ignoring TALVIXF_SIMD.
Tier MachineTier();

// The tier chosen for the process: MachineTier lowered by TALVIXF_SIMD.
Tier ProcessTier();

// The tier the speed paths take on this thread now: that of the innermost
// ScopedTier, else ProcessTier.
Tier ActiveTier();

// "none", "sse2", "ssse3" or "avx2".
const char* TierName(Tier tier);
inline const char* ActiveTierName() { return TierName(ActiveTier()); }

// The tier a name stands for; nothing for any other text.
std::optional<Tier> ParseTier(std::string_view name);

// Every tier up to ProcessTier, lowest first: those a test can run.
std::vector<Tier> UsableTiers();

// The table of `tier` among the tables of one family of speed paths: the
// plain one for none, the SSE2 one for sse2 and ssse3, the AVX2 one for avx2.
template <class Table>
const Table& TableFor(Tier tier, const Table& plain, const Table& sse2, const Table& avx2) {
  switch (tier) {
    case Tier::Avx2:
      return avx2;
    case Tier::Ssse3:
    case Tier::Sse2:
      return sse2;
    case Tier::None:
      break;
  }
  return plain;
}

// Makes the speed paths of this thread take `tier` (at most ProcessTier) while
// it lives; the one before comes back when it goes.
class ScopedTier {
 public:
  explicit ScopedTier(Tier tier);
  ~ScopedTier();
  ScopedTier(const ScopedTier&) = delete;
  ScopedTier& operator=(const ScopedTier&) = delete;

 private:
  int previous_;
};

}  // namespace talvix::cpu
