// SPDX-License-Identifier: MIT
// Bit helpers of the speed paths: masks with one bit per byte of a block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talvix::bits {

// The place of the lowest set bit; `mask` is not zero.
inline size_t Lowest(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)); }

// How many bits are set.
inline size_t Count(uint64_t mask) { return static_cast<size_t>(std::popcount(mask)); }

// `mask` without its lowest set bit.
inline uint64_t DropLowest(uint64_t mask) { return mask & (mask - 1); }

// The bits below bit `n` (n at most 64).
inline uint64_t Below(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The bits from bit `n` up (n at most 64).
inline uint64_t FromBit(size_t n) { return ~Below(n); }

// Word-at-a-time tests for plain C++: eight bytes as one 64-bit word, which
// the processor stores little-end first where kWords holds.
inline constexpr bool kWords = std::endian::native == std::endian::little;

inline uint64_t Word(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// ZeroByteHighBits: bit 7 of each byte of `x` that is zero, and no other
// bit. Exact, unlike the shorter test that may flag the byte above a zero.
inline uint64_t ZeroByteHighBits(uint64_t x) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Bit 7 of each byte of `w` that equals `b`.
inline uint64_t ByteHighBits(uint64_t w, unsigned char b) {
  return ZeroByteHighBits(w ^ (0x0101010101010101ULL * b));
}

// BelowSieve: bit 7 of every byte of `w` below `n` (1 to 0x80), and perhaps
// of a byte equal to `n` right above one of them, where the borrow runs on;
// no other bit. A sieve that never misses a byte below `n`: the bytes it
// leaves are checked one by one.
inline uint64_t BelowSieve(uint64_t w, unsigned char n) {
  return (w - 0x0101010101010101ULL * n) & ~w & 0x8080808080808080ULL;
}

// The eight sieves of a block of 64 bytes gathered into one mask: bit 7 of
// byte k of word j lands at bit 8k + j (Sifted), two steps a word instead of
// a multiplication. SiftedByte gives back the place in the block of such a
// bit.
inline uint64_t Sifted(uint64_t sieve, size_t word) { return sieve >> (7 - word); }
inline size_t SiftedByte(size_t bit) { return ((bit & 7) << 3) | (bit >> 3); }

// HighBitsPacked: the eight bit-7s of a word as the eight bits of a byte,
// gathered by one multiplication (every product bit lands in the top byte
// without a carry).
inline uint64_t HighBitsPacked(uint64_t high) {
  return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}

// One bit for each byte `b` among the 64 bytes at `p`, bit i for p[i],
// without vector instructions.
inline uint64_t ByteMask64(const char* p, unsigned char b) {
  uint64_t mask = 0;
  if constexpr (kWords) {
    for (size_t i = 0; i < 64; i += 8) mask |= HighBitsPacked(ByteHighBits(Word(p + i), b)) << i;
  } else {
    for (size_t i = 0; i < 64; ++i)
      mask |= static_cast<uint64_t>(static_cast<unsigned char>(p[i]) == b) << i;
  }
  return mask;
}

// The leads among the runs of `lead_range` bits (one bit for each byte of a
// block, up to 32) that start at characters: the even places of each run,
// counted from its start; the byte after each lead is its trail. Runs
// starting at an even place are cleared by adding their first bit.
inline unsigned LeadsOfRuns(unsigned lead_range) {
  const unsigned starts = lead_range & ~(lead_range << 1);
  const unsigned even_runs = lead_range & ~(lead_range + (starts & 0x55555555u));
  return (even_runs & 0x55555555u) | (lead_range & ~even_runs & 0xAAAAAAAAu);
}

}  // namespace talvix::bits
