// SPDX-License-Identifier: MIT
// Whole lines of UNIXDOS, and the strings of SJ2EUC and EUC2SJ, with AVX2,
// thirty-two bytes at a time.
//
// A file converts line by line. Here the lines as they stand in the file are
// converted thirty-two bytes at a time, line ends included: kana prefixes are
// added or dropped, and line ends rewritten, by byte shuffles. The walk stops
// in front of a line whose conversion is not plain: one holding a lone CR, a
// lead byte at its end, or (from EUC) any byte outside the plain characters.
// Such a line takes the way of a single record.
//
// Entry contract: the processor is at the avx2 tier; `in` holds `n` bytes
// without a NUL, `out` has room for 2 * n + kLinesSlack bytes. A walk reads
// no byte outside the `n` (the last block is copied to a zeroed window
// first), writes up to 64 bytes behind its result within the room, and gives
// back the bytes taken, up to the start of the first line it cannot take, and
// the bytes written for them, which are those the plain conversion of each
// line writes.
//
// The string conversions (ShiftJisToEuc, EucToShiftJis in convert.h) read
// the `n` bytes at `in` and no byte outside them: a block reads 32 bytes
// where 32 remain, the text's last 32 where fewer do, and a copy of the
// text in a window where the whole text is shorter. They write exactly the
// bytes of the result, and nothing behind it, into the room the contract
// states.
#include "convert_tiers.h"

#if defined(TALVIX_X86_TIERS)
#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "bits.h"
#include "records.h"
#include "simd/tables.h"

TALVIX_TARGET_BEGIN_AVX2
#include "convert_pairs.h"
#include "convert_walk.h"
#include "simd/lanes_avx2.h"

namespace talvix::simd {
namespace {

using L = Lanes32;

inline __m256i Is(__m256i v, Byte b) { return _mm256_cmpeq_epi8(v, L::Splat(b)); }
inline unsigned Within(__m256i v, Byte lo, Byte hi) { return Bits32(pairs::Within<L>(v, lo, hi)); }

// A byte mask from the 32 bits of `mask`: each byte of the mask copied to
// eight places, each place keeping its own bit.
struct SpreadPattern {
  alignas(32) Byte copies[32];
  alignas(32) Byte bits[32];
};
constexpr SpreadPattern MakeSpreadPattern() {
  SpreadPattern t{};
  for (unsigned j = 0; j < 32; ++j) {
    t.copies[j] = static_cast<Byte>(j / 8);
    t.bits[j] = static_cast<Byte>(1u << (j % 8));
  }
  return t;
}
constexpr SpreadPattern kSpread = MakeSpreadPattern();

inline __m256i Spread(unsigned mask) {
  const SpreadPattern* pattern = Opaque(kSpread);
  const __m256i copies =
      _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(mask)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern->copies)));
  const __m256i bits = _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern->bits));
  return _mm256_cmpeq_epi8(_mm256_and_si256(copies, bits), bits);
}

// The 32 bytes at in[i], with the byte before each and the byte after each.
// Bytes outside the text read as 0.
struct Window {
  __m256i before;
  __m256i bytes;
  __m256i after;
};
inline Window Load(const Byte* in, size_t n, size_t i) {
  if (i > 0 && n - i >= 33) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i - 1)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 1))};
  }
  Byte bytes[72] = {};
  if (i > 0) bytes[0] = in[i - 1];
  std::memcpy(bytes + 1, in + i, n - i < 33 ? n - i : 33);
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 1)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 2))};
}

// Writes the eight bytes of `v` from `offset` on at `out`, those of `drop`
// left out and those of `twice` doubled behind `marker`; returns the bytes
// written. Sixteen bytes are stored.
inline size_t StoreEight(__m128i v, Byte offset, unsigned drop, unsigned twice, Byte marker,
                         Byte* out) {
  const unsigned choices = kShuffles.digit[twice] + 2u * kShuffles.digit[drop];
  const __m128i index = _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.index[choices]));
  const __m128i picked =
      _mm_shuffle_epi8(v, _mm_add_epi8(index, _mm256_castsi256_si128(L::Splat(offset))));
  const __m128i marks = _mm_and_si128(_mm_cmpeq_epi8(index, _mm256_castsi256_si128(L::Splat(0x80))),
                                      _mm256_castsi256_si128(L::Splat(marker)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(picked, marks));
  return 8 - bits::Count(drop) + bits::Count(twice);
}

