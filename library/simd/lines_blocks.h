// SPDX-License-Identifier: MIT
// The searches of the line-end finders, over blocks of any width: `Block`
// gives `kWidth` and `Bits(p, b)`, one bit for each byte `b` among the kWidth
// bytes at p. Whole blocks are read only inside the `n` bytes, the rest byte
// by byte. Internal linkage: a tier file includes this inside its target
// region (cpu.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bits.h"

namespace talvix::simd {
namespace {

// The record-end search byte by byte, from `i` on: the bytes behind the last
// whole block of any tier.
inline const char* FindRecordEndFrom(const char* p, size_t i, size_t n, size_t& cut) {
  for (; i < n; ++i) {
    const char c = p[i];
    if (c == '\n' || c == 0x1A) return p + i;
    if ((c == '\r' || c == '\0') && cut == SIZE_MAX) cut = i;
  }
  return nullptr;
}

// One bit for each byte `b` among the 64 bytes at `p`, bit i for p[i].
template <class Block>
inline uint64_t ByteMaskIn(const char* p, char b) {
  uint64_t mask = 0;
  for (size_t i = 0; i < 64; i += Block::kWidth) mask |= Block::Bits(p + i, b) << i;
  return mask;
}

template <class Block>
inline uint64_t LinefeedMaskIn(const char* p) {
  return ByteMaskIn<Block>(p, '\n');
}

// One bit for each LF or 0x1A among the 64 bytes at `p`, and in `cuts` one
// for each CR or NUL.
template <class Block>
inline uint64_t RecordMarksIn(const char* p, uint64_t& cuts) {
  uint64_t ends = 0;
  cuts = 0;
  for (size_t i = 0; i < 64; i += Block::kWidth) {
    ends |= (Block::Bits(p + i, '\n') | Block::Bits(p + i, 0x1A)) << i;
    cuts |= (Block::Bits(p + i, '\r') | Block::Bits(p + i, '\0')) << i;
  }
  return ends;
}

// The LFs among the `n` bytes at `p`. `Block` also gives byte counters:
// AddLinefeeds takes each block's compare (all ones for an LF, that is -1)
// from them, and they are summed every 255 blocks, before one could wrap.
template <class Block>
inline size_t CountLinefeedsIn(const char* p, size_t n) {
  constexpr size_t kBlocksASum = 255;
  const size_t whole = n - n % Block::kWidth;
  size_t count = 0;
  size_t i = 0;
  while (i < whole) {
    const size_t stop =
        whole - i > kBlocksASum * Block::kWidth ? i + kBlocksASum * Block::kWidth : whole;
    auto counters = Block::Zero();
    for (; i < stop; i += Block::kWidth) counters = Block::AddLinefeeds(counters, p + i);
    count += Block::Sum(counters);
  }
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

template <class Block>
inline const char* FindLinefeedIn(const char* p, size_t n) {
  size_t i = 0;
  for (; i + Block::kWidth <= n; i += Block::kWidth) {
    const uint64_t lf = Block::Bits(p + i, '\n');
    if (lf != 0) return p + i + bits::Lowest(lf);
  }
  for (; i < n; ++i)
    if (p[i] == '\n') return p + i;
  return p + n;
}

template <class Block>
inline const char* FindRecordEndIn(const char* p, size_t n, size_t& cut) {
  size_t i = 0;
  for (; i + Block::kWidth <= n; i += Block::kWidth) {
    const uint64_t ends = Block::Bits(p + i, '\n') | Block::Bits(p + i, 0x1A);
    uint64_t cuts = Block::Bits(p + i, '\r') | Block::Bits(p + i, '\0');
    if (ends != 0) {
      const size_t end = bits::Lowest(ends);
      cuts &= bits::Below(end);
      if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts);
      return p + i + end;
    }
    if (cuts != 0 && cut == SIZE_MAX) cut = i + bits::Lowest(cuts);
  }
  return FindRecordEndFrom(p, i, n, cut);
}

}  // namespace
}  // namespace talvix::simd
