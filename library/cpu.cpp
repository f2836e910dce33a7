// SPDX-License-Identifier: MIT
#include "cpu.h"

#include <cstdlib>

namespace talvix::cpu {
namespace {

constexpr int kNoForce = -1;

// The tier a ScopedTier forces on this thread, or kNoForce. A test seam, as
// the fault plan of the file layer is. It is read at every conversion call,
// so on ELF systems it sits in the static thread-local block, which takes no
// call to reach.
#if defined(__ELF__)
#define TALVIX_FAST_TLS __attribute__((tls_model("initial-exec")))
#else
#define TALVIX_FAST_TLS
#endif
thread_local int forced TALVIX_FAST_TLS = kNoForce;

Tier Lower(Tier a, Tier b) { return static_cast<int>(a) < static_cast<int>(b) ? a : b; }

Tier DetectMachineTier() {
#if defined(TALVIX_X86_TIERS)
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt")) return Tier::Sse2;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
    return Tier::Avx2;
  }
  return Tier::Ssse3;
#else
  return Tier::None;
#endif
}

Tier DetectProcessTier() {
  const Tier machine = MachineTier();
  const char* wanted = std::getenv("TALVIXF_SIMD");
  if (wanted == nullptr) return machine;
  // An unknown name changes nothing.
  const std::optional<Tier> tier = ParseTier(wanted);
  return tier ? Lower(*tier, machine) : machine;
}

}  // namespace

Tier MachineTier() {
  static const Tier tier = DetectMachineTier();
  return tier;
}

Tier ProcessTier() {
  static const Tier tier = DetectProcessTier();
  return tier;
}

Tier ActiveTier() {
  const int f = forced;
  return f == kNoForce ? ProcessTier() : static_cast<Tier>(f);
}

const char* TierName(Tier tier) {
  switch (tier) {
    case Tier::None:
      return "none";
    case Tier::Sse2:
      return "sse2";
    case Tier::Ssse3:
      return "ssse3";
    case Tier::Avx2:
      return "avx2";
  }
  return "none";
}

std::optional<Tier> ParseTier(std::string_view name) {
  for (Tier t : {Tier::None, Tier::Sse2, Tier::Ssse3, Tier::Avx2}) {
    if (name == TierName(t)) return t;
  }
  return std::nullopt;
}

std::vector<Tier> UsableTiers() {
  std::vector<Tier> tiers;
  for (int t = 0; t <= static_cast<int>(ProcessTier()); ++t) tiers.push_back(static_cast<Tier>(t));
  return tiers;
}

ScopedTier::ScopedTier(Tier tier) : previous_(forced) {
  forced = static_cast<int>(Lower(tier, ProcessTier()));
}

ScopedTier::~ScopedTier() { forced = previous_; }

}  // namespace talvix::cpu
