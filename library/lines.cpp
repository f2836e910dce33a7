// SPDX-License-Identifier: MIT
// The plain tier of line-end finding and the choice of a tier's table.
//
// Entry contract of the plain tier: the same as every tier's (a mask reads
// its 64 bytes, a search never reads past its `n`). It takes eight bytes at a
// time as one 64-bit word where the processor stores words little-end first,
// and one byte at a time elsewhere; no byte is ever compared on its own in
// the word path.
#include "lines.h"

#include <bit>
#include <cstring>

#include "bits.h"
#include "simd/lines_blocks.h"

namespace talvix {
namespace simd {
namespace {

using bits::ByteHighBits;
using bits::ZeroByteHighBits;

uint64_t ByteMask(const char* p, char b) {
  return bits::ByteMask64(p, static_cast<unsigned char>(b));
}

uint64_t LinefeedMask(const char* p) { return ByteMask(p, '\n'); }

const char* FindLinefeed(const char* p, size_t n) {
  if (n == 0) return p;  // memchr takes no null pointer, not even for no bytes
  const void* at = std::memchr(p, '\n', n);
  return at != nullptr ? static_cast<const char*>(at) : p + n;
}

const char* FindRecordEnd(const char* p, size_t n, size_t& cut) {
  size_t i = 0;
  if constexpr (bits::kWords) {
    for (; i + 8 <= n; i += 8) {
      const uint64_t w = bits::Word(p + i);
      const uint64_t ends = ByteHighBits(w, '\n') | ByteHighBits(w, 0x1A);
      uint64_t cuts = ByteHighBits(w, '\r') | ZeroByteHighBits(w);
      if (ends != 0) {
        const size_t end = bits::Lowest(ends) / 8;
        cuts &= bits::Below(end * 8);
        if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts) / 8;
        return p + i + end;
      }
      if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts) / 8;
    }
  }
  return FindRecordEndFrom(p, i, n, cut);
}

uint64_t RecordMarks(const char* p, uint64_t& cuts) {
  uint64_t ends = 0;
  cuts = 0;
  if constexpr (bits::kWords) {
    for (size_t i = 0; i < 64; i += 8) {
      const uint64_t w = bits::Word(p + i);
      // LF and 0x1A differ in bit 4 alone: one test finds both.
      ends |= bits::HighBitsPacked(ByteHighBits(w & 0xEFEFEFEFEFEFEFEFULL, '\n')) << i;
      cuts |= bits::HighBitsPacked(ByteHighBits(w, '\r') | ZeroByteHighBits(w)) << i;
    }
  } else {
    for (size_t i = 0; i < 64; ++i) {
      const char c = p[i];
      ends |= static_cast<uint64_t>(c == '\n' || c == 0x1A) << i;
      cuts |= static_cast<uint64_t>(c == '\r' || c == '\0') << i;
    }
  }
  return ends;
}

}  // namespace

const LineFinder kLinesPlain = {LinefeedMask, ByteMask, FindLinefeed, FindRecordEnd, RecordMarks};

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
