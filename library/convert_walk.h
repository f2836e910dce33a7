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
#include <string_view>

#include "bits.h"
#include "convert_pairs.h"
#include "convert_tiers.h"
#include "ibm_twins.h"
#include "records.h"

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

// The number of bytes in front of the first flagged byte of a word, 8 when
// none is flagged.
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

// ---- Whole lines of UNIXDOS -------------------------------------------------
//
// The lines of a file as they stand in it, converted as UNIXDOS converts them
// record by record, in one pass: the character walk and the line rules are
// one loop. A line ends at LF (a CR LF pair counts as its LF); its text is
// converted and followed by LF going to UNIX form, by CR LF going to DOS
// form. A walk takes the lines whose conversion follows the plain rules here
// and stops in front of the first that does not: one holding a lone CR, a
// lead byte before its line end, a pair that converts to a NUL or (to DOS
// form) an LF, a record longer than kRecordMax bytes, or a line not ended
// within the bytes it was given. The record path converts that line.
//
// A step of the walk copies the plain bytes in front as one word, then takes
// the next eight bytes, or those in front of the line end, a byte at a time
// through a table without a branch, by the byte and by the state it stands
// in (a character start, the second byte of a lead, behind a prefix). A table
// entry flags what the steps cannot take, and those bytes go again a
// character at a time, by the rules of the walks above; so do line ends.

// Flags LF (0x0A) bytes of `w`; as CarriageReturns, only the lowest is exact.
inline uint64_t LineFeeds(uint64_t w) {
  uint64_t x = w ^ (kOnes * 0x0A);
  return (x - kOnes) & ~x & kHigh;
}

// A step's entry: the bytes written (up to two, the first in the low byte),
// a flag, and in the top byte how many bytes count.
constexpr uint32_t kStepOdd = 1u << 16;  // not for the step: a character at a time
constexpr uint32_t kStepCountShift = 24;

constexpr uint32_t Step(unsigned bytes, unsigned count) { return bytes | count << kStepCountShift; }

struct LineSteps {
  // By the state at the byte, and its byte. Shift-JIS: whether the byte is
  // the second of a character (1), plus 2 when the byte behind it takes one
  // off the EUC lead of a pair. EUC: at a character start (0), at the second
  // byte of an odd (1) and an even (2) lead, or behind a prefix (3).
  uint32_t shift_jis[4 * 256];
  uint32_t euc[4 * 256];
  // The Shift-JIS state behind a byte at a character start, and the part of
  // it that the byte behind gives, both times 256 as the table takes them.
  uint16_t shift_jis_next[256];
  uint16_t lower_index[256];
  uint16_t euc_next[256];  // times 256
};

constexpr LineSteps MakeLineSteps() {
  LineSteps t{};
  for (unsigned u = 0; u < 256; ++u) {
    const Byte c = static_cast<Byte>(u);
    for (unsigned lower = 0; lower < 2; ++lower) {
      uint32_t& first = t.shift_jis[512 * lower + c];
      switch (kSj.kind[c]) {
        case kSjLead:
          first = Step(static_cast<Byte>(kSj.lead[c] - lower), 1);
          t.shift_jis_next[c] = 256;
          break;
        case kSjKana:
          first = Step(0x8E | unsigned{c} << 8, 2);
          break;
        case kSjExtension:
          first = kStepOdd;
          t.shift_jis_next[c] = 256;
          break;
        default:
          first = Step(c, 1);
          break;
      }
      // A second byte 0xFE converts to a NUL, which ends the line's text.
      t.shift_jis[512 * lower + 256 + c] = c == 0xFE ? kStepOdd : Step(kSj.trail[c], 1);
    }
    t.lower_index[c] = static_cast<uint16_t>(512 * kSj.lower[c]);
    switch (kEuc.kind[c]) {
      case kEucLead:
        t.euc[c] = Step(kEuc.lead[c], 1);
        t.euc_next[c] = (c & 1) != 0 ? 256 : 512;
        break;
      case kEucPrefix:
        t.euc[c] = Step(0, 0);
        t.euc_next[c] = 768;
        break;
      default:
        t.euc[c] = Step(c, 1);
        break;
    }
    // A NUL ends the line's text, and an LF is stored as CR LF: flagged for
    // the line walk, which leaves such a line to the record.
    for (unsigned odd = 0; odd < 2; ++odd) {
      const Byte s2 = kEuc.trail[odd][c];
      t.euc[256 * (2 - odd) + c] = Step(s2, 1) | (s2 == 0 || s2 == '\n' ? kStepOdd : 0);
    }
    t.euc[768 + c] = Step(c, 1);
  }
  return t;
}
constexpr LineSteps kSteps = MakeLineSteps();

// Stores the two bytes of a step entry; the count says how many count.
inline void Store2(Byte* out, uint32_t entry) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint16_t bytes = static_cast<uint16_t>(entry);
    std::memcpy(out, &bytes, 2);
  } else {
    out[0] = static_cast<Byte>(entry);
    out[1] = static_cast<Byte>(entry >> 8);
  }
}