// Writes the first `count` bytes of `v` at `out`, leaving out the bytes of
// `drop` and doubling those of `twice` behind `marker`. Returns the bytes
// written; up to 64 bytes behind `out` may be overwritten.
inline size_t StoreShuffled(__m256i v, unsigned drop, unsigned twice, size_t count, Byte marker,
                            Byte* out) {
  const unsigned valid = count >= 32 ? ~0u : (1u << count) - 1;
  drop &= valid;
  twice &= valid;
  const __m128i low = _mm256_castsi256_si128(v);
  size_t o = StoreEight(low, 0, drop & 0xFF, twice & 0xFF, marker, out);
  if (count > 8) o += StoreEight(low, 8, (drop >> 8) & 0xFF, (twice >> 8) & 0xFF, marker, out + o);
  if (count > 16) {
    const __m128i high = _mm256_extracti128_si256(v, 1);
    o += StoreEight(high, 0, (drop >> 16) & 0xFF, (twice >> 16) & 0xFF, marker, out + o);
    if (count > 24) o += StoreEight(high, 8, drop >> 24, twice >> 24, marker, out + o);
  }
  return count - bits::Count(drop) + bits::Count(twice);
}

// Moves `line` to the start of the line after the last LF of `lf` in the
// block at `i`, whose bytes are written from `o` on, and counts the lines.
// False when the first of them ends a line longer than a record may be.
inline bool AfterLastLf(unsigned lf, size_t i, size_t o, unsigned drop, unsigned twice,
                        LinesTaken& line) {
  if (i + bits::Lowest(lf) + 1 - line.in > kRecordMax) return false;
  const unsigned place = 31u - static_cast<unsigned>(std::countl_zero(lf));
  const unsigned upto = place == 31 ? ~0u : (2u << place) - 1;
  line.in = i + place + 1;
  line.out = o + place + 1 - bits::Count(drop & upto) + bits::Count(twice & upto);
  line.lines += bits::Count(lf);
  return true;
}

// One block of 32 bytes of the lines, with its CR and LF bits and the bits
// of its bytes above 0x7F.
struct LineBlock {
  Window w;
  size_t count;    // bytes of the block that are the text's
  unsigned valid;  // their bits
  unsigned last;   // the bit of the text's last byte, if it is the block's
  unsigned high;
  unsigned cr;
  unsigned lf;
};

// A converted block: its bytes, the ones left out or doubled behind the
// code's marker, and the LFs that end its lines.
struct ConvertedBlock {
  __m256i bytes;
  unsigned drop;
  unsigned twice;
  unsigned ends;
};

// The walk of whole lines in blocks, for either direction. `Code` tells
// whether a block passes unchanged (Plain), converts one that does not
// (Convert, false when the block holds a line it cannot take), and keeps
// what one block hands to the next.
template <class Code>
inline LinesTaken WalkLines(Code& code, const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  LinesTaken line{0, 0, 0};
  while (i < n && i - line.in <= kRecordMax) {
    LineBlock b;
    b.count = n - i < 32 ? n - i : 32;
    b.valid = b.count >= 32 ? ~0u : (1u << b.count) - 1;
    b.last = n - i <= 32 ? 1u << (n - i - 1) : 0;
    b.w = Load(in, n, i);
    b.high = Bits32(b.w.bytes);
    b.cr = Bits32(Is(b.w.bytes, '\r'));
    b.lf = Bits32(Is(b.w.bytes, '\n'));
    if (code.Plain(b)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), b.w.bytes);
      o += b.count;
    } else {
      ConvertedBlock c;
      if (!code.Convert(b, c)) break;
      if (c.ends != 0 && !AfterLastLf(c.ends, i, o, c.drop, c.twice, line)) break;
      o += StoreShuffled(c.bytes, c.drop, c.twice, b.count, Code::kMarker, out + o);
    }
    i += b.count;
  }
  return line;
}

// Shift-JIS lines as they stand in a DOS file (CR LF or LF) to EUC text, each
// line followed by LF.
class ShiftJisCode {
 public:
  static constexpr Byte kMarker = 0x8E;  // in front of half-width katakana

  bool Plain(const LineBlock& b) const { return (b.high | b.cr | b.lf | carry_) == 0; }

