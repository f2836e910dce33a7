// SPDX-License-Identifier: MIT
// Whole lines of UNIXDOS with AVX2, thirty-two bytes at a time.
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

}  // namespace

LinesTaken ShiftJisLinesAvx2(const Byte* in, size_t n, Byte* out) {
  ShiftJisCode code;
  return WalkLines(code, in, n, out);
}

LinesTaken EucLinesAvx2(const Byte* in, size_t n, Byte* out) {
  EucCode code;
  return WalkLines(code, in, n, out);
}

}  // namespace talvix::simd
TALVIX_TARGET_END
#endif
