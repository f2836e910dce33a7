// SPDX-License-Identifier: MIT
#include "convert.h"

#include <cstring>
#include <memory>

#include "batches.h"
#include "convert_tiers.h"
#include "convert_walk.h"
#include "fileops.h"
#include "records.h"
#include "saturate.h"
#include "sysfiles.h"

// The Shift-JIS and EUC rules are stated once, in convert_pairs.h (bytes and
// pair arithmetic) and convert_walk.h (the walks); the plain tier walks them
// byte by byte, each other tier (simd/convert_*.cpp) with a block step of its
// own, and UNIXDOS takes whole lines in one pass, by the tier's walk of lines
// or by the plain one.

namespace talvix {
namespace {

size_t ShiftJisToEucPlain(const Byte* in, size_t n, Byte* out) {
  return walk::ShiftJisWalk<walk::NoBlocks>(in, n, out);
}

size_t EucToShiftJisPlain(const Byte* in, size_t n, Byte* out) {
  return walk::EucSteps<walk::NoBlocks>(in, n, out);
}

LinesTaken ShiftJisLinesPlain(const Byte* in, size_t n, Byte* out) {
  return walk::ShiftJisLines(in, n, out);
}

LinesTaken EucLinesPlain(const Byte* in, size_t n, Byte* out) { return walk::EucLines(in, n, out); }

// A converted string is read up to its first NUL: a lead byte with an invalid
// second byte can convert to a zero byte.
size_t StringLength(const char* p, size_t n) {
  const void* nul = std::memchr(p, '\0', n);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
}

// The text length of a tier without a walk of its own that knows it.
template <size_t (*kConvert)(const Byte*, size_t, Byte*)>
size_t WithText(const Byte* in, size_t n, Byte* out, size_t& text) {
  const size_t bytes = kConvert(in, n, out);
  text = StringLength(reinterpret_cast<const char*>(out), bytes);
  return bytes;
}

// clang-format off
constexpr ConvertTier kPlain = {ShiftJisToEucPlain, EucToShiftJisPlain,
                                WithText<EucToShiftJisPlain>,
                                ShiftJisLinesPlain, EucLinesPlain};
#if defined(TALVIX_X86_TIERS)
constexpr ConvertTier kSse2 = {simd::ShiftJisToEucSse2, simd::EucToShiftJisSse2,
                               WithText<simd::EucToShiftJisSse2>,
                               ShiftJisLinesPlain, EucLinesPlain};
constexpr ConvertTier kSsse3 = {simd::ShiftJisToEucSse2, simd::EucToShiftJisSsse3,
                                WithText<simd::EucToShiftJisSsse3>,
                                ShiftJisLinesPlain, EucLinesPlain};
constexpr ConvertTier kAvx2 = {simd::ShiftJisToEucAvx2, simd::EucToShiftJisAvx2,
                               simd::EucToShiftJisTextAvx2,
                               simd::ShiftJisLinesAvx2, simd::EucLinesAvx2};
#endif
// clang-format on

// ---- EBCDIC to ASCII ------------------------------------------------------
//
// The printable part is the international EBCDIC code page 500, with two
// choices of our own: EBCDIC NL (0x15) becomes LF while EBCDIC LF (0x25) has
// no counterpart, and 0x6A becomes the vertical bar while 0xBB has none. Every
// code whose character lies outside 7-bit ASCII is -1 (XX). Exactly 128 codes
// are mapped, onto each ASCII code 0x00-0x7F once.

constexpr int16_t XX = -1;
// clang-format off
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
// clang-format on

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

// Stores each LF of the `n` bytes at `p` as CR LF, in place (the area has room
// for twice `n`); a DOS file is a text file, and an invalid EUC pair can
// convert to an LF. Returns the new length.
size_t ExpandLineFeeds(char* p, size_t n) {
  size_t feeds = 0;
  for (const char* q = p;
       (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(p + n - q)))); ++q) {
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

// The work of a worker on a batch of whole lines: the tier's walk of lines,
// which leaves the first line it cannot take, and every line after it, to
// the caller.
class LinesWork final : public BatchWork {
 public:
  explicit LinesWork(LinesTaken (*walk)(const Byte*, size_t, Byte*)) : walk_(walk) {}
  size_t Take(std::string_view lines, BatchOut& out) override {
    // A batch that holds a line longer than a batch may be too long for the
    // area: the walk then stops in front of the line that ends beyond.
    const size_t most = (out.room - kLinesSlack) / 2;
    const LinesTaken taken =
        walk_(reinterpret_cast<const Byte*>(lines.data()),
              lines.size() < most ? lines.size() : most, reinterpret_cast<Byte*>(out.area[0]));
    out.used[0] = taken.out;
    out.lines = static_cast<int64_t>(taken.lines);
    return taken.in;
  }

 private:
  LinesTaken (*walk_)(const Byte*, size_t, Byte*);
};

}  // namespace

const ConvertTier& ConvertTierFor(cpu::Tier tier) {
#if defined(TALVIX_X86_TIERS)
  switch (tier) {
    case cpu::Tier::Avx2:
      return kAvx2;
    case cpu::Tier::Ssse3:
      return kSsse3;
    case cpu::Tier::Sse2:
      return kSse2;
    case cpu::Tier::None:
      break;
  }
#else
  (void)tier;
#endif
  return kPlain;
}

size_t ShiftJisToEuc(std::string_view text, char* out) {
  return ConvertTierFor(cpu::ActiveTier())
      .shift_jis_to_euc(reinterpret_cast<const Byte*>(text.data()), text.size(),
                        reinterpret_cast<Byte*>(out));
}

size_t EucToShiftJis(std::string_view text, char* out) {
  return ConvertTierFor(cpu::ActiveTier())
      .euc_to_shift_jis(reinterpret_cast<const Byte*>(text.data()), text.size(),
                        reinterpret_cast<Byte*>(out));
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
  size_t length = 0;
  const size_t n = ConvertTierFor(cpu::ActiveTier())
                       .euc_to_shift_jis_text(reinterpret_cast<const Byte*>(text.data()),
                                              text.size(), reinterpret_cast<Byte*>(out), length);
  out[n] = '\0';
  return Saturate16(static_cast<int64_t>(length));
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
  const BatchPlan plan = ChosenBatchPlan();
  TextReader in = plan.buffer > 0 ? TextReader(plan.buffer) : TextReader();
  if (plan.workers > 0 && plan.buffer == 0) in.ReadAheadInBlocksOf(kSpreadBlock);
  TextWriter out;
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  const bool to_dos = direction == 1;
  const ConvertTier& tier = ConvertTierFor(cpu::ActiveTier());
  const auto blocks = to_dos ? tier.euc_lines : tier.shift_jis_lines;
  std::unique_ptr<char[]> block(new char[kBlock]);
  char* const area = block.get();
  size_t used = 0;
  // Writes what is gathered; going to UNIX form, the last byte (the LF
  // behind the last line) is kept back.
  auto gathered = [&] {
    const size_t held = !to_dos && used > 0 ? 1 : 0;
    out.WriteRaw(std::string_view(area, used - held));
    if (held != 0) area[0] = area[used - 1];
    used = held;
    return !out.failed();
  };
  // Writes what is gathered if `need` more bytes might not fit.
  auto room = [&](size_t need) { return used + need <= kBlock || gathered(); };
  int64_t lines = 0;
  // Whole lines from the start of `raw` through the tier's walk, at most as
  // many bytes at a time as converted fit in the area; false when the
  // result cannot be written. `taken` tells how many bytes it took.
  auto walk = [&](std::string_view raw, size_t& taken) {
    taken = 0;
    while (taken < raw.size()) {
      const size_t most = kBlock / 2 - kLinesSlack;
      const size_t n = raw.size() - taken < most ? raw.size() - taken : most;
      if (!room(2 * n + kLinesSlack)) return false;
      const LinesTaken step = blocks(reinterpret_cast<const Byte*>(raw.data() + taken), n,
                                     reinterpret_cast<Byte*>(area + used));
      used += step.out;
      lines += static_cast<int64_t>(step.lines);
      taken += step.in;
      if (step.in == 0) break;
    }
    return true;
  };
  // One record the walk does not take.
  auto record = [&] {
    std::string_view text;
    if (!in.Next(text)) return false;
    if (!room(kLineRoom)) return false;
    used += ConvertLine(LineText(text), to_dos, area + used);
    ++lines;
    return true;
  };
  // A batch a worker converted, and after it the lines the worker left, done
  // here in their place.
  bool going = true;
  auto batch = [&](std::string_view batch_lines, const BatchOut& done) {
    // What the worker converted goes to the writer from its area, behind
    // what is gathered; its last byte is kept back as the gathered one is.
    const std::string_view converted = done.Written(0);
    if (!converted.empty()) {
      if (!gathered()) return going = false;
      const size_t held = to_dos ? 0 : 1;
      out.WriteRaw(std::string_view(area, used));
      out.WriteRaw(converted.substr(0, converted.size() - held));
      if (out.failed()) return going = false;
      if (held != 0) area[0] = converted.back();
      used = held;
    }
    lines += done.lines;
    if (!DoLeftLines(in, batch_lines, done, walk, record)) return going = false;
    return true;
  };
  std::unique_ptr<Batches> workers;
  bool started = false;  // or found not worth starting
  size_t seen = 0;       // bytes of whole lines done here
  for (;;) {
    if (!started && TimeToSpread(seen)) {
      started = true;
      // A batch converted takes at most half the area.
      BatchPlan spread = plan;
      if (spread.batch > kBlock / 4 - kLinesSlack) spread.batch = kBlock / 4 - kLinesSlack;
      workers = Batches::Start(spread, 1, 2 * spread.batch + kLinesSlack,
                               [&] { return std::make_unique<LinesWork>(blocks); });
    }
    size_t taken = 0;
    if (workers) {
      taken = workers->Spread(in.Buffered(), batch);
      if (!going) break;
    } else {
      if (!walk(in.Buffered(), taken)) break;
      in.Drop(taken);
      seen += taken;
    }
    if (taken > 0) continue;
    if (!record()) break;
  }
  workers.reset();
  if (!to_dos && used > 0) --used;
  if (used > 0) out.WriteRaw(std::string_view(area, used));
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate16(lines);
}

}  // namespace talvix