  bool Convert(const LineBlock& b, ConvertedBlock& c) {
    const __m256i v = b.w.bytes;
    const unsigned leads = bits::LeadsOfRuns(Bits32(pairs::ShiftJisLeads<L>(v)) & ~carry_);
    const unsigned trails = (leads << 1) | carry_;
    // A second byte outside 0x40-0xFC is left to the walk of one record: a
    // lead at the end of a line, and 0xFE, which converts to a NUL that
    // would end the line's text, are among them. So are a lone CR and a
    // user-defined or IBM extension character (lead 0xF0-0xFC).
    const unsigned odd = (trails & ~Within(v, 0x40, 0xFC)) |
                         (b.cr & ~trails & ~Bits32(Is(b.w.after, '\n'))) |
                         (leads & Bits32(pairs::ShiftJisExtensionLeads<L>(v)));
    // A lead or a CR that ends the text waits for a line end that is not
    // there: its line is not taken, and the lines before it are.
    if ((odd & b.valid & ~b.last) != 0) return false;
    const __m256i e1 = pairs::ShiftJisLeadToEuc<L>(v, b.w.after);
    const __m256i e2 = pairs::ShiftJisTrailToEuc<L>(v);
    c.bytes = _mm256_blendv_epi8(_mm256_blendv_epi8(v, e1, Spread(leads)), e2, Spread(trails));
    // A CR LF pair becomes LF; half-width katakana gets 0x8E in front.
    c.drop = b.cr & ~trails;
    c.twice = Bits32(pairs::ShiftJisKana<L>(v)) & ~trails;
    c.ends = b.lf & ~trails & b.valid;
    carry_ = leads >> 31;
    return true;
  }

 private:
  unsigned carry_ = 0;  // the next block's first byte is the trail of a lead
};

// EUC lines as they stand in a UNIX file (LF or CR LF) to Shift-JIS text,
// each line followed by CR LF. Taken are lines of bytes 0x00-0x7E, EUC pairs
// of bytes 0xA1-0xFE and kana prefixes (0x8E, then a byte above 0x7E, which
// is written alone).
class EucCode {
 public:
  static constexpr Byte kMarker = '\r';  // in front of an LF without one

  bool Plain(const LineBlock& b) {
    del_ = Bits32(Is(b.w.bytes, 0x7F));
    if ((b.high | b.cr | b.lf | carry_ | del_) != 0) return false;
    carry_kana_ = 0;
    return true;
  }

  bool Convert(const LineBlock& b, ConvertedBlock& c) {
    const __m256i v = b.w.bytes;
    const unsigned leads = bits::LeadsOfRuns(b.high & ~carry_);
    const unsigned prefixes = leads & Bits32(Is(v, 0x8E));
    const unsigned trails = (leads << 1) | carry_;
    const unsigned kana = (prefixes << 1) | carry_kana_;
    // A lead before a line end is left to the walk of one record, and so are
    // bytes above 0x7E outside the pairs' range (but the byte after a
    // prefix, which drops out before any byte) and 0x7F.
    const unsigned odd = (b.high & ~Within(v, 0xA1, 0xFE) & ~prefixes & ~kana) |
                         (leads & ~Bits32(b.w.after)) | del_ |
                         (b.cr & ~Bits32(Is(b.w.after, '\n')));
    if ((odd & b.valid & ~b.last) != 0) return false;
    const __m256i s1 = pairs::EucLeadToShiftJis<L>(v);
    const __m256i s2 = pairs::EucTrailToShiftJis<L>(b.w.before, v);
    c.bytes = _mm256_blendv_epi8(_mm256_blendv_epi8(v, s1, Spread(leads & ~prefixes)), s2,
                                 Spread(trails & ~kana));
    // The kana prefix goes; an LF without CR before it gets one.
    c.drop = prefixes;
    c.twice = b.lf & ~Bits32(Is(b.w.before, '\r'));
    c.ends = b.lf & b.valid;
    carry_ = leads >> 31;
    carry_kana_ = prefixes >> 31;
    return true;
  }

 private:
  unsigned del_ = 0;         // the block's 0x7F bytes
  unsigned carry_ = 0;       // the next block's first byte is the trail of a lead
  unsigned carry_kana_ = 0;  // and that lead is a kana prefix
};

// ---- Strings ----------------------------------------------------------------
//
// A string is converted in blocks of thirty-two bytes, each read straight
// from the text at a character start: the last block of a text of 32 bytes
// or more is the text's last 32 bytes, of which those already converted
// are left out; a shorter text is first copied to a window of zeros. A
// block converts the bytes in front of the first one it has no rule for;
// that character goes by the plain rules (convert_walk.h), and the next
// block starts behind it. The converted bytes go straight to the result
// while kFar or more bytes of the text are ahead: the result then still
// gets at least half as many bytes (no character gives fewer than one byte
// for two), which covers what a block writes behind its own. The bytes for
// the rest gather in a window and are copied to the result, exactly as many
// as there are.

