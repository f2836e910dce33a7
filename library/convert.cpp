// SPDX-License-Identifier: MIT
#include "convert.h"

#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "fileops.h"
#include "ibm_twins.h"
#include "records.h"
#include "sysfiles.h"

namespace talvix {
namespace {

using Byte = unsigned char;

// ---- Runs of plain bytes --------------------------------------------------
//
// Both conversions spend most of their time in runs of bytes 0x00-0x7E, which
// pass unchanged. Such runs are found and copied eight bytes at a time, runs
// of one kind of character are converted in loops of their own with the pair
// arithmetic in tables, and where SSE2 is at hand sixteen bytes of plain
// bytes and pairs, which keep their length, are converted at once.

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

// ---- Shift-JIS to EUC -----------------------------------------------------
//
//   0x00-0x7E                 one byte, unchanged; from the first byte above
//                             0x7E on, CR LF becomes LF
//   0xA1-0xDF                 half-width katakana: 0x8E, then the byte
//   0x81-0x9F, 0xE0-0xEF      lead byte: with the next byte (not checked)
//                             an EUC pair by the arithmetic below
//   0xF0-0xFC                 lead byte of a user-defined (0xF0-0xF9) or IBM
//                             extension (0xFA-0xFC) character: with the next
//                             byte, never converted on its own. An IBM
//                             extension code becomes the EUC pair of its twin
//                             (ibm_twins.h), any other pair is copied as it
//                             is; the lead alone at the end is copied alone
//   0x7F, 0x80, 0xA0, 0xFD-   one byte, unchanged
//   0xFF
//
// Pair, on bytes modulo 256: a = s1 - 0x70 (s1 <= 0x9F) or s1 - 0xB0, doubled;
// b = s2, plus 1 below 0x80; b >= 0x9F: b -= 0x7E, else b -= 0x20 and a -= 1;
// e1 = a + 0x80, e2 = b + 0x80.

struct Pair {
  Byte first;
  Byte second;
};

constexpr Pair ShiftJisPair(unsigned s1, unsigned s2) {
  unsigned a = (s1 <= 0x9F ? s1 - 0x70 : s1 - 0xB0) & 0xFF;
  a = (a * 2) & 0xFF;
  unsigned b = s2 < 0x80 ? s2 + 1 : s2;
  if (b >= 0x9F) {
    b -= 0x7E;
  } else {
    b = (b - 0x20) & 0xFF;
    a = (a - 1) & 0xFF;
  }
  return {static_cast<Byte>(a + 0x80), static_cast<Byte>(b + 0x80)};
}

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
  for (unsigned c = 0; c < 256; ++c) {
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
    t.kind[c] = c == 0x0D                  ? kSjCarriageReturn
                : c <= 0x7E                ? kSjPlain
                : lead                     ? kSjLead
                : (c >= 0xA1 && c <= 0xDF) ? kSjKana
                : (c >= 0xF0 && c <= 0xFC) ? kSjExtension
                                           : kSjSingle;
    t.lead[c] = ShiftJisPair(c, 0x9F).first;
    t.trail[c] = ShiftJisPair(0x81, c).second;
    t.lower[c] = static_cast<Byte>(ShiftJisPair(0x81, 0x9F).first - ShiftJisPair(0x81, c).first);
  }
  return t;
}
constexpr ShiftJisTables kSj = MakeShiftJisTables();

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
  for (const IbmTwin& x : kIbmTwins)
    t.pair[(x.ibm >> 8) - 0xFA][x.ibm & 0xFF] = ShiftJisPair(x.twin >> 8, x.twin & 0xFF);
  return t;
}
constexpr IbmPairs kIbm = MakeIbmPairs();

// The two bytes for a user-defined or IBM extension character.
inline Pair ExtensionPair(Byte lead, Byte second) {
  if (lead >= 0xFA) return kIbm.pair[lead - 0xFA][second];
  return {lead, second};
}

// ---- EUC to Shift-JIS -----------------------------------------------------
//
//   0x00-0x7E        one byte, unchanged (CR and LF too)
//   0x8E, 0x8F       prefix: the byte after it is written alone (for the
//                    three-byte 0x8F codes the third byte then starts the next
//                    character)
//   0xFF             one byte, unchanged
//   0x7F-0xFE        any other: lead byte, with the next byte (not checked) a
//                    Shift-JIS pair by the arithmetic below
//
// Pair, on bytes modulo 256: a = e1 - 0x80 + 1, b = e2 - 0x80; b += 0x7E when a
// is odd, 0x20 when even; b -= 1 below 0x80; a >>= 1; a += 0xB0 above 0x2F,
// else 0x70; s1 = a, s2 = b.

constexpr Pair EucPair(unsigned e1, unsigned e2) {
  unsigned a = (e1 - 0x80 + 1) & 0xFF;
  unsigned b = (e2 - 0x80) & 0xFF;
  b = (b + ((a & 1) != 0 ? 0x7E : 0x20)) & 0xFF;
  if (b < 0x80) b = (b - 1) & 0xFF;
  a >>= 1;
  a = a > 0x2F ? a + 0xB0 : a + 0x70;
  return {static_cast<Byte>(a), static_cast<Byte>(b)};
}

enum : Byte { kEucPlain, kEucSingle, kEucPrefix, kEucLead };

