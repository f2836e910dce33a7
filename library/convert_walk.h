// SPDX-License-Identifier: MIT
// The walks of the Shift-JIS and EUC string conversions: the rules of
// convert_pairs.h applied character by character, with room for a tier's
// block step. The plain tier (convert.cpp) walks without blocks; a tier file
// instantiates the same walk with its block step inside its target region,
// so every tier follows the one walk. Internal linkage throughout, as in
// convert_pairs.h.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "convert_pairs.h"
#include "ibm_twins.h"

namespace talvix::walk {
namespace {

// ---- Runs of plain bytes ----------------------------------------------------
//
// Both conversions spend most of their time in runs of bytes 0x00-0x7E, which
// pass unchanged. Such runs are found and copied eight bytes at a time, runs
// of one kind of character are converted in loops of their own with the pair
// arithmetic in tables, and a tier's block step converts sixteen bytes of
// plain bytes and pairs, which keep their length, at once.

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

inline uint64_t Load8(const Byte* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The top bit of each byte of `w` above 0x7E: its low seven bits plus one
// reach 0x80 (0x7F) or its top bit is set (0x80-0xFF). No carry crosses bytes,
// so every flag is exact.
inline uint64_t Above7E(uint64_t w) { return (((w & kLow7) + kOnes) | w) & kHigh; }

// Flags CR (0x0D) bytes of `w`. The lowest flag is exact; flags above a true
// one may be false, so only the first is used.
inline uint64_t CarriageReturns(uint64_t w) {
  uint64_t x = w ^ (kOnes * 0x0D);
  return (x - kOnes) & ~x & kHigh;
}

// The number of bytes in front of the first flagged byte of a word.
inline size_t BytesBeforeFlag(uint64_t flags) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(flags)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(flags)) / 8;
  }
}

// Copies the run of bytes 0x00-0x7E at in[i] (with kStopAtCr, a CR ends the
// run too) and advances i and o past it. Only the run's bytes are written.
template <bool kStopAtCr>
inline void CopyRun(const Byte* in, size_t n, size_t& i, Byte* out, size_t& o) {
  while (i + 8 <= n) {
    uint64_t w = Load8(in + i);
    uint64_t stop = Above7E(w);
    if constexpr (kStopAtCr) stop |= CarriageReturns(w);
    if (stop != 0) {
      size_t plain = BytesBeforeFlag(stop);
      std::memcpy(out + o, in + i, plain);
      i += plain;
      o += plain;
      return;
    }
    std::memcpy(out + o, &w, 8);
    i += 8;
    o += 8;
  }
  while (i < n && in[i] <= 0x7E && !(kStopAtCr && in[i] == '\r')) out[o++] = in[i++];
}

// ---- Shift-JIS to EUC -------------------------------------------------------
//
//   0x00-0x7E                 one byte, unchanged; from the first byte above
//                             0x7E on, CR LF becomes LF
//   0xA1-0xDF                 half-width katakana: 0x8E, then the byte
//   0x81-0x9F, 0xE0-0xEF      lead byte: with the next byte (not checked) an
//                             EUC pair (convert_pairs.h)
//   0xF0-0xFC                 lead byte of a user-defined (0xF0-0xF9) or IBM
//                             extension (0xFA-0xFC) character: with the next
//                             byte, never converted on its own. An IBM
//                             extension code becomes the EUC pair of its twin
//                             (ibm_twins.h), any other pair is copied as it
//                             is; the lead alone at the end is copied alone
//   0x7F, 0x80, 0xA0, 0xFD-   one byte, unchanged
//   0xFF

using One = pairs::Byte1;

// The kinds of a character after the leading run, by its first byte.
enum : Byte { kSjPlain, kSjCarriageReturn, kSjKana, kSjLead, kSjExtension, kSjSingle };

struct ShiftJisTables {
  Byte kind[256];
  Byte lead[256];   // e1 for a second byte of 0x9F or above
  Byte trail[256];  // e2
  Byte lower[256];  // 1 when the second byte takes one off e1
};

