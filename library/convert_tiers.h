// SPDX-License-Identifier: MIT
// The conversions of each tier, behind one table: convert.cpp states the
// rules and the plain tier, simd/convert_*.cpp fill the others. Every entry of
// every tier gives the bytes the plain tier gives.
#pragma once

#include <cstddef>

#include "cpu.h"

namespace talvix {

using Byte = unsigned char;

// What a walk of whole lines took: it stops in front of the first line it
// cannot take.
struct LinesTaken {
  size_t in;     // bytes taken, up to the start of a line
  size_t out;    // bytes written for them
  size_t lines;  // lines taken
};

// What the walks of whole lines may write beyond their result.
constexpr size_t kLinesSlack = 96;

struct ConvertTier {
  // The string conversions (ShiftJisToEuc, EucToShiftJis in convert.h): the
  // `n` bytes at `in` into `out`, which has the room those state; returns the
  // bytes written.
  size_t (*shift_jis_to_euc)(const Byte* in, size_t n, Byte* out);
  size_t (*euc_to_shift_jis)(const Byte* in, size_t n, Byte* out);
  // EucToShiftJis as EUC2SJ takes it: also the length of the text written,
  // up to its first NUL, in `text`.
  size_t (*euc_to_shift_jis_text)(const Byte* in, size_t n, Byte* out, size_t& text);
  // The complete lines at the start of the `n` bytes at `in` (no NUL among
  // them), converted as UNIXDOS converts lines, into `out`, which has room for
  // 2 * n + kLinesSlack bytes: Shift-JIS lines of a DOS file to EUC, each
  // followed by LF, and EUC lines of a UNIX file to Shift-JIS, each followed
  // by CR LF. A walk stops in front of a line it cannot take: one it has no
  // plain rule for, longer than a record, or not ended within the `n` bytes.
  // The plain ones (convert_walk.h) serve the tiers without walks of their
  // own; every tier has one.
  LinesTaken (*shift_jis_lines)(const Byte* in, size_t n, Byte* out);
  LinesTaken (*euc_lines)(const Byte* in, size_t n, Byte* out);
};

const ConvertTier& ConvertTierFor(cpu::Tier tier);

namespace simd {
#if defined(TALVIX_X86_TIERS)
// The entries of the tier files.
size_t ShiftJisToEucSse2(const Byte* in, size_t n, Byte* out);
size_t EucToShiftJisSse2(const Byte* in, size_t n, Byte* out);
size_t EucToShiftJisSsse3(const Byte* in, size_t n, Byte* out);
size_t ShiftJisToEucAvx2(const Byte* in, size_t n, Byte* out);
size_t EucToShiftJisAvx2(const Byte* in, size_t n, Byte* out);
size_t EucToShiftJisTextAvx2(const Byte* in, size_t n, Byte* out, size_t& text);
LinesTaken ShiftJisLinesAvx2(const Byte* in, size_t n, Byte* out);
LinesTaken EucLinesAvx2(const Byte* in, size_t n, Byte* out);
#endif
}  // namespace simd

}  // namespace talvix