struct EucTables {
  Byte kind[256];
  Byte lead[256];      // s1
  Byte trail[2][256];  // s2, by the parity of e1
};

constexpr EucTables MakeEucTables() {
  EucTables t{};
  for (unsigned c = 0; c < 256; ++c) {
    t.kind[c] = c <= 0x7E                 ? kEucPlain
                : c == 0xFF               ? kEucSingle
                : c == 0x8E || c == 0x8F ? kEucPrefix
                                          : kEucLead;
    t.lead[c] = EucPair(c, 0xA1).first;
    t.trail[0][c] = EucPair(0xA2, c).second;
    t.trail[1][c] = EucPair(0xA1, c).second;
  }
  return t;
}
constexpr EucTables kEuc = MakeEucTables();

// The leads among the runs of `lead_range` bits (one bit for each byte of a
// block, up to 32) that start at characters: the even places of each run,
// counted from its start; the byte after each lead is its trail. Runs
// starting at an even place are cleared by adding their first bit.
inline unsigned LeadsOfRuns(unsigned lead_range) {
  const unsigned starts = lead_range & ~(lead_range << 1);
  const unsigned even_runs = lead_range & ~(lead_range + (starts & 0x55555555u));
  return (even_runs & 0x55555555u) | (lead_range & ~even_runs & 0xAAAAAAAAu);
}

#if defined(__SSE2__)
// Byte masks from the 16 bits of a movemask.
inline __m128i SpreadBits(unsigned mask) {
  const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
  __m128i x = _mm_set_epi64x(static_cast<long long>(((mask >> 8) & 0xFF) * 0x0101010101010101ULL),
                             static_cast<long long>((mask & 0xFF) * 0x0101010101010101ULL));
  return _mm_cmpeq_epi8(_mm_and_si128(x, bits), bits);
}

// The number of bytes converted: all 16, 15 when the last place holds a lead
// whose trail lies beyond the block, or those in front of the first byte
// (flagged in `problems`) that the block cannot convert.
inline size_t BlockTaken(unsigned problems, unsigned leads) {
  if (problems != 0) return static_cast<size_t>(std::countr_zero(problems));
  return (leads & 0x8000u) != 0 ? 15 : 16;
}

// Stores a converted block: whole when at least 15 bytes were taken (the
// 16th, if not taken, is rewritten by the next step), else only the bytes
// taken, so that nothing is left behind the end of the result.
// The bytes taken are written as two stores of 8, 4, 2 or 1 bytes that
// overlap, without a call of the run-time library.
inline void StoreBlock(__m128i result, size_t taken, Byte* out) {
  if (taken >= 15) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
    return;
  }
  alignas(16) Byte bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), result);
  const auto copy = [&](auto word) {
    const size_t size = sizeof word;
    std::memcpy(&word, bytes, size);
    std::memcpy(out, &word, size);
    std::memcpy(&word, bytes + taken - size, size);
    std::memcpy(out + taken - size, &word, size);
  };
  if (taken >= 8) {
    copy(uint64_t{});
  } else if (taken >= 4) {
    copy(uint32_t{});
  } else if (taken >= 2) {
    copy(uint16_t{});
  } else if (taken == 1) {
    out[0] = bytes[0];
  }
}

// Bits of the bytes of `v` in lo-hi (unsigned).
inline unsigned InRange(__m128i v, Byte lo, Byte hi) {
  __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  __m128i limit = _mm_set1_epi8(static_cast<char>(hi - lo));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, limit), offset)));
}

#endif

// Sixteen Shift-JIS bytes at once after the leading run, where they hold no
// half-width katakana, no CR and no character with a lead 0xF0-0xFC: such
// text keeps its length. Pairs start at the lead bytes that begin
// characters; in a run of bytes of the lead range (0xF0-0xFC included) those
// are its even places, and the byte after each lead is its trail.
// Returns the bytes converted (BlockTaken) and writes them at `out`. `in`
// starts at a character.
inline size_t ShiftJisBlock(const Byte* in, Byte* out) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
  const unsigned cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x0D))));
  if (high == 0) {
    if (cr != 0) return 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    return 16;
  }
  const unsigned leads = LeadsOfRuns(InRange(v, 0x81, 0x9F) | InRange(v, 0xE0, 0xFC));
  const unsigned trails = (leads << 1) & 0xFFFFu;
  const unsigned singles = ~(leads | trails) & 0xFFFFu;
  const size_t taken = BlockTaken(
      (singles & (InRange(v, 0xA1, 0xDF) | cr)) | (leads & InRange(v, 0xF0, 0xFC)), leads);
  if (taken == 0) return 0;

  // Trails: b = s2, plus 1 below 0x80; e2 = b + 2 from 0x9F on, else b + 0x60.
  const __m128i below_80 = _mm_cmpgt_epi8(v, _mm_set1_epi8(-1));
  __m128i b = _mm_sub_epi8(v, below_80);
  const __m128i b_from_9f = SpreadBits(InRange(b, 0x9F, 0xFF));
  const __m128i e2 = _mm_add_epi8(b, _mm_or_si128(_mm_and_si128(b_from_9f, _mm_set1_epi8(2)),
                                                  _mm_andnot_si128(b_from_9f, _mm_set1_epi8(0x60))));
  // Leads: e1 = 2 s1 - 0x60 up to 0x9F, 2 s1 - 0xE0 from 0xE0 on, one less
  // when the trail is below 0x9F.
  const __m128i lead_high = SpreadBits(InRange(v, 0xE0, 0xFF));
  __m128i e1 = _mm_sub_epi8(_mm_add_epi8(v, v),
                            _mm_or_si128(_mm_and_si128(lead_high, _mm_set1_epi8(static_cast<char>(0xE0))),
                                         _mm_andnot_si128(lead_high, _mm_set1_epi8(0x60))));
  const __m128i next = _mm_srli_si128(v, 1);
  const __m128i next_below_9f = _mm_andnot_si128(SpreadBits(InRange(next, 0x9F, 0xFF)), _mm_set1_epi8(1));
  e1 = _mm_sub_epi8(e1, next_below_9f);

  const __m128i lead_mask = SpreadBits(leads);
  const __m128i trail_mask = SpreadBits(trails);
  __m128i result = _mm_andnot_si128(_mm_or_si128(lead_mask, trail_mask), v);
  result = _mm_or_si128(result, _mm_and_si128(lead_mask, e1));
  result = _mm_or_si128(result, _mm_and_si128(trail_mask, e2));
  StoreBlock(result, taken, out);
  return taken;