constexpr size_t kFar = 128;

// Copies `n` bytes from a window or to one, by moves of 32, 16, 8, 4, 2 or 1
// bytes that may overlap.
template <size_t kSize>
inline void Move(Byte* to, const Byte* from) {
  Byte bytes[kSize];
  std::memcpy(bytes, from, kSize);
  std::memcpy(to, bytes, kSize);
}
inline void CopyBytes(Byte* to, const Byte* from, size_t n) {
  if (n >= 32) {
    for (size_t k = 0; k + 32 < n; k += 32) Move<32>(to + k, from + k);
    Move<32>(to + n - 32, from + n - 32);
  } else if (n >= 16) {
    Move<16>(to, from);
    Move<16>(to + n - 16, from + n - 16);
  } else if (n >= 8) {
    Move<8>(to, from);
    Move<8>(to + n - 8, from + n - 8);
  } else if (n >= 4) {
    Move<4>(to, from);
    Move<4>(to + n - 4, from + n - 4);
  } else if (n >= 2) {
    Move<2>(to, from);
    Move<2>(to + n - 2, from + n - 2);
  } else if (n == 1) {
    to[0] = from[0];
  }
}

inline __m256i Load32(const Byte* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store32(Byte* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The bytes of `v` one place down, a zero in the last place; one place up,
// a zero in the first.
inline __m256i Next(__m256i v) {
  return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1);
}
inline __m256i Previous(__m256i v) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
}

inline unsigned Below32(size_t n) { return static_cast<unsigned>(bits::Below(n)); }

// Writes the first `count` bytes of `v` at `out` but those of `drop`; returns
// the bytes written. Up to 40 bytes behind `out` may be overwritten.
inline size_t StoreKept(__m256i v, unsigned drop, size_t count, Byte* out) {
  drop |= ~Below32(count);
  size_t o = 0;
  for (unsigned half = 0; half < 2; ++half) {
    const __m128i bytes = half == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
    for (unsigned eighth = 0; eighth < 2; ++eighth) {
      const unsigned d = (drop >> (16 * half + 8 * eighth)) & 0xFF;
      const __m128i index = _mm_load_si128(
          reinterpret_cast<const __m128i*>(kShuffles.index[2u * kShuffles.digit[d]]));
      const __m128i picked = _mm_shuffle_epi8(
          bytes, _mm_add_epi8(index, _mm_set1_epi8(static_cast<char>(8 * eighth))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), picked);
      o += 8 - bits::Count(d);
    }
  }
  return o;
}

// Where a block stands in the text: the block's bytes, the places in front
// of `skip` converted already, those from `end` on not the text's, and
// whether its last byte is the text's last.
struct StringBlock {
  __m256i v;
  size_t skip;
  size_t end;
  bool last;
};

// The block at in[i] for the `n` bytes of the text: 32 bytes from there,
// the text's last 32 bytes, or a window of the bytes left and zeros.
inline StringBlock BlockAt(const Byte* in, size_t n, size_t i) {
  const size_t left = n - i;
  if (left >= 32) return {Load32(in + i), 0, 32, left == 32};
  if (n >= 32) return {Load32(in + n - 32), 32 - left, 32, true};
  // Blanks behind the text: plain bytes, no NUL.
  alignas(32) Byte window[32];
  Store32(window, _mm256_set1_epi8(' '));
  CopyBytes(window, in + i, left);
  return {Load32(window), 0, left, true};
}

// One Shift-JIS character at in[i] by the rules of the plain walk. `active`
// tells that a byte above 0x7E came before (CR LF becomes LF from there on).
inline size_t ShiftJisCharacter(const Byte* in, size_t n, size_t& i, Byte* out, bool& active) {
  const Byte c = in[i];
  const bool more = i + 1 < n;
  switch (walk::kSj.kind[c]) {
    case walk::kSjLead: {
      const Byte t = more ? in[i + 1] : 0;  // a lead at the end takes the NUL
      out[0] = static_cast<Byte>(walk::kSj.lead[c] - walk::kSj.lower[t]);
      out[1] = walk::kSj.trail[t];
      i += 2;
      active = true;
      return 2;
    }
    case walk::kSjExtension:
      active = true;
      if (more) {
        const walk::Pair pair = walk::ExtensionPair(c, in[i + 1]);
        out[0] = pair.first;
        out[1] = pair.second;
        i += 2;
        return 2;
      }
      break;  // a lead alone at the end
    case walk::kSjKana:
      out[0] = 0x8E;
      out[1] = c;
      ++i;
      active = true;
      return 2;
    case walk::kSjCarriageReturn:
      if (active && more && in[i + 1] == '\n') {
        out[0] = '\n';
        i += 2;
        return 1;
      }
      break;
    default:
      if (c > 0x7E) active = true;
      break;
  }
  out[0] = c;
  ++i;
  return 1;
}