inline size_t StepCount(uint32_t entry) { return entry >> kStepCountShift; }

// Copies the eight bytes at `in` to `out`; returns how many of them in front
// are plain, bytes 0x00-0x7E other than CR and LF.
inline size_t PlainBytes(const Byte* in, Byte* out) {
  const uint64_t w = Load8(in);
  const uint64_t stop = Above7E(w) | CarriageReturns(w) | LineFeeds(w);
  std::memcpy(out, &w, 8);
  return BytesBeforeFlag(stop);  // 8 for none
}

// The bytes in front of the first CR or LF of the eight at `p`, 8 for none.
inline size_t BeforeLineEnd(const Byte* p) {
  const uint64_t w = Load8(p);
  return BytesBeforeFlag(CarriageReturns(w) | LineFeeds(w));  // 8 for none
}

// True for the bytes that end a line's text: the partner of a lead byte in
// front of them is the end of the text, not they.
inline bool EndsText(Byte b) { return b == '\r' || b == '\n'; }

// The line end at in[i] (an LF, or a CR in front of one) closes the line
// that `taken` has not taken yet: false when that line's record would be
// longer than kRecordMax. Otherwise moves i past the LF and takes the line
// with the bytes written up to `o`, which then get the line end `end`.
inline bool EndLine(const Byte* in, size_t& i, Byte* out, size_t& o, std::string_view end,
                    LinesTaken& taken) {
  const size_t lf = in[i] == '\r' ? i + 1 : i;
  const size_t record = lf + 1 - taken.in - (lf > taken.in && in[lf - 1] == '\r' ? 1 : 0);
  if (record > kRecordMax) return false;
  std::memcpy(out + o, end.data(), end.size());
  i = lf + 1;
  o += end.size();
  taken = {i, o, taken.lines + 1};
  return true;
}

// Shift-JIS lines of a DOS file to EUC text, each followed by LF. `out` has
// room for 2 * n + 16 bytes.
inline LinesTaken ShiftJisLines(const Byte* in, size_t n, Byte* out) {
  LinesTaken taken{0, 0, 0};
  size_t i = 0;
  size_t o = 0;
  unsigned trail = 0;  // in[i] is the second byte of a character
  for (;;) {
    if (i + 17 <= n) {
      // The plain bytes in front, copied as one word; none behind a lead
      // (no branch: the state after a step is as good as random).
      const size_t k = PlainBytes(in + i, out + o) & ((0u - trail) >> 28 ^ 15);
      i += k;
      o += k;
      if (k == 8) continue;
      const size_t m = BeforeLineEnd(in + i);
      const size_t i0 = i;
      const size_t o0 = o;
      const unsigned trail0 = trail;
      uint32_t odd = 0;
      // The state in the form the tables take it: 256 times the state.
      unsigned state = trail << 8;
      auto step = [&](const Byte* p) {
        const uint32_t e = kSteps.shift_jis[state + kSteps.lower_index[p[1]] + p[0]];
        Store2(out + o, e);
        o += StepCount(e);
        odd |= e;
        state = kSteps.shift_jis_next[p[0]] & (state ^ 256);
      };
      if (m == 8) {
        // Written out, so that no loop branch depends on the bytes.
        step(in + i), step(in + i + 1), step(in + i + 2), step(in + i + 3);
        step(in + i + 4), step(in + i + 5), step(in + i + 6), step(in + i + 7);
        i += 8;
      } else {
        for (const size_t stop = i + m; i < stop; ++i) step(in + i);
      }
      trail = state >> 8;
      if ((odd & kStepOdd) != 0) {
        i = i0;
        o = o0;
        trail = trail0;
      } else if (m == 8) {
        continue;
      }
    }
    // One character, or the line end.
    if (i >= n) return taken;
    const Byte c = in[i];
    if (trail != 0) {
      const uint32_t e = kSteps.shift_jis[256 + c];
      if (EndsText(c) || (e & kStepOdd) != 0) return taken;
      out[o++] = static_cast<Byte>(e);
      ++i;
      trail = 0;
      continue;
    }
    switch (kSj.kind[c]) {
      case kSjLead: {
        if (i + 1 >= n || EndsText(in[i + 1]) || in[i + 1] == 0xFE) return taken;
        const Byte t = in[i + 1];
        out[o] = static_cast<Byte>(kSj.lead[c] - kSj.lower[t]);
        out[o + 1] = kSj.trail[t];
        i += 2;
        o += 2;
        break;
      }
      case kSjExtension: {
        if (i + 1 >= n || EndsText(in[i + 1])) return taken;
        const Pair pair = ExtensionPair(c, in[i + 1]);
        out[o] = pair.first;
        out[o + 1] = pair.second;
        i += 2;
        o += 2;
        break;
      }
      case kSjCarriageReturn:
        if (i + 1 >= n || in[i + 1] != '\n') return taken;  // a lone CR
        if (!EndLine(in, i, out, o, "\n", taken)) return taken;
        break;
      default:
        if (c == '\n') {
          if (!EndLine(in, i, out, o, "\n", taken)) return taken;
          break;
        }
        Store2(out + o, kSteps.shift_jis[c]);
        o += StepCount(kSteps.shift_jis[c]);
        ++i;
        break;
    }
  }
}