#else
  (void)in;
  (void)out;
  return 0;
#endif
}

#if defined(__SSE2__)
// The Shift-JIS bytes of the EUC pairs of `v`, whose leads and trails are
// flagged in `leads` and `trails`; the other bytes unchanged.
inline __m128i EucPairBytes(__m128i v, unsigned leads, unsigned trails) {
  // Leads: a = e1 - 0x7F, s1 = a / 2 plus 0xB0 above 0x2F, else plus 0x70.
  const __m128i a = _mm_sub_epi8(v, _mm_set1_epi8(0x7F));
  const __m128i half = _mm_and_si128(_mm_srli_epi16(a, 1), _mm_set1_epi8(0x7F));
  const __m128i upper = _mm_cmpgt_epi8(half, _mm_set1_epi8(0x2F));
  const __m128i s1 = _mm_add_epi8(_mm_add_epi8(half, _mm_set1_epi8(0x70)),
                                  _mm_and_si128(upper, _mm_set1_epi8(0x40)));
  // Trails: b = e2 - 0x80 + 0x20, or + 0x7E when the lead's a is odd; one
  // less below 0x80.
  const __m128i lead_a = _mm_slli_si128(a, 1);
  const __m128i odd = _mm_cmpeq_epi8(_mm_and_si128(lead_a, _mm_set1_epi8(1)), _mm_set1_epi8(1));
  __m128i b = _mm_add_epi8(_mm_sub_epi8(v, _mm_set1_epi8(0x60)),
                           _mm_and_si128(odd, _mm_set1_epi8(0x5E)));
  b = _mm_add_epi8(b, _mm_cmpgt_epi8(b, _mm_set1_epi8(-1)));

  const __m128i lead_mask = SpreadBits(leads);
  const __m128i trail_mask = SpreadBits(trails);
  __m128i result = _mm_andnot_si128(_mm_or_si128(lead_mask, trail_mask), v);
  result = _mm_or_si128(result, _mm_and_si128(lead_mask, s1));
  result = _mm_or_si128(result, _mm_and_si128(trail_mask, b));
  return result;
}
#endif

// Sixteen bytes at once, where they hold nothing but bytes 0x00-0x7E and
// EUC pairs of bytes 0xA1-0xFE (the characters of JIS X 0208): such text
// keeps its length, each byte converting in place. The bytes above 0x7F pair
// up from the start of each of their runs; the block stops in front of a lead
// whose trail is no such byte, and in front of any other byte. Returns the
// bytes converted (BlockTaken) and writes them at `out`. `in` starts at a
// character.
inline size_t EucBlock(const Byte* in, Byte* out) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
  if (high == 0) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))) != 0) return 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    return 16;
  }
  // The bytes above 0x7E must lie in 0xA1-0xFE: 0x7F, 0x80-0xA0 and 0xFF are
  // left to the byte-by-byte walk.
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0xA1)));
  const __m128i in_range =
      _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x5D)), offset);
  const __m128i is_7f = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F));
  const unsigned valid_high = static_cast<unsigned>(_mm_movemask_epi8(in_range));
  const unsigned leads = LeadsOfRuns(high);
  const unsigned trails = high & ~leads;
  // Every lead is followed by its trail, but one in the last place.
  const unsigned unpaired = (leads & ~(high >> 1)) & 0x7FFFu;
  // A block ends at a character: an invalid byte in a trail's place stops it
  // before the lead.
  const unsigned invalid = high & ~valid_high;
  const unsigned problems = (invalid & ~trails) | ((invalid & trails) >> 1) |
                            static_cast<unsigned>(_mm_movemask_epi8(is_7f)) | unpaired;
  const size_t taken = BlockTaken(problems, leads);
  if (taken == 0) return 0;

  StoreBlock(EucPairBytes(v, leads, trails), taken, out);
  return taken;
#else
  (void)in;
  (void)out;
  return 0;
#endif
}