constexpr ShiftJisTables MakeShiftJisTables() {
  ShiftJisTables t{};
  for (unsigned u = 0; u < 256; ++u) {
    const Byte c = static_cast<Byte>(u);
    t.kind[c] = c == 0x0D                                    ? kSjCarriageReturn
                : c <= 0x7E                                  ? kSjPlain
                : pairs::ShiftJisExtensionLeads<One>(c) != 0 ? kSjExtension
                : pairs::ShiftJisLeads<One>(c) != 0          ? kSjLead
                : pairs::ShiftJisKana<One>(c) != 0           ? kSjKana
                                                             : kSjSingle;
    t.lead[c] = pairs::ShiftJisLeadToEuc<One>(c, 0x9F);
    t.trail[c] = pairs::ShiftJisTrailToEuc<One>(c);
    t.lower[c] = static_cast<Byte>(pairs::ShiftJisLeadToEuc<One>(0x81, 0x9F) -
                                   pairs::ShiftJisLeadToEuc<One>(0x81, c));
  }
  return t;
}
constexpr ShiftJisTables kSj = MakeShiftJisTables();

// The two bytes of a character.
struct Pair {
  Byte first;
  Byte second;
};

// The EUC pair of each IBM extension code (leads 0xFA-0xFC), that of its
// twin; the other second bytes of those leads keep the pair as it is.
struct IbmPairs {
  Pair pair[3][256];
};

constexpr IbmPairs MakeIbmPairs() {
  IbmPairs t{};
  for (unsigned lead = 0xFA; lead <= 0xFC; ++lead)
    for (unsigned c = 0; c < 256; ++c)
      t.pair[lead - 0xFA][c] = {static_cast<Byte>(lead), static_cast<Byte>(c)};
  for (const IbmTwin& x : kIbmTwins) {
    const Byte s1 = static_cast<Byte>(x.twin >> 8);
    const Byte s2 = static_cast<Byte>(x.twin & 0xFF);
    t.pair[(x.ibm >> 8) - 0xFA][x.ibm & 0xFF] = {pairs::ShiftJisLeadToEuc<One>(s1, s2),
                                                 pairs::ShiftJisTrailToEuc<One>(s2)};
  }
  return t;
}
constexpr IbmPairs kIbm = MakeIbmPairs();

// The two bytes for a user-defined or IBM extension character.
inline Pair ExtensionPair(Byte lead, Byte second) {
  if (lead >= 0xFA) return kIbm.pair[lead - 0xFA][second];
  return {lead, second};
}

// The block step of a walk without blocks.
struct NoBlocks {
  static constexpr bool kBlocks = false;
  static size_t ShiftJis(const Byte*, Byte*) { return 0; }
  static size_t Euc(const Byte*, Byte*, size_t&) { return 0; }
};

// Runs of one kind are converted in loops of their own, so that the kind is
// decided again only where it changes. `Blocks::ShiftJis(in, out)` converts
// the sixteen bytes at `in`, a character start, where it can, and returns the
// bytes it took (0 when it took none), which it wrote at `out`.
template <class Blocks>
inline size_t ShiftJisWalk(const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  // The leading run of bytes up to 0x7E is copied as it is, CR LF included.
  CopyRun<false>(in, n, i, out, o);
  while (i < n) {
    if constexpr (Blocks::kBlocks) {
      if (i + 16 <= n) {
        size_t taken = Blocks::ShiftJis(in + i, out + o);
        i += taken;
        o += taken;
        if (taken != 0) continue;
      }
    }
    Byte c = in[i];
    switch (kSj.kind[c]) {
      case kSjLead:
        // A lead byte that ends the text is paired with a zero byte.
        for (;;) {
          Byte t = i + 1 < n ? in[i + 1] : 0;
          out[o] = static_cast<Byte>(kSj.lead[c] - kSj.lower[t]);
          out[o + 1] = kSj.trail[t];
          i += 2;
          o += 2;
          if (i >= n || kSj.kind[c = in[i]] != kSjLead) break;
        }
        break;
      case kSjPlain:
        CopyRun<true>(in, n, i, out, o);
        break;
      case kSjExtension:
        if (i + 1 < n) {
          const Pair pair = ExtensionPair(c, in[i + 1]);
          out[o] = pair.first;
          out[o + 1] = pair.second;
          i += 2;
          o += 2;
        } else {
          out[o++] = c;  // a lead alone at the end
          ++i;
        }
        break;
      case kSjKana:
        do {
          out[o] = 0x8E;
          out[o + 1] = c;
          ++i;
          o += 2;
        } while (i < n && kSj.kind[c = in[i]] == kSjKana);
        break;
      case kSjCarriageReturn:
        if (i + 1 < n && in[i + 1] == '\n') {
          out[o++] = '\n';
          i += 2;
          break;
        }
        [[fallthrough]];
      default:
        out[o++] = c;
        ++i;
        break;
    }
  }
  return o;
}