// Shift-JIS to EUC: a block takes bytes up to 0x7E, half-width katakana and
// the pairs of leads 0x81-0x9F and 0xE0-0xEF; a user-defined or IBM
// extension character goes by the plain rules.
struct ShiftJisStrings {
  bool active = false;

  // Converts the block at in[i], or else the character there, to `out` at
  // `o`; advances both. Up to 64 bytes behind `o` may be overwritten.
  [[gnu::always_inline]] void Step(const Byte* in, size_t n, size_t& i, Byte* out, size_t& o) {
    const StringBlock b = BlockAt(in, n, i);
    const __m256i v = b.v;
    const unsigned high = Bits32(v);
    const unsigned cr = Bits32(Is(v, '\r'));
    if (((high | cr) & ~Below32(b.skip)) == 0 && b.skip == 0) {
      Store32(out + o, v);
      if (!active && (Bits32(Is(v, 0x7F)) & Below32(b.end)) != 0) active = true;
      i += b.end;
      o += b.end;
      return;
    }
    const unsigned leads = bits::LeadsOfRuns(Bits32(pairs::ShiftJisLeads<L>(v)) & ~Below32(b.skip));
    const unsigned trails = leads << 1;
    const unsigned extensions = leads & Bits32(pairs::ShiftJisExtensionLeads<L>(v));
    size_t take =
        extensions != 0 && bits::Lowest(extensions) < b.end ? bits::Lowest(extensions) : b.end;
    // A lead in the last place goes with the next block or, at the end of
    // the text, by the plain rules; so does a CR in the block's last place
    // in front of more text, whose next byte the block does not hold.
    const unsigned later = leads | (b.last ? 0u : cr & ~trails & 0x80000000u);
    if (take > b.skip && ((later >> (take - 1)) & 1) != 0) --take;
    if (take == b.skip) {
      o += ShiftJisCharacter(in, n, i, out + o, active);
      return;
    }
    const unsigned valid = Below32(take) & ~Below32(b.skip);
    // CR LF becomes LF behind the first byte above 0x7E: the CR goes.
    const unsigned above = Bits32(L::AtLeast(v, 0x7F)) & valid;
    const unsigned on = active ? ~0u : 0u - (above & (0u - above));
    active = active || above != 0;
    const __m256i after = Next(v);
    const unsigned drop = (cr & ~trails & Bits32(Is(after, '\n')) & on & valid) | Below32(b.skip);
    const unsigned kana = Bits32(pairs::ShiftJisKana<L>(v)) & ~trails & valid;
    const __m256i e1 = pairs::ShiftJisLeadToEuc<L>(v, after);
    const __m256i e2 = pairs::ShiftJisTrailToEuc<L>(v);
    const __m256i bytes =
        _mm256_blendv_epi8(_mm256_blendv_epi8(v, e1, Spread(leads)), e2, Spread(trails));
    if ((drop | kana) == 0) {
      Store32(out + o, bytes);
      o += take;
    } else {
      o += StoreShuffled(bytes, drop, kana, take, 0x8E, out + o);
    }
    i += take - b.skip;
  }
};

// EUC to Shift-JIS: a block takes bytes 0x00-0x7E, pairs of bytes
// 0xA1-0xFE, and prefixes with a byte above 0x7F behind them, which is
// written alone; any other character goes by the plain rules.
struct EucStrings {
  // The least byte of every block, and whether a character by the plain
  // rules wrote a zero byte: no NUL among them, no NUL in the result.
  __m256i least;
  bool zero = false;

  EucStrings() : least(_mm256_set1_epi8(-1)) {}

  bool MayHoldNul() const { return zero || Bits32(Is(least, 0)) != 0; }