// ---- Whole lines, thirty-two bytes at a time --------------------------------
//
// A file converts line by line. Where the processor has AVX2 and POPCNT
// (checked when the conversion starts), the lines as they stand in the file
// are converted thirty-two bytes at a time, line ends included: kana
// prefixes are added or dropped, and line ends rewritten, by byte shuffles.
// The walk stops in front of a line whose conversion is not plain: one
// holding a lone CR, a lead byte at its end, or (from EUC) any byte outside
// the plain characters. Such a line takes the way of a single record.

// Converts the complete lines at the start of `in` (`n` bytes, no NUL) into
// `out`, which has room for 2 * n + kBlockSlack bytes, and stops in front of
// the first line it cannot take: one that is not plain, is longer than
// kRecordMax, or does not end within the `n` bytes.
struct LinesTaken {
  size_t in;     // bytes taken, up to the start of a line
  size_t out;    // bytes written for them
  size_t lines;  // lines taken
};
using LinesConverter = LinesTaken (*)(const Byte* in, size_t n, Byte* out);

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TALVIX_LINE_BLOCKS 1
#define TALVIX_BLOCKS __attribute__((target("avx2,popcnt")))

// Shuffles for eight bytes in which each byte is kept, doubled or left out:
// the shuffle of the eight bytes' choices is at the index whose base-3
// digits are the choices (0 keeps, 1 doubles, 2 leaves out; the first byte
// is the lowest digit). The first copy of a doubled byte is a marker, 0x80,
// which the shuffle makes 0. Places behind the bytes hold 0x80 too.
constexpr unsigned kChoices = 6561;  // 3 to the 8th
struct EightShuffles {
  alignas(16) Byte index[kChoices][16];
  uint16_t digit[256];  // the base-3 number with digits 1 at the bits of a byte
};

constexpr EightShuffles MakeShuffles() {
  EightShuffles t{};
  for (unsigned choices = 0; choices < kChoices; ++choices) {
    unsigned k = 0;
    unsigned rest = choices;
    for (unsigned j = 0; j < 8; ++j, rest /= 3) {
      if (rest % 3 == 2) continue;
      if (rest % 3 == 1) t.index[choices][k++] = 0x80;
      t.index[choices][k++] = static_cast<Byte>(j);
    }
    while (k < 16) t.index[choices][k++] = 0x80;
  }
  for (unsigned bits = 0; bits < 256; ++bits) {
    unsigned number = 0;
    for (unsigned j = 8; j-- > 0;) number = number * 3 + ((bits >> j) & 1);
    t.digit[bits] = static_cast<uint16_t>(number);
  }
  return t;
}
constexpr EightShuffles kShuffles = MakeShuffles();

// Every byte value, 32 times: vector constants are loaded from here.
struct Splats {
  alignas(32) Byte bytes[256][32];
};
constexpr Splats MakeSplats() {
  Splats t{};
  for (unsigned b = 0; b < 256; ++b)
    for (Byte& x : t.bytes[b]) x = static_cast<Byte>(b);
  return t;
}
constexpr Splats kSplats = MakeSplats();

TALVIX_BLOCKS inline unsigned Bits(__m256i flags) {
  return static_cast<unsigned>(_mm256_movemask_epi8(flags));
}
// Reads a table through a pointer the compiler cannot see through: each
// vector constant is then one load, where the compiler would otherwise build
// it anew in every round of a loop.
template <class Table>
inline const Table* Opaque(const Table& table) {
  const Table* p = &table;
  asm("" : "+r"(p));
  return p;
}
TALVIX_BLOCKS inline __m256i Set(Byte b) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(Opaque(kSplats)->bytes[b]));
}
TALVIX_BLOCKS inline __m256i Is(__m256i v, Byte b) { return _mm256_cmpeq_epi8(v, Set(b)); }
TALVIX_BLOCKS inline unsigned Within(__m256i v, Byte lo, Byte hi) {
  const __m256i offset = _mm256_sub_epi8(v, Set(lo));
  return Bits(_mm256_cmpeq_epi8(_mm256_min_epu8(offset, Set(static_cast<Byte>(hi - lo))), offset));
}
TALVIX_BLOCKS inline __m256i AtLeast(__m256i v, Byte lo) {
  return _mm256_cmpeq_epi8(_mm256_max_epu8(v, Set(lo)), v);
}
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

TALVIX_BLOCKS inline __m256i Spread(unsigned mask) {
  const SpreadPattern* pattern = Opaque(kSpread);
  const __m256i copies = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(mask)),
                                             _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern->copies)));
  const __m256i bits = _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern->bits));
  return _mm256_cmpeq_epi8(_mm256_and_si256(copies, bits), bits);
}
TALVIX_BLOCKS inline size_t Count(unsigned mask) { return static_cast<size_t>(__builtin_popcount(mask)); }

// The 32 bytes at in[i], with the byte before each and the byte after each.
// Bytes outside the text read as 0.
struct Window {
  __m256i before;
  __m256i bytes;
  __m256i after;
};
TALVIX_BLOCKS inline Window Load(const Byte* in, size_t n, size_t i) {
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
TALVIX_BLOCKS inline size_t StoreEight(__m128i v, Byte offset, unsigned drop, unsigned twice, Byte marker,
                                       Byte* out) {
  const unsigned choices = kShuffles.digit[twice] + 2u * kShuffles.digit[drop];
  const __m128i index = _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.index[choices]));
  const __m128i picked = _mm_shuffle_epi8(v, _mm_add_epi8(index, _mm256_castsi256_si128(Set(offset))));
  const __m128i marks = _mm_and_si128(_mm_cmpeq_epi8(index, _mm256_castsi256_si128(Set(0x80))),
                                      _mm256_castsi256_si128(Set(marker)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(picked, marks));
  return 8 - Count(drop) + Count(twice);
}