// EUC lines of a UNIX file to Shift-JIS text, each followed by CR LF. `out`
// has room for 2 * n + 16 bytes.
inline LinesTaken EucLines(const Byte* in, size_t n, Byte* out) {
  LinesTaken taken{0, 0, 0};
  size_t i = 0;
  size_t o = 0;
  unsigned state = 0;  // of in[i], as in LineSteps
  for (;;) {
    if (i + 17 <= n) {
      // The plain bytes in front, copied as one word; none behind a lead
      // (no branch: the state after a step is as good as random).
      const size_t k = PlainBytes(in + i, out + o) & ((0u - state) >> 28 ^ 15);
      i += k;
      o += k;
      if (k == 8) continue;
      const size_t m = BeforeLineEnd(in + i);
      const size_t i0 = i;
      const size_t o0 = o;
      const unsigned state0 = state;
      uint32_t odd = 0;
      unsigned at = state << 8;  // the state as the table takes it
      auto step = [&](Byte c) {
        const uint32_t e = kSteps.euc[at + c];
        out[o] = static_cast<Byte>(e);
        o += StepCount(e);
        odd |= e;
        at = kSteps.euc_next[c] & ((at - 1u) >> 16);  // 0 behind the second byte, no branch
      };
      if (m == 8) {
        // Written out, so that no loop branch depends on the bytes.
        step(in[i]), step(in[i + 1]), step(in[i + 2]), step(in[i + 3]);
        step(in[i + 4]), step(in[i + 5]), step(in[i + 6]), step(in[i + 7]);
        i += 8;
      } else {
        for (const size_t stop = i + m; i < stop; ++i) step(in[i]);
      }
      state = at >> 8;
      if ((odd & kStepOdd) != 0) {
        i = i0;
        o = o0;
        state = state0;
      } else if (m == 8) {
        continue;
      }
    }
    // One character, or the line end.
    if (i >= n) return taken;
    const Byte c = in[i];
    if (state != 0) {
      const uint32_t e = kSteps.euc[256 * state + c];
      if (EndsText(c) || (e & kStepOdd) != 0) return taken;
      out[o++] = static_cast<Byte>(e);
      ++i;
      state = 0;
      continue;
    }
    if (c == '\r' && (i + 1 >= n || in[i + 1] != '\n')) return taken;  // a lone CR
    if (EndsText(c)) {
      if (!EndLine(in, i, out, o, "\r\n", taken)) return taken;
      continue;
    }
    out[o] = static_cast<Byte>(kSteps.euc[c]);
    o += StepCount(kSteps.euc[c]);
    state = kSteps.euc_next[c] >> 8;
    ++i;
  }
}

// EUC strings to Shift-JIS by the steps of the line walk, flags unread: at a
// character start a tier's block step where sixteen bytes remain, else the
// plain bytes in front copied as one word, then eight bytes a step each. A
// lead or a prefix that ends the text takes the NUL behind it. Writes
// nothing beyond the n + 1 bytes of its contract: the output never runs
// ahead of the input. `Blocks::Euc(in, out, written)` converts the sixteen
// bytes at `in` where it can, returns the bytes it took and sets `written`.
template <class Blocks>
inline size_t EucSteps(const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  unsigned at = 0;  // the state, times 256
  auto step = [&](Byte c) {
    const uint32_t e = kSteps.euc[at + c];
    out[o] = static_cast<Byte>(e);
    o += StepCount(e);
    at = kSteps.euc_next[c] & ((at - 1u) >> 16);
  };
  while (i + 8 <= n) {
    if (at == 0) {
      if constexpr (Blocks::kBlocks) {
        if (i + 16 <= n) {
          size_t written = 0;
          const size_t taken = Blocks::Euc(in + i, out + o, written);
          i += taken;
          o += written;
          if (taken != 0) continue;
        }
      }
      const uint64_t w = Load8(in + i);
      const uint64_t stop = Above7E(w);
      std::memcpy(out + o, &w, 8);
      const size_t k = stop == 0 ? 8 : BytesBeforeFlag(stop);
      i += k;
      o += k;
      if (k == 8 || i + 8 > n) continue;
    }
    step(in[i]), step(in[i + 1]), step(in[i + 2]), step(in[i + 3]);
    step(in[i + 4]), step(in[i + 5]), step(in[i + 6]), step(in[i + 7]);
    i += 8;
  }
  for (; i < n; ++i) step(in[i]);
  if (at != 0) step(0);
  return o;
}

}  // namespace
}  // namespace talvix::walk
