#include "convert.h"

#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
//   0x7F, 0x80, 0xA0, 0xF0-   one byte, unchanged (user-defined leads too: their
//   0xFF                      second byte is then read as a byte of its own)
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
enum : Byte { kSjPlain, kSjCarriageReturn, kSjKana, kSjLead, kSjSingle };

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
    t.kind[c] = c == 0x0D   ? kSjCarriageReturn
                : c <= 0x7E ? kSjPlain
                : lead      ? kSjLead
                : (c >= 0xA1 && c <= 0xDF) ? kSjKana
                                           : kSjSingle;
    t.lead[c] = ShiftJisPair(c, 0x9F).first;
    t.trail[c] = ShiftJisPair(0x81, c).second;
    t.lower[c] = static_cast<Byte>(ShiftJisPair(0x81, 0x9F).first - ShiftJisPair(0x81, c).first);
  }
  return t;
}
constexpr ShiftJisTables kSj = MakeShiftJisTables();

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
inline void StoreBlock(__m128i result, size_t taken, Byte* out) {
  if (taken >= 15) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
  } else {
    alignas(16) Byte bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), result);
    std::memcpy(out, bytes, taken);
  }
}

// Bits of the bytes of `v` in lo-hi (unsigned).
inline unsigned InRange(__m128i v, Byte lo, Byte hi) {
  __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  __m128i limit = _mm_set1_epi8(static_cast<char>(hi - lo));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, limit), offset)));
}

// The leads among the runs of `lead_range` bits that start at characters:
// the even places of each run. Runs starting at an even place are cleared
// by adding their first bit.
inline unsigned LeadsOfRuns(unsigned lead_range) {
  const unsigned starts = lead_range & ~(lead_range << 1);
  const unsigned even_runs = lead_range & ~(lead_range + (starts & 0x5555u));
  return (even_runs & 0x5555u) | (lead_range & ~even_runs & 0xAAAAu);
}
#endif

// Sixteen Shift-JIS bytes at once after the leading run, where they hold no
// half-width katakana and no CR: such text keeps its length. Pairs start at
// the lead bytes that begin characters; in a run of bytes of the lead range
// those are its even places, and the byte after each lead is its trail.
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
  const unsigned leads = LeadsOfRuns(InRange(v, 0x81, 0x9F) | InRange(v, 0xE0, 0xEF));
  const unsigned trails = (leads << 1) & 0xFFFFu;
  const unsigned singles = ~(leads | trails) & 0xFFFFu;
  const size_t taken = BlockTaken(singles & (InRange(v, 0xA1, 0xDF) | cr), leads);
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
  StoreBlock(result, taken, out);
  return taken;
#else
  (void)in;
  (void)out;
  return 0;
#endif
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
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', p + n - q)));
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

size_t EucToShiftJis(std::string_view text, char* out_area) {
  const Byte* in = reinterpret_cast<const Byte*>(text.data());
  Byte* out = reinterpret_cast<Byte*>(out_area);
  const size_t n = text.size();
  size_t i = 0;
  size_t o = 0;
  while (i < n) {
    if (i + 16 <= n) {
      size_t taken = EucBlock(in + i, out + o);
      i += taken;
      o += taken;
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
        out[o++] = i + 1 < n ? in[i + 1] : 0;
        i += 2;
        break;
      default:
        out[o++] = c;
        ++i;
        break;
    }
  }
  return o;
}

int16_t Sj2Euc(std::string_view text, char* out) {
  if (text.empty()) return 0;
  size_t n = ShiftJisToEuc(text, out);
  out[n] = '\0';
  return Saturate16(static_cast<int64_t>(n));
}

int16_t Euc2Sj(std::string_view text, char* out) {
  if (text.empty()) return 0;
  size_t n = EucToShiftJis(text, out);
  out[n] = '\0';
  return Saturate16(static_cast<int64_t>(n));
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
// joined by LF, with none after the last. One streaming pass either way: the
// line feed before a line is written when that line arrives, so no scratch
// file is needed and a line beginning with 0x01 arrives whole. Lines are
// pieces of at most 1023 bytes as the record model reads them.
int16_t UnixDos(const char* source, const char* result, int16_t direction) {
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  TextWriter out;
  if (!out.Create(result)) return 0;
  const bool to_dos = direction == 1;
  std::unique_ptr<char[]> block(new char[kBlock]);
  size_t used = 0;
  int64_t lines = 0;
  std::string_view record;
  while (in.Next(record)) {
    if (used > kBlock - kLineRoom) {
      out.WriteRaw(std::string_view(block.get(), used));
      used = 0;
      if (out.failed()) break;
    }
    std::string_view line = LineText(record);
    char* p = block.get() + used;
    if (to_dos) {
      size_t length = StringLength(p, EucToShiftJis(line, p));
      length = ExpandLineFeeds(p, length);
      p[length] = '\r';
      p[length + 1] = '\n';
      used += length + 2;
    } else {
      size_t feed = 0;
      if (lines > 0) p[feed++] = '\n';
      used += feed + StringLength(p + feed, ShiftJisToEuc(line, p + feed));
    }
    ++lines;
  }
  if (used > 0) out.WriteRaw(std::string_view(block.get(), used));
  bool written = out.Close();
  if (!written || in.failed()) return 0;
  return Saturate16(lines);
}

}  // namespace talvix