// Writes the first `count` bytes of `v` at `out`, leaving out the bytes of
// `drop` and doubling those of `twice` behind `marker`. Returns the bytes
// written; up to 64 bytes behind `out` may be overwritten.
TALVIX_BLOCKS inline size_t StoreShuffled(__m256i v, unsigned drop, unsigned twice, size_t count, Byte marker,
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
  return count - Count(drop) + Count(twice);
}

// Moves `line` to the start of the line after the last LF of `lf` in the
// block at `i`, whose bytes are written from `o` on, and counts the lines.
// False when the first of them ends a line longer than a record may be.
TALVIX_BLOCKS inline bool AfterLastLf(unsigned lf, size_t i, size_t o, unsigned drop, unsigned twice,
                                      LinesTaken& line) {
  if (i + static_cast<size_t>(std::countr_zero(lf)) + 1 - line.in > kRecordMax) return false;
  const unsigned place = 31u - static_cast<unsigned>(std::countl_zero(lf));
  const unsigned upto = place == 31 ? ~0u : (2u << place) - 1;
  line.in = i + place + 1;
  line.out = o + place + 1 - Count(drop & upto) + Count(twice & upto);
  line.lines += Count(lf);
  return true;
}

// One block of 32 bytes of the lines, with its CR and LF bits and the bits
// of its bytes above 0x7F.
struct LineBlock {
  Window w;
  size_t count;    // bytes of the block that are the text's
  unsigned valid;  // their bits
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
TALVIX_BLOCKS inline LinesTaken WalkLines(Code& code, const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  LinesTaken line{0, 0, 0};
  while (i < n && i - line.in <= kRecordMax) {
    LineBlock b;
    b.count = n - i < 32 ? n - i : 32;
    b.valid = b.count >= 32 ? ~0u : (1u << b.count) - 1;
    b.w = Load(in, n, i);
    b.high = Bits(b.w.bytes);
    b.cr = Bits(Is(b.w.bytes, '\r'));
    b.lf = Bits(Is(b.w.bytes, '\n'));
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

  TALVIX_BLOCKS bool Plain(const LineBlock& b) const { return (b.high | b.cr | b.lf | carry_) == 0; }

  TALVIX_BLOCKS bool Convert(const LineBlock& b, ConvertedBlock& c) {
    const __m256i v = b.w.bytes;
    const unsigned leads = LeadsOfRuns((Within(v, 0x81, 0x9F) | Within(v, 0xE0, 0xFC)) & ~carry_);
    const unsigned trails = (leads << 1) | carry_;
    // A second byte outside 0x40-0xFC is left to the walk of one record: a
    // lead at the end of a line, and 0xFE, which converts to a NUL that
    // would end the line's text, are among them. So are a lone CR and a
    // user-defined or IBM extension character (lead 0xF0-0xFC).
    const unsigned odd = (trails & ~Within(v, 0x40, 0xFC)) |
                         (b.cr & ~trails & ~Bits(Is(b.w.after, '\n'))) |
                         (leads & Within(v, 0xF0, 0xFC));
    if ((odd & b.valid) != 0) return false;
    // Pairs: b = s2, plus 1 below 0x80; e2 = b + 2 from 0x9F on, else
    // b + 0x60; e1 = 2 s1 - 0x60 up to 0x9F, 2 s1 - 0xE0 from 0xE0 on, one
    // less when the trail is below 0x9F.
    const __m256i t = _mm256_sub_epi8(v, _mm256_cmpgt_epi8(v, Set(0xFF)));
    const __m256i e2 = _mm256_sub_epi8(_mm256_add_epi8(t, Set(0x60)), _mm256_and_si256(AtLeast(t, 0x9F), Set(0x5E)));
    const __m256i e1 = _mm256_add_epi8(
        _mm256_sub_epi8(_mm256_sub_epi8(_mm256_add_epi8(v, v), Set(0x61)), _mm256_and_si256(AtLeast(v, 0xE0), Set(0x80))),
        _mm256_and_si256(AtLeast(b.w.after, 0x9F), Set(1)));
    c.bytes = _mm256_blendv_epi8(_mm256_blendv_epi8(v, e1, Spread(leads)), e2, Spread(trails));
    // A CR LF pair becomes LF; half-width katakana gets 0x8E in front.
    c.drop = b.cr & ~trails;
    c.twice = Within(v, 0xA1, 0xDF) & ~trails;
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

  TALVIX_BLOCKS bool Plain(const LineBlock& b) {
    del_ = Bits(Is(b.w.bytes, 0x7F));
    if ((b.high | b.cr | b.lf | carry_ | del_) != 0) return false;
    carry_kana_ = 0;
    return true;
  }

  TALVIX_BLOCKS bool Convert(const LineBlock& b, ConvertedBlock& c) {
    const __m256i v = b.w.bytes;
    const unsigned leads = LeadsOfRuns(b.high & ~carry_);
    const unsigned prefixes = leads & Bits(Is(v, 0x8E));
    const unsigned trails = (leads << 1) | carry_;
    const unsigned kana = (prefixes << 1) | carry_kana_;
    // A lead before a line end is left to the walk of one record, and so are
    // bytes above 0x7E outside the pairs' range (but the byte after a
    // prefix, which drops out before any byte) and 0x7F.
    const unsigned odd = (b.high & ~Within(v, 0xA1, 0xFE) & ~prefixes & ~kana) | (leads & ~Bits(b.w.after)) |
                         del_ | (b.cr & ~Bits(Is(b.w.after, '\n')));
    if ((odd & b.valid) != 0) return false;
    // Pairs: a = e1 - 0x7F, s1 = a / 2 plus 0xB0 above 0x2F, else plus 0x70;
    // b = e2 - 0x80 + 0x20, or + 0x7E when the lead's a is odd, one less
    // below 0x80.
    const __m256i a = _mm256_sub_epi8(v, Set(0x7F));
    const __m256i half = _mm256_and_si256(_mm256_srli_epi16(a, 1), Set(0x7F));
    const __m256i s1 = _mm256_add_epi8(_mm256_add_epi8(half, Set(0x70)),
                                       _mm256_and_si256(_mm256_cmpgt_epi8(half, Set(0x2F)), Set(0x40)));
    const __m256i lead_a = _mm256_sub_epi8(b.w.before, Set(0x7F));
    __m256i s2 = _mm256_add_epi8(_mm256_sub_epi8(v, Set(0x60)),
                                 _mm256_and_si256(Is(_mm256_and_si256(lead_a, Set(1)), 1), Set(0x5E)));
    s2 = _mm256_add_epi8(s2, _mm256_cmpgt_epi8(s2, Set(0xFF)));
    c.bytes = _mm256_blendv_epi8(_mm256_blendv_epi8(v, s1, Spread(leads & ~prefixes)), s2, Spread(trails & ~kana));
    // The kana prefix goes; an LF without CR before it gets one.
    c.drop = prefixes;
    c.twice = b.lf & ~Bits(Is(b.w.before, '\r'));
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

TALVIX_BLOCKS LinesTaken ShiftJisLines(const Byte* in, size_t n, Byte* out) {
  ShiftJisCode code;
  return WalkLines(code, in, n, out);
}

TALVIX_BLOCKS LinesTaken EucLines(const Byte* in, size_t n, Byte* out) {
  EucCode code;
  return WalkLines(code, in, n, out);
}


#if defined(__SSE2__)
#define TALVIX_KANA_BLOCKS 1
#define TALVIX_SHUFFLE __attribute__((target("ssse3,popcnt")))

// Sixteen places of 0x80, then 0 to 15: the sixteen bytes from place 16 - k
// on shift a vector's bytes up by k places.
struct Slide {
  Byte index[32];
};
constexpr Slide MakeSlide() {
  Slide t{};
  for (unsigned j = 0; j < 32; ++j) t.index[j] = static_cast<Byte>(j < 16 ? 0x80 : j - 16);
  return t;
}
constexpr Slide kSlide = MakeSlide();

// Sixteen EUC bytes of a text at once, as EucBlock takes them, and
// half-width katakana too: each kana prefix is left out by a shuffle.
// Returns the bytes taken (0 when the first character is none of these) and
// sets `written`; only the bytes written are stored. `in` starts at a
// character and has sixteen bytes.
TALVIX_SHUFFLE inline size_t EucKanaBlock(const Byte* in, Byte* out, size_t& written) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
  const unsigned del = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))));
  if (high == 0) {
    if (del != 0) return 0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    written = 16;
    return 16;
  }
  const unsigned leads = LeadsOfRuns(high);
  const unsigned trails = high & ~leads;
  const unsigned prefixes =
      leads & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0x8E)))));
  const unsigned kana = (prefixes << 1) & 0xFFFFu;
  // As in EucBlock, with the kana prefixes among the bytes taken.
  const unsigned invalid = high & ~InRange(v, 0xA1, 0xFE) & ~prefixes;
  const unsigned unpaired = (leads & ~(high >> 1)) & 0x7FFFu;
  const unsigned problems = (invalid & ~trails) | ((invalid & trails) >> 1) | del | unpaired;
  const size_t taken = BlockTaken(problems, leads);
  if (taken == 0) return 0;
  const __m128i result = EucPairBytes(v, leads & ~prefixes, trails & ~kana);
  const unsigned drop = prefixes & ((1u << taken) - 1);
  written = taken - static_cast<size_t>(__builtin_popcount(drop));
  if (drop == 0) {
    StoreBlock(result, taken, out);
    return taken;
  }
  const __m128i low = _mm_shuffle_epi8(
      result, _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.index[2u * kShuffles.digit[drop & 0xFF]])));
  const __m128i upper = _mm_shuffle_epi8(
      result, _mm_add_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.index[2u * kShuffles.digit[drop >> 8]])),
                           _mm_set1_epi8(8)));
  // The second half moves up behind the bytes kept of the first.
  const size_t first = 8 - static_cast<size_t>(__builtin_popcount(drop & 0xFF));
  const __m128i slide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSlide.index + 16 - first));
  StoreBlock(_mm_or_si128(low, _mm_shuffle_epi8(upper, slide)), written, out);
  return taken;
}
#endif
#endif

