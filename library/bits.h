// SPDX-License-Identifier: MIT
// Bit helpers of the speed paths: masks with one bit per byte of a block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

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
