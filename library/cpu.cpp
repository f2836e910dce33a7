// SPDX-License-Identifier: MIT
#include "cpu.h"

#include <cstdlib>

#if defined(TALVIX_X86_TIERS)
// The C library's header is C; GCC takes it in C++ as well, clang does not.
#if defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define TALVIX_GLIBC_FEATURES 1
#else
#include <cpuid.h>
#endif
#endif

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

// The features the tiers need, as the processor and the system grant them.
// Each question put to the processor itself is a CPUID instruction, which a
// hypervisor steps in for, some microseconds each; the C library has put
// them all at start-up already, and glibc lets a program read its answers.
// Elsewhere the few leaves the tiers need are asked once, at the first
// call, never at start-up.
#if defined(TALVIX_X86_TIERS)
struct Features {
  bool ssse3 = false;
  bool popcnt = false;
  bool avx2 = false;  // with the YMM state saved by the system
  bool bmi1 = false;
  bool bmi2 = false;
};

Features AskFeatures() {
  Features f;
#if defined(TALVIX_GLIBC_FEATURES)
  f.ssse3 = CPU_FEATURE_ACTIVE(SSSE3);
  f.popcnt = CPU_FEATURE_ACTIVE(POPCNT);
  f.avx2 = CPU_FEATURE_ACTIVE(AVX2);
  f.bmi1 = CPU_FEATURE_ACTIVE(BMI1);
  f.bmi2 = CPU_FEATURE_ACTIVE(BMI2);
#else
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d) == 0) return f;
  const unsigned top = a;
  __get_cpuid(1, &a, &b, &c, &d);
  f.ssse3 = (c >> 9) & 1;
  f.popcnt = (c >> 23) & 1;
  const bool osxsave = (c >> 27) & 1;
  const bool avx = (c >> 28) & 1;
  // The system saves the XMM and YMM registers across a switch of threads.
  bool ymm = false;
  if (osxsave && avx) {
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    ymm = (lo & 6) == 6;
  }
  if (top >= 7) {
    __get_cpuid_count(7, 0, &a, &b, &c, &d);
    f.avx2 = ymm && ((b >> 5) & 1);
    f.bmi1 = (b >> 3) & 1;
    f.bmi2 = (b >> 8) & 1;
  }
#endif
  return f;
}
#endif

Tier DetectMachineTier() {
#if defined(TALVIX_X86_TIERS)
  const Features f = AskFeatures();
  if (!f.ssse3 || !f.popcnt) return Tier::Sse2;
  if (f.avx2 && f.bmi1 && f.bmi2) return Tier::Avx2;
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