LinesConverter LineBlocks(bool to_dos) {
#if defined(TALVIX_LINE_BLOCKS)
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
    return to_dos ? EucLines : ShiftJisLines;
  }
#else
  (void)to_dos;
#endif
  return nullptr;
}

// ---- EBCDIC to ASCII ------------------------------------------------------
//
// The printable part is the international EBCDIC code page 500, with two
// choices of our own: EBCDIC NL (0x15) becomes LF while EBCDIC LF (0x25) has
// no counterpart, and 0x6A becomes the vertical bar while 0xBB has none. Every
// code whose character lies outside 7-bit ASCII is -1 (XX). Exactly 128 codes
// are mapped, onto each ASCII code 0x00-0x7F once.

constexpr int16_t XX = -1;
constexpr int16_t kEbcdic[256] = {
    // 0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F
    0x00, 0x01, 0x02, 0x03, XX,   0x09, XX,   0x7F, XX,   XX,   XX,   0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  // 0
    0x10, 0x11, 0x12, 0x13, XX,   0x0A, 0x08, XX,   0x18, 0x19, XX,   XX,   0x1C, 0x1D, 0x1E, 0x1F,  // 1
    XX,   XX,   XX,   XX,   XX,   XX,   0x17, 0x1B, XX,   XX,   XX,   XX,   XX,   0x05, 0x06, 0x07,  // 2
    XX,   XX,   0x16, XX,   XX,   XX,   XX,   0x04, XX,   XX,   XX,   XX,   0x14, 0x15, XX,   0x1A,  // 3
    0x20, XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   0x5B, 0x2E, 0x3C, 0x28, 0x2B, 0x21,  // 4
    0x26, XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E,  // 5
    0x2D, 0x2F, XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   0x7C, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,  // 6
    XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,  // 7
    XX,   0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, XX,   XX,   XX,   XX,   XX,   XX,    // 8
    XX,   0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, XX,   XX,   XX,   XX,   XX,   XX,    // 9
    XX,   0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, XX,   XX,   XX,   XX,   XX,   XX,    // A
    XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,   XX,    // B
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, XX,   XX,   XX,   XX,   XX,   XX,    // C
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, XX,   XX,   XX,   XX,   XX,   XX,    // D
    0x5C, XX,   0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, XX,   XX,   XX,   XX,   XX,   XX,    // E
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, XX,   XX,   XX,   XX,   XX,   XX,    // F
};

