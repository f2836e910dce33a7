// SPDX-License-Identifier: MIT
// The plain tier of line-end finding and the choice of a tier's table.
//
// Entry contract of the plain tier: the same as every tier's (a mask reads
// its 64 bytes, a search never reads past its `n`). It takes eight bytes at a
// time as one 64-bit word where the processor stores words little-end first,
// and one byte at a time elsewhere. The masks sift a block word by word and
// compare on its own only each of the few bytes the sieve leaves.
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

// The sparse paths, for bytes that text holds few of: a block is sifted for
// them with one cheap test a word (bits::BelowSieve), and only the bytes the
// sieve leaves are looked at one by one, a handful a block. A block that
// leaves more than kSparse takes the word-wise path, which costs the same
// whatever the bytes.
constexpr int kSparse = 8;

uint64_t ByteMask(const char* p, char b) {
  return bits::ByteMask64(p, static_cast<unsigned char>(b));
}

// A text holds few LFs: the sparse path.
uint64_t LinefeedMask(const char* p) {
  if constexpr (bits::kWords) {
    constexpr uint64_t kLinefeeds = 0x0A0A0A0A0A0A0A0AULL;
    uint64_t sifted = 0;
    for (size_t j = 0; j < 8; ++j)
      sifted |= bits::Sifted(bits::BelowSieve(bits::Word(p + 8 * j) ^ kLinefeeds, 1), j);
    uint64_t mask = 0;
    for (int left = kSparse; sifted != 0; sifted = bits::DropLowest(sifted)) {
      if (--left < 0) return ByteMask(p, '\n');
      const size_t at = bits::SiftedByte(bits::Lowest(sifted));
      mask |= static_cast<uint64_t>(p[at] == '\n') << at;
    }
    return mask;
  }
  return ByteMask(p, '\n');
}

// A search mostly ends within a line's length, a hundred bytes or so; the C
// library's memchr, which every system tunes for its processors, takes
// such a line in fewer steps than a loop of 64-bit words.
const char* FindLinefeed(const char* p, size_t n) {
  if (n == 0) return p;  // an empty view may have no bytes at all
  const void* lf = std::memchr(p, '\n', n);
  return lf != nullptr ? static_cast<const char*>(lf) : p + n;
}

const char* FindRecordEnd(const char* p, size_t n, size_t& cut) {
  size_t i = 0;
  if constexpr (bits::kWords) {
    for (; i + 8 <= n; i += 8) {
      const uint64_t w = bits::Word(p + i);
      if (bits::BelowSieve(w, 0x1B) == 0) continue;  // none of the four bytes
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

uint64_t RecordMarksWords(const char* p, uint64_t& cuts) {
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

// What a byte below 0x1C does to a record: bit 0 ends it (LF, 0x1A), bit 1
// cuts its text (CR, NUL).
// clang-format off
constexpr unsigned char kRecordRole[32] = {
    2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
// clang-format on

// Every byte that ends or cuts a record is below 0x1B, and text holds few
// such bytes: the sparse path.
uint64_t RecordMarks(const char* p, uint64_t& cuts) {
  if constexpr (bits::kWords) {
    uint64_t sifted = 0;
    for (size_t j = 0; j < 8; ++j)
      sifted |= bits::Sifted(bits::BelowSieve(bits::Word(p + 8 * j), 0x1B), j);
    uint64_t ends = 0;
    cuts = 0;
    for (int left = kSparse; sifted != 0; sifted = bits::DropLowest(sifted)) {
      if (--left < 0) return RecordMarksWords(p, cuts);
      const size_t at = bits::SiftedByte(bits::Lowest(sifted));
      const unsigned role = kRecordRole[static_cast<unsigned char>(p[at]) & 31];
      ends |= static_cast<uint64_t>(role & 1) << at;
      cuts |= static_cast<uint64_t>(role >> 1) << at;
    }
    return ends;
  }
  return RecordMarksWords(p, cuts);
}

// Each word's LFs become ones in its bytes, added up in a word of eight byte
// counters; one multiplication sums them, before the sum could pass 255.
size_t CountLinefeeds(const char* p, size_t n) {
  size_t count = 0;
  size_t i = 0;
  if constexpr (bits::kWords) {
    constexpr size_t kWordsASum = 31;  // 8 counters of at most 31 each
    while (i + 8 <= n) {
      uint64_t counters = 0;
      for (size_t w = 0; w < kWordsASum && i + 8 <= n; ++w, i += 8)
        counters += ByteHighBits(bits::Word(p + i), '\n') >> 7;
      count += static_cast<size_t>((counters * 0x0101010101010101ULL) >> 56);
    }
  }
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

}  // namespace

const LineFinder kLinesPlain = {LinefeedMask,  ByteMask,    FindLinefeed,
                                FindRecordEnd, RecordMarks, CountLinefeeds};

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
