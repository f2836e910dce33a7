// SPDX-License-Identifier: MIT
// The plain tier of line-end finding and the choice of a tier's table.
#include "lines.h"

#include <cstring>

namespace talvix {
namespace simd {
namespace {

uint64_t LinefeedMask(const char* p) {
  uint64_t mask = 0;
  for (size_t i = 0; i < 64; ++i) mask |= static_cast<uint64_t>(p[i] == '\n') << i;
  return mask;
}

const char* FindLinefeed(const char* p, size_t n) {
  if (n == 0) return p;  // an empty piece may have no bytes at all (p may be null)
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

const LineFinder kLinesPlain = {LinefeedMask, FindLinefeed, FindRecordEnd};

}  // namespace simd

const LineFinder& LineFinderFor(cpu::Tier tier) {
#if defined(TALVIX_X86_TIERS)
  return cpu::TableFor(tier, simd::kLinesPlain, simd::kLinesSse2, simd::kLinesAvx2);
#else
  (void)tier;
  return simd::kLinesPlain;
#endif
}

}  // namespace talvix