// ---- UNIX and DOS files ---------------------------------------------------

// Converted lines are gathered into blocks this large and written a block at
// a time; a block is written before it could lack room for one more line.
constexpr size_t kBlock = 1 << 20;
// The most one line can take: a record of kRecordMax bytes doubled by the
// conversion, its line feeds doubled again when written as CR LF, and a line
// end.
constexpr size_t kLineRoom = 4 * (kRecordMax + 1) + 2;
// What the converters in blocks may write beyond their result.
constexpr size_t kBlockSlack = 96;

// A record's text up to its first CR or LF. Records are cut at a NUL by the
// reader already and hold an LF only as their last byte.
std::string_view LineText(std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  if (const void* cr = std::memchr(record.data(), '\r', record.size())) {
    record = record.substr(0, static_cast<size_t>(static_cast<const char*>(cr) - record.data()));
  }
  return record;
}

// A converted line is written as a string, up to its first NUL: a lead byte
// with an invalid second byte can convert to a zero byte.
size_t StringLength(const char* p, size_t n) {
  const void* nul = std::memchr(p, '\0', n);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
}

// Stores each LF of the `n` bytes at `p` as CR LF, in place (the area has room
// for twice `n`); a DOS file is a text file, and an invalid EUC pair can
// convert to an LF. Returns the new length.
size_t ExpandLineFeeds(char* p, size_t n) {
  size_t feeds = 0;
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(p + n - q))));
       ++q) {
    ++feeds;
  }
  if (feeds == 0) return n;
  size_t to = n + feeds;
  for (size_t from = n; from-- > 0;) {
    p[--to] = p[from];
    if (p[from] == '\n') p[--to] = '\r';
  }
  return n + feeds;
}

// Converts the text of one line and writes it at `p` with its line end: CR LF
// going to DOS form, LF going to UNIX form. Returns the bytes written, at
// most twice the text's length plus two.
size_t ConvertLine(std::string_view line, bool to_dos, char* p) {
  if (to_dos) {
    size_t length = ExpandLineFeeds(p, StringLength(p, EucToShiftJis(line, p)));
    p[length] = '\r';
    p[length + 1] = '\n';
    return length + 2;
  }
  size_t length = StringLength(p, ShiftJisToEuc(line, p));
  p[length] = '\n';
  return length + 1;
}

}  // namespace

