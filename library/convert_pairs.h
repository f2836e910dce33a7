// SPDX-License-Identifier: MIT
// The byte rules of the Shift-JIS and EUC conversions, written once for every
// width. A lane type `L` holds one byte (Byte1, here, for the plain walk and
// the tables) or a vector of 16 or 32 bytes (simd/lanes_*.h), and offers:
//   V                 the bytes
//   Splat(b)          every lane b
//   Add, Sub, And, Or modulo 256, lane by lane
//   AtLeast(v, b)     all ones in the lanes of v that are b or above, unsigned
//   AtMost(v, b)      all ones in the lanes of v that are b or below, unsigned
//   Half(v)           each lane shifted right by one bit
//   Odd(v)            all ones in the lanes of v whose low bit is set
// A mask is a V whose lanes are all ones or zero.
//
// Everything here has internal linkage: a tier file includes this header
// inside its target region (cpu.h), and its copies, built for its
// instruction set, stay its own.
#pragma once

#include <cstdint>

namespace talvix {

using Byte = unsigned char;

namespace pairs {
namespace {

// `a` in the lanes of `mask`, `b` in the others.
template <class L>
constexpr typename L::V Pick(typename L::V mask, Byte a, Byte b) {
  return L::Add(L::Splat(b), L::And(mask, L::Splat(static_cast<Byte>(a - b))));
}

// Lanes in lo-hi (unsigned).
template <class L>
constexpr typename L::V Within(typename L::V v, Byte lo, Byte hi) {
  return L::AtMost(L::Sub(v, L::Splat(lo)), static_cast<Byte>(hi - lo));
}

// ---- Shift-JIS to EUC -------------------------------------------------------
//
//   0xA1-0xDF                 half-width katakana: 0x8E, then the byte
//   0x81-0x9F, 0xE0-0xFC      lead byte: with the next byte (not checked)
//                             one character
//   0x81-0x9F, 0xE0-0xEF      of those, the leads of JIS X 0208 and the NEC
//                             codes: the character becomes an EUC pair by
//                             the arithmetic below
//   0xF0-0xFC                 of those, the leads of user-defined (0xF0-0xF9)
//                             and IBM extension (0xFA-0xFC) characters, which
//                             convert by a table (convert_walk.h)
//
// Pair: b = s2, plus 1 below 0x80; e2 = b + 2 from 0x9F on, else b + 0x60;
// e1 = 2 s1 - 0x60 up to 0x9F, 2 s1 - 0xE0 above, one less when b is below
// 0x9F. All modulo 256.

// Every lead byte: the places where a character of two bytes starts.
template <class L>
constexpr typename L::V ShiftJisLeads(typename L::V v) {
  return L::Or(Within<L>(v, 0x81, 0x9F), Within<L>(v, 0xE0, 0xFC));
}

// The leads of user-defined and IBM extension characters.
template <class L>
constexpr typename L::V ShiftJisExtensionLeads(typename L::V v) {
  return Within<L>(v, 0xF0, 0xFC);
}

template <class L>
constexpr typename L::V ShiftJisKana(typename L::V v) {
  return Within<L>(v, 0xA1, 0xDF);
}

// e1 of the pair s1 s2.
template <class L>
constexpr typename L::V ShiftJisLeadToEuc(typename L::V s1, typename L::V s2) {
  const typename L::V twice = L::Add(s1, s1);
  return L::Sub(L::Sub(twice, Pick<L>(L::AtLeast(s1, 0xA0), 0xE0, 0x60)),
                Pick<L>(L::AtLeast(s2, 0x9F), 0, 1));
}

// e2 of a pair with the second byte s2.
template <class L>
constexpr typename L::V ShiftJisTrailToEuc(typename L::V s2) {
  const typename L::V b = L::Add(s2, Pick<L>(L::AtLeast(s2, 0x80), 0, 1));
  return L::Add(b, Pick<L>(L::AtLeast(b, 0x9F), 2, 0x60));
}

// ---- EUC to Shift-JIS -------------------------------------------------------
//
//   0x8E, 0x8F       prefix: the byte after it is written alone
//   0x7F-0xFE        any other: lead byte, with the next byte (not checked) a
//                    Shift-JIS pair by the arithmetic below
//
// Pair: a = e1 - 0x7F; s1 = a / 2, plus 0xB0 from 0x30 on, else 0x70;
// s2 = e2 - 0x80, plus 0x7E when a is odd, else 0x20; one less below 0x80.
// All modulo 256.

// s1 of the pair e1 e2.
template <class L>
constexpr typename L::V EucLeadToShiftJis(typename L::V e1) {
  const typename L::V half = L::Half(L::Sub(e1, L::Splat(0x7F)));
  return L::Add(half, Pick<L>(L::AtLeast(half, 0x30), 0xB0, 0x70));
}

// s2 of the pair e1 e2.
template <class L>
constexpr typename L::V EucTrailToShiftJis(typename L::V e1, typename L::V e2) {
  const typename L::V odd = L::Odd(L::Sub(e1, L::Splat(0x7F)));
  const typename L::V b = L::Add(L::Sub(e2, L::Splat(0x80)), Pick<L>(odd, 0x7E, 0x20));
  return L::Sub(b, Pick<L>(L::AtLeast(b, 0x80), 0, 1));
}

// One byte as a lane: what the plain walk and the tables compute with.
struct Byte1 {
  using V = Byte;
  static constexpr V Splat(Byte b) { return b; }
  static constexpr V Add(V a, V b) { return static_cast<V>(a + b); }
  static constexpr V Sub(V a, V b) { return static_cast<V>(a - b); }
  static constexpr V And(V a, V b) { return static_cast<V>(a & b); }
  static constexpr V Or(V a, V b) { return static_cast<V>(a | b); }
  static constexpr V AtLeast(V v, Byte b) { return v >= b ? 0xFF : 0; }
  static constexpr V AtMost(V v, Byte b) { return v <= b ? 0xFF : 0; }
  static constexpr V Half(V v) { return static_cast<V>(v >> 1); }
  static constexpr V Odd(V v) { return (v & 1) != 0 ? 0xFF : 0; }
};

}  // namespace
}  // namespace pairs
}  // namespace talvix
