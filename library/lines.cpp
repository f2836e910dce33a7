// SPDX-License-Identifier: MIT
// The plain tier of line-end finding and the choice of a tier's table.
#include "lines.h"

#include <bit>
#include <cstring>

namespace talvix {
namespace simd {
namespace {

// One bit for each byte `b` among the eight of the word `w`, eight bytes at
// once: a byte of w ^ b is zero where b stands, and only a zero byte keeps its
// top bit clear after adding 0x7F to its low seven bits and or-ing it with
// itself (no carry crosses bytes, so every bit is exact). The top bits are then
// gathered into one byte by a multiplication.
inline uint64_t ByteBits8(uint64_t w, char b) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t x = w ^ (0x0101010101010101ULL * static_cast<unsigned char>(b));
  const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
  return ((zero >> 7) * 0x0102040810204080ULL) >> 56;
}

uint64_t ByteMask(const char* p, char b) {
  uint64_t mask = 0;
  for (size_t i = 0; i < 64; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    mask |= ByteBits8(w, b) << i;
  }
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
  return cpu::TableFor(tier, simd::kLinesPlain, simd::kLinesSse2, simd::kLinesAvx2);
#else
  (void)tier;
  return simd::kLinesPlain;
#endif
}

}  // namespace talvix