// ---- EUC to Shift-JIS -------------------------------------------------------
//
//   0x00-0x7E        one byte, unchanged (CR and LF too)
//   0x8E, 0x8F       prefix: the byte after it is written alone (for the
//                    three-byte 0x8F codes the third byte then starts the next
//                    character)
//   0xFF             one byte, unchanged
//   0x7F-0xFE        any other: lead byte, with the next byte (not checked) a
//                    Shift-JIS pair (convert_pairs.h)

enum : Byte { kEucPlain, kEucSingle, kEucPrefix, kEucLead };

struct EucTables {
  Byte kind[256];
  Byte lead[256];      // s1
  Byte trail[2][256];  // s2, by the parity of e1
};

constexpr EucTables MakeEucTables() {
  EucTables t{};
  for (unsigned u = 0; u < 256; ++u) {
    const Byte c = static_cast<Byte>(u);
    t.kind[c] = c <= 0x7E                ? kEucPlain
                : c == 0xFF              ? kEucSingle
                : c == 0x8E || c == 0x8F ? kEucPrefix
                                         : kEucLead;
    t.lead[c] = pairs::EucLeadToShiftJis<One>(c);
    t.trail[0][c] = pairs::EucTrailToShiftJis<One>(0xA2, c);
    t.trail[1][c] = pairs::EucTrailToShiftJis<One>(0xA1, c);
  }
  return t;
}
constexpr EucTables kEuc = MakeEucTables();

// As ShiftJisWalk. `Blocks::Euc(in, out, written)` converts the sixteen bytes
// at `in` where it can, returns the bytes it took and sets `written`.
template <class Blocks>
inline size_t EucWalk(const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  while (i < n) {
    if constexpr (Blocks::kBlocks) {
      if (i + 16 <= n) {
        size_t written = 0;
        const size_t taken = Blocks::Euc(in + i, out + o, written);
        i += taken;
        o += written;
        if (taken != 0) continue;
      }
    }
    Byte c = in[i];
    switch (kEuc.kind[c]) {
      case kEucLead:
        // A lead byte that ends the text is paired with a zero byte.
        for (;;) {
          Byte t = i + 1 < n ? in[i + 1] : 0;
          out[o] = kEuc.lead[c];
          out[o + 1] = kEuc.trail[c & 1][t];
          i += 2;
          o += 2;
          if (i >= n || kEuc.kind[c = in[i]] != kEucLead) break;
        }
        break;
      case kEucPlain:
        CopyRun<false>(in, n, i, out, o);
        break;
      case kEucPrefix:
        // Runs of half-width katakana are runs of prefixes.
        do {
          out[o++] = i + 1 < n ? in[i + 1] : 0;
          i += 2;
        } while (i < n && kEuc.kind[in[i]] == kEucPrefix);
        break;
      default:
        out[o++] = c;
        ++i;
        break;
    }
  }
  return o;
}

}  // namespace
}  // namespace talvix::walk