// Runs of one kind are converted in loops of their own, so that the kind is
// decided again only where it changes.
size_t ShiftJisToEuc(std::string_view text, char* out_area) {
  const Byte* in = reinterpret_cast<const Byte*>(text.data());
  Byte* out = reinterpret_cast<Byte*>(out_area);
  const size_t n = text.size();
  size_t i = 0;
  size_t o = 0;
  // The leading run of bytes up to 0x7E is copied as it is, CR LF included.
  CopyRun<false>(in, n, i, out, o);
  while (i < n) {
    if (i + 16 <= n) {
      size_t taken = ShiftJisBlock(in + i, out + o);
      i += taken;
      o += taken;
      if (taken != 0) continue;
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

namespace {

// The walk of EucToShiftJis; with kKana, blocks of sixteen bytes take
// half-width katakana too.
template <bool kKana>
[[gnu::always_inline]] inline size_t EucWalk(const Byte* in, size_t n, Byte* out) {
  size_t i = 0;
  size_t o = 0;
  while (i < n) {
    if (i + 16 <= n) {
      size_t taken = 0;
      size_t written = 0;
#if defined(TALVIX_KANA_BLOCKS)
      if constexpr (kKana) {
        taken = EucKanaBlock(in + i, out + o, written);
      } else {
        taken = written = EucBlock(in + i, out + o);
      }
#else
      taken = written = EucBlock(in + i, out + o);
#endif
      i += taken;
      o += written;
      if (taken != 0) continue;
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

#if defined(TALVIX_KANA_BLOCKS)
TALVIX_SHUFFLE size_t EucWalkWithKana(const Byte* in, size_t n, Byte* out) { return EucWalk<true>(in, n, out); }
#endif

}  // namespace

size_t EucToShiftJis(std::string_view text, char* out_area) {
  const Byte* in = reinterpret_cast<const Byte*>(text.data());
  Byte* out = reinterpret_cast<Byte*>(out_area);
#if defined(TALVIX_KANA_BLOCKS)
  if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt")) {
    return EucWalkWithKana(in, text.size(), out);
  }
#endif
  return EucWalk<false>(in, text.size(), out);
}

int16_t Sj2Euc(std::string_view text, char* out) {
  if (text.empty()) return 0;
  size_t n = ShiftJisToEuc(text, out);
  out[n] = '\0';
  return Saturate16(static_cast<int64_t>(n));
}

// The result is the length of the string written, up to its first NUL: a
// prefix 0x8E or 0x8F at the end writes the NUL behind the text as its byte,
// and an invalid pair can convert to a zero byte.
int16_t Euc2Sj(std::string_view text, char* out) {
  if (text.empty()) return 0;
  size_t n = EucToShiftJis(text, out);
  out[n] = '\0';
  return Saturate16(static_cast<int64_t>(StringLength(out, n)));
}

int16_t EbcdicToAscii(unsigned char c) { return kEbcdic[c]; }

// Converts up to the first byte without an ASCII counterpart; nothing is
// written when the first byte has none.
int16_t Ebc2Asc(std::string_view text, char* out) {
  size_t k = 0;
  for (char ch : text) {
    int16_t ascii = kEbcdic[static_cast<Byte>(ch)];
    if (ascii < 0) break;
    out[k++] = static_cast<char>(ascii);
  }
  if (k > 0) out[k] = '\0';
  return Saturate16(static_cast<int64_t>(k));
}

// Direction 1: each line of the UNIX file, cut at its first CR or LF, is
// converted from EUC and written with CR LF. Any other direction: each line
// of the DOS file, cut likewise, is converted from Shift-JIS; the lines are
// joined by LF, with none after the last. One streaming pass either way, and
// no scratch file: every converted line is followed by its LF, and the LF
// behind the last one is never written, so a line beginning with 0x01 arrives
// whole. Lines are pieces of at most 1023 bytes as the record model reads
// them. Whole lines are converted in blocks straight from the reader's
// buffer where they can be; a line that cannot goes the way of one record.
Outcome<int16_t> UnixDos(const char* source, const char* result, int16_t direction) {
  TextReader in;
  TextWriter out;
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  const bool to_dos = direction == 1;
  const LinesConverter blocks = LineBlocks(to_dos);
  std::unique_ptr<char[]> block(new char[kBlock]);
  char* const area = block.get();
  size_t used = 0;
  // Writes what is gathered if `need` more bytes might not fit; going to
  // UNIX form, the LF behind the last line is kept back.
  auto room = [&](size_t need) {
    if (used + need <= kBlock) return true;
    const size_t held = !to_dos && used > 0 ? 1 : 0;
    out.WriteRaw(std::string_view(area, used - held));
    if (held != 0) area[0] = '\n';
    used = held;
    return !out.failed();
  };
  int64_t lines = 0;
  for (;;) {
    if (blocks != nullptr) {
      const std::string_view raw = in.Buffered();
      if (!room(2 * raw.size() + kBlockSlack)) break;
      const LinesTaken taken =
          blocks(reinterpret_cast<const Byte*>(raw.data()), raw.size(), reinterpret_cast<Byte*>(area + used));
      used += taken.out;
      lines += static_cast<int64_t>(taken.lines);
      in.Drop(taken.in);
      if (taken.in > 0) continue;
    }
    std::string_view record;
    if (!in.Next(record)) break;
    if (!room(kLineRoom)) break;
    used += ConvertLine(LineText(record), to_dos, area + used);
    ++lines;
  }
  if (!to_dos && used > 0) --used;
  if (used > 0) out.WriteRaw(std::string_view(area, used));
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate16(lines);
}

}  // namespace talvix
