// SPDX-License-Identifier: MIT
// Finding line ends: the one interface that every tier fills
// (lines.cpp for the plain tier, simd/lines_*.cpp for the others). A caller
// takes the table of the tier in use once per call of its own and then calls
// through it; every entry gives the same answer on every tier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu.h"

namespace talvix {

struct LineFinder {
  // One bit for each LF among the 64 bytes at `p`, bit i for p[i]. All 64
  // bytes are read, so they must be there.
  uint64_t (*linefeed_mask)(const char* p);
  // The same for the byte `b`.
  uint64_t (*byte_mask)(const char* p, char b);
  // The first LF among the `n` bytes at `p`, or p + n when there is none.
  // Reads no byte past the `n`.
  const char* (*find_linefeed)(const char* p, size_t n);
  // The first LF or 0x1A among the `n` bytes at `p`, or nullptr. Sets `cut`
  // to the offset of the first CR or NUL in front of it when `cut` is still
  // SIZE_MAX; leaves it otherwise. Reads no byte past the `n`.
  const char* (*find_record_end)(const char* p, size_t n, size_t& cut);
  // One bit for each byte among the 64 at `p` that ends a raw record (LF,
  // 0x1A); `cuts` gets one for each that cuts its text (CR, NUL). All 64
  // bytes are read.
  uint64_t (*record_marks)(const char* p, uint64_t& cuts);
  // How many LFs the `n` bytes at `p` hold. Reads no byte past the `n`.
  size_t (*count_linefeeds)(const char* p, size_t n);
};

const LineFinder& LineFinderFor(cpu::Tier tier);
inline const LineFinder& Lines() { return LineFinderFor(cpu::ActiveTier()); }

namespace simd {
// The tables of the tiers, for LineFinderFor only.
extern const LineFinder kLinesPlain;
#if defined(TALVIX_X86_TIERS)
extern const LineFinder kLinesSse2;
extern const LineFinder kLinesAvx2;
#endif
}  // namespace simd

}  // namespace talvix