  [[gnu::always_inline]] void Step(const Byte* in, size_t n, size_t& i, Byte* out, size_t& o) {
    const StringBlock b = BlockAt(in, n, i);
    const __m256i v = b.v;
    least = _mm256_min_epu8(least, v);
    const unsigned mine = ~Below32(b.skip);
    const unsigned high = Bits32(v) & mine;
    const unsigned del = Bits32(Is(v, 0x7F)) & mine;
    if ((high | del) == 0 && b.skip == 0) {
      Store32(out + o, v);
      i += b.end;
      o += b.end;
      return;
    }
    const unsigned leads = bits::LeadsOfRuns(high);
    const unsigned trails = high & ~leads;
    const unsigned prefixes = leads & Bits32(_mm256_or_si256(Is(v, 0x8E), Is(v, 0x8F)));
    const unsigned kana = prefixes << 1;
    // A lead without a byte above 0x7F behind it in the block, a byte
    // outside the pairs' range, 0x7F and the end of the text stop the
    // block in front of their character; a pair is never cut.
    const unsigned unpaired = leads & ~(high >> 1);
    const unsigned invalid = high & ~Within(v, 0xA1, 0xFE) & ~prefixes & ~kana;
    const unsigned problems =
        (invalid & ~trails) | ((invalid & trails) >> 1) | del | unpaired | ~Below32(b.end);
    const size_t take = problems != 0 ? bits::Lowest(problems) : 32;
    if (take == b.skip) {
      const size_t k = EucCharacter(in, n, i, out + o);
      zero = zero || out[o] == 0 || out[o + k - 1] == 0;
      o += k;
      return;
    }
    const __m256i s1 = pairs::EucLeadToShiftJis<L>(v);
    const __m256i s2 = pairs::EucTrailToShiftJis<L>(Previous(v), v);
    const __m256i bytes = _mm256_blendv_epi8(_mm256_blendv_epi8(v, s1, Spread(leads & ~prefixes)),
                                             s2, Spread(trails & ~kana));
    const unsigned drop = (prefixes & Below32(take)) | Below32(b.skip);
    if (drop == 0) {
      Store32(out + o, bytes);
      o += take;
    } else {
      o += StoreKept(bytes, drop, take, out + o);
    }
    i += take - b.skip;
  }

  // One character at in[i] by the rules of the plain walk: a lead or a
  // prefix that ends the text takes the NUL behind it.
  static size_t EucCharacter(const Byte* in, size_t n, size_t& i, Byte* out) {
    const Byte c = in[i];
    const Byte next = i + 1 < n ? in[i + 1] : 0;
    switch (walk::kEuc.kind[c]) {
      case walk::kEucPrefix:
        out[0] = next;
        i += 2;
        return 1;
      case walk::kEucLead:
        out[0] = walk::kEuc.lead[c];
        out[1] = walk::kEuc.trail[c & 1][next];
        i += 2;
        return 2;
      default:
        out[0] = c;
        ++i;
        return 1;
    }
  }
};

// The walk of a string, either way: straight to `out` while the text ahead
// is long, then through a window.
template <class Code>
inline size_t StringWalk(Code& code, const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  while (i + kFar <= n) code.Step(in, n, i, out, o);
  alignas(32) Byte near[2 * kFar + 96];
  size_t p = 0;
  while (i < n) code.Step(in, n, i, near, p);
  CopyBytes(out + o, near, p);
  return o + p;
}

}  // namespace

LinesTaken ShiftJisLinesAvx2(const Byte* in, size_t n, Byte* out) {
  ShiftJisCode code;
  return WalkLines(code, in, n, out);
}

LinesTaken EucLinesAvx2(const Byte* in, size_t n, Byte* out) {
  EucCode code;
  return WalkLines(code, in, n, out);
}

size_t ShiftJisToEucAvx2(const Byte* in, size_t n, Byte* out) {
  ShiftJisStrings code;
  return StringWalk(code, in, n, out);
}

size_t EucToShiftJisAvx2(const Byte* in, size_t n, Byte* out) {
  EucStrings code;
  return StringWalk(code, in, n, out);
}

size_t EucToShiftJisTextAvx2(const Byte* in, size_t n, Byte* out, size_t& text) {
  EucStrings code;
  const size_t bytes = StringWalk(code, in, n, out);
  text = bytes;
  if (code.MayHoldNul()) {
    const void* nul = std::memchr(out, 0, bytes);
    if (nul != nullptr) text = static_cast<size_t>(static_cast<const Byte*>(nul) - out);
  }
  return bytes;
}

}  // namespace talvix::simd
TALVIX_TARGET_END
#endif
