// SPDX-License-Identifier: MIT
// The plain tier of line-end finding and the choice of a tier's table.
#include "lines.h"

#include <cstring>

namespace talvix {
namespace simd {
namespace {

uint64_t ByteMask(const char* p, char b) {
  uint64_t mask = 0;
  for (size_t i = 0; i < 64; ++i) mask |= static_cast<uint64_t>(p[i] == b) << i;
  return mask;
}

uint64_t LinefeedMask(const char* p) { return ByteMask(p, '\n'); }

const char* FindLinefeed(const char* p, size_t n) {
  if (n == 0) return p;  // memchr takes no null pointer, not even for no bytes
  const void* at = std::memchr(p, '\n', n);
  return at != nullptr ? static_cast<const char*>(at) : p + n;
}

const char* FindRecordEnd(const char* p, size_t n, size_t& cut) {
  for (size_t i = 0; i < n; ++i) {
    const char c = p[i];
    if (c == '\n' || c == 0x1A) return p + i;
    if ((c == '\r' || c == '\0') && cut == SIZE_MAX) cut = i;
  }
  return nullptr;
}

}  // namespace

const LineFinder kLinesPlain = {LinefeedMask, ByteMask, FindLinefeed, FindRecordEnd};

}  // namespace simd

const LineFinder& LineFinderFor(cpu::Tier tier) {
#if defined(TALVIX_X86_TIERS)
  switch (tier) {
    case cpu::Tier::Avx2:
      return simd::kLinesAvx2;
    case cpu::Tier::Ssse3:
    case cpu::Tier::Sse2:
      return simd::kLinesSse2;
    case cpu::Tier::None:
      break;
  }
#else
  (void)tier;
#endif
  return simd::kLinesPlain;
}

}  // namespace talvix
