// SPDX-License-Identifier: MIT
#include "columns.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "fileops.h"
#include "records.h"
#include "saturate.h"
#include "sysfiles.h"

namespace talvix {
namespace {

constexpr size_t kMaxColumns = 128;
constexpr std::string_view kSingleBlank = " ";
constexpr std::string_view kLineEnd = "\r\n";

// 0x80 in every byte of `v` that equals the byte repeated in `pattern`, 0
// elsewhere; exact, with no carry from one byte into the next.
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kEach = 0x0101010101010101ull;
inline uint64_t BytesEqual(uint64_t v, uint64_t pattern) {
  uint64_t x = v ^ pattern;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// 0x80 in byte j of the mask for each of the first eight bytes at `p` (of
// `left`) that is `a`, CR or LF. (On a big-endian machine, and for the last
// few bytes of a line, the mask is built byte by byte.)
inline uint64_t SeparatorMask(const char* p, size_t left, char a) {
  if (left >= 8 && std::endian::native == std::endian::little) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return BytesEqual(v, kEach * static_cast<unsigned char>(a)) | BytesEqual(v, kEach * '\r') |
           BytesEqual(v, kEach * '\n');
  }
  uint64_t mask = 0;
  for (size_t j = 0; j < left && j < 8; ++j) {
    if (p[j] == a || p[j] == '\r' || p[j] == '\n') mask |= uint64_t{0x80} << (8 * j);
  }
  return mask;
}

// A comma field without its outer blanks; most fields have none.
inline std::string_view Trimmed(const char* start, const char* stop) {
  std::string_view piece(start, static_cast<size_t>(stop - start));
  if (piece.empty() || (piece.front() != ' ' && piece.back() != ' ')) return piece;
  return TrimmedView(piece);
}

// The common comma line, taken apart without the general splitter: a whole
// record ending in LF, with at least one byte before the LF, no CR, and no
// blank at the line's start, before its LF or on either side of a comma. Its
// fields need no trimming, so each is the piece between two commas. Gives the
// number of fields found (at most `limit`, which is at least 1) and the end
// of each in `ends` (the offset of the comma or LF after it); 0 when the
// line is not such a line. With more than `limit` fields, the last one taken
// ends at the comma after it and the bytes behind that comma play no part.
// One comma, CR or LF at `at` of a candidate plain comma line: 0 to go on,
// 1 when the line is complete, -1 when it is no plain comma line.
inline int PlainStep(const char* data, size_t size, size_t at, size_t limit, uint32_t* ends,
                     size_t& count) {
  const char c = data[at];
  if (c == '\r') return -1;
  if (at > 0 && data[at - 1] == ' ') return -1;
  if (c == '\n') {
    if (at + 1 != size) return -1;
    ends[count++] = static_cast<uint32_t>(at);
    return 1;
  }
  ends[count++] = static_cast<uint32_t>(at);
  if (count == limit) return 1;
  return data[at + 1] == ' ' ? -1 : 0;
}

size_t PlainCommaFields(std::string_view line, size_t limit, uint32_t* ends) {
  const char* const data = line.data();
  const size_t size = line.size();
  if (size < 2 || data[0] == ' ') return 0;
  size_t count = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    // Sixteen bytes at a time; the last load ends at the line's end and
    // overlaps the one before it, so no byte behind the line is read. Each
    // block is first checked whole (a blank next to a comma, or one before
    // the LF, or any CR or other LF sends the line to the general path even
    // when it stands behind the last field taken), then its commas are taken.
    if (data[size - 1] != '\n' || data[size - 2] == ' ') return 0;
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    uint32_t comma_before = 0;  // bit 0: the byte before the block is a comma
    uint32_t blank_before = 0;  // bit 0: the byte before the block is a blank
    for (size_t block = 0; block < size; block += 16) {
      const size_t load = block + 16 <= size ? block : size - 16;
      const unsigned shift = static_cast<unsigned>(block - load);
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + load));
      const auto bits = [&](__m128i of) {
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, of))) >> shift;
      };
      const uint32_t commas = bits(comma);
      const uint32_t blanks = bits(blank);
      uint32_t ends_of_line = bits(cr) | bits(lf);
      if (block + 16 >= size) ends_of_line &= ~(uint32_t{1} << (size - 1 - block));
      if (ends_of_line != 0) return 0;
      if ((blanks & ((commas << 1) | comma_before | (commas >> 1))) != 0) return 0;
      if ((commas & blank_before) != 0) return 0;
      comma_before = (commas >> 15) & 1;
      blank_before = (blanks >> 15) & 1;
      for (uint32_t c = commas; c != 0; c &= c - 1) {
        ends[count++] = static_cast<uint32_t>(block + static_cast<size_t>(std::countr_zero(c)));
        if (count == limit) return count;
      }
    }
    ends[count++] = static_cast<uint32_t>(size - 1);
    return count;
  }
#endif
  for (size_t word = 0; word < size; word += 8) {
    for (uint64_t mask = SeparatorMask(data + word, size - word, ','); mask != 0;
         mask &= mask - 1) {
      const size_t at = word + static_cast<size_t>(std::countr_zero(mask)) / 8;
      const int step = PlainStep(data, size, at, limit, ends, count);
      if (step != 0) return step > 0 ? count : 0;
    }
  }
  return 0;  // no LF: the file's last line or a piece of a long one
}

// Where field `i` (0-origin) of a plain comma line begins.
inline size_t PlainStart(const uint32_t* ends, size_t i) { return i == 0 ? 0 : ends[i - 1] + 1; }

inline char* PutBytes(char* out, const char* from, size_t size) {
  if (size == 0) return out;  // an empty view may have no data at all
  std::memcpy(out, from, size);
  return out + size;
}

// The rebuilt line of a plain comma line of `n` fields (ends as
// PlainCommaFields gives them) without column `column`, fields 1 to `k`
// kept, written with its CR LF into `out`.
void PutPlainRebuilt(std::string_view line, const uint32_t* ends, size_t n, size_t k, size_t column,
                     TextWriter& out) {
  const char* const data = line.data();
  const size_t end = ends[n - 1];
  // Fields n+1 to k are empty: each adds only its comma, except the removed
  // one, and except the first kept field when nothing stands before it.
  size_t commas = k - n - (column > n && column <= k ? 1 : 0);
  char* p = out.Room(end + commas + 2);
  if (column > n) {
    p = PutBytes(p, data, end);
  } else if (column == 1) {
    if (n >= 2) {
      p = PutBytes(p, data + ends[0] + 1, end - ends[0] - 1);
    } else if (commas > 0) {
      --commas;
    }
  } else {
    // The removed field goes with the comma before it.
    const size_t cut = ends[column - 2];
    p = PutBytes(p, data, cut);
    p = PutBytes(p, data + ends[column - 1], end - ends[column - 1]);
  }
  for (; commas > 0; --commas) *p++ = ',';
  *p++ = '\r';
  *p++ = '\n';
  out.Commit(p);
}

// The quoted line of a plain comma line of `n` fields (ends as
// PlainCommaFields gives them): the line's bytes with `quote` around the
// fields marked in `marked`, then, for fields n+1 to marked.size(), a comma
// and, when marked, two quotes; written with its CR LF into `out` and given.
std::string_view PutPlainQuoted(std::string_view line, const uint32_t* ends, size_t n,
                                const std::vector<char>& marked, char quote, TextWriter& out) {
  const char* const data = line.data();
  char* const begin = out.Room(ends[n - 1] + 3 * marked.size() + 2);
  char* p = begin;
  size_t from = 0;  // bytes of the line not copied yet
  for (size_t i = 0; i < n; ++i) {
    if (!marked[i]) continue;
    const size_t start = PlainStart(ends, i);
    p = PutBytes(p, data + from, start - from);
    *p++ = quote;
    p = PutBytes(p, data + start, ends[i] - start);
    *p++ = quote;
    from = ends[i];
  }
  p = PutBytes(p, data + from, ends[n - 1] - from);
  for (size_t i = n; i < marked.size(); ++i) {
    *p++ = ',';
    if (marked[i]) {
      *p++ = quote;
      *p++ = quote;
    }
  }
  *p++ = '\r';
  *p++ = '\n';
  out.Commit(p);
  return std::string_view(begin, static_cast<size_t>(p - begin));
}

// Whole lines in bulk, from the bytes a TextReader holds (Buffered): a line
// that ends in LF within them and is at most a record long, LF included, is
// one record whose text is the line with a CR before its LF dropped. The
// walk stops before any other line, which then comes through Next.
//
// The lines are read 64 bytes at a time, commas, LFs, CRs and blanks found
// for all of them at once, and the places of the commas and LFs are listed
// for a few thousand bytes before the lines are taken one by one from the
// lists. A plain comma line (as PlainCommaFields takes them: at least one
// byte before its line end, no CR but the one of a CR LF end, no blank at
// its start, before its line end or next to a comma) is handed over as a
// BulkLine, every other line as its bytes.
struct BlockMasks {
  uint64_t comma = 0, lf = 0, cr = 0, blank = 0;
};

constexpr size_t kBulkBlock = 64;

inline BlockMasks MasksOf(const char* p) {
  BlockMasks m;
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i blank = _mm_set1_epi8(' ');
  const auto bits = [](__m128i v, __m128i of, int part) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, of))))
           << (16 * part);
  };
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    m.comma |= bits(v, comma, part);
    m.lf |= bits(v, lf, part);
    m.cr |= bits(v, cr, part);
    m.blank |= bits(v, blank, part);
  }
#else
  for (size_t i = 0; i < kBulkBlock; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    if (p[i] == ',') m.comma |= bit;
    if (p[i] == '\n') m.lf |= bit;
    if (p[i] == '\r') m.cr |= bit;
    if (p[i] == ' ') m.blank |= bit;
  }
#endif
  return m;
}

// The masks of the block at `at`; a block cut by the end of the bytes is
// read from a copy padded with NULs, which match nothing.
inline BlockMasks BlockAt(std::string_view bytes, size_t at) {
  if (at >= bytes.size()) return {};
  if (bytes.size() - at >= kBulkBlock) return MasksOf(bytes.data() + at);
  char last[kBulkBlock] = {};
  std::memcpy(last, bytes.data() + at, bytes.size() - at);
  return MasksOf(last);
}

// The number of bits set in `x`, without a call into the run-time library
// where the processor's own instruction may not be used.
inline uint64_t Ones(uint64_t x) {
#if defined(__POPCNT__)
  return static_cast<uint64_t>(std::popcount(x));
#else
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return (x * 0x0101010101010101ull) >> 56;
#endif
}

// One plain comma line of the bulk bytes. Its fields are the pieces between
// its commas, as many as the line has, up to a limit.
struct BulkLine {
  const char* base;      // the bulk bytes, where comma offsets count from
  const char* begin;     // the line's first byte
  const char* text_end;  // its CR or LF
  const char* end;       // behind its LF
  const uint32_t* commas;
  size_t comma_count;

  // The fields found with a limit, as PlainCommaFields finds them.
  size_t Fields(size_t limit) const { return comma_count < limit ? comma_count + 1 : limit; }
  const char* FieldStart(size_t i) const { return i == 0 ? begin : base + commas[i - 1] + 1; }
  const char* FieldEnd(size_t i) const { return i < comma_count ? base + commas[i] : text_end; }
};

class BulkWalker {
 public:
  BulkWalker()
      : commas_(new uint32_t[kCommaRoom]),
        lfs_(new uint32_t[kLineRoom]),
        commas_before_(new uint64_t[kLineRoom]),
        faults_before_(new uint64_t[kLineRoom]) {}

  // Hands the lines of `bytes` to `plain` (a BulkLine) or to `odd` (their
  // bytes), in order, and gives the end of the last one handed over.
  template <class Plain, class Odd>
  size_t Walk(std::string_view bytes, Plain&& plain, Odd&& odd) {
    const char* const base = bytes.data();
    // Commas and faults are counted from the start of the bytes; commas_
    // lists the commas from number comma_base_ on.
    uint64_t comma_total = 0, fault_total = 0;
    uint64_t comma_base = 0;
    size_t held = 0;
    size_t line = 0;  // the current line: where it starts, and the counts there
    uint64_t line_commas = 0, line_faults = 0;
    uint64_t comma_before = 0;  // bit 0: the byte before the block is a comma
    uint64_t lf_before = 1;     // ... an LF (the first line starts the bytes)
    BlockMasks now = BlockAt(bytes, 0);
    for (size_t part = 0; part < bytes.size(); part += kPart) {
      const size_t part_end = part + kPart < bytes.size() ? part + kPart : bytes.size();
      size_t lines = 0;
      for (size_t block = part; block < part_end; block += kBulkBlock) {
        const BlockMasks next = BlockAt(bytes, block + kBulkBlock);
        // A CR with no LF behind it, and a blank after an LF (at a line's
        // start), before a CR or LF, or next to a comma.
        const uint64_t faults =
            (now.cr & ~((now.lf >> 1) | (next.lf << 63))) |
            (now.blank &
             ((now.lf << 1) | lf_before | ((now.cr | now.lf) >> 1) | ((next.cr | next.lf) << 63) |
              (now.comma << 1) | comma_before | (now.comma >> 1) | (next.comma << 63)));
        comma_before = now.comma >> 63;
        lf_before = now.lf >> 63;
        for (uint64_t m = now.lf; m != 0; m &= m - 1) {
          const uint64_t below = (m & (~m + 1)) - 1;
          lfs_[lines] = static_cast<uint32_t>(block + static_cast<size_t>(std::countr_zero(m)));
          commas_before_[lines] = comma_total + Ones(now.comma & below);
          faults_before_[lines] = fault_total + (faults == 0 ? 0 : Ones(faults & below));
          ++lines;
        }
        List(now.comma, static_cast<uint32_t>(block), held);
        comma_total += Ones(now.comma);
        if (faults != 0) fault_total += Ones(faults);
        now = next;
      }
      for (size_t i = 0; i < lines; ++i) {
        const size_t lf = lfs_[i];
        if (lf + 1 - line > kRecordMax) return line;
        const size_t text_end = lf > line && base[lf - 1] == '\r' ? lf - 1 : lf;
        if (faults_before_[i] != line_faults || text_end == line) {
          odd(std::string_view(base + line, lf + 1 - line));
        } else {
          plain(BulkLine{base, base + line, base + text_end, base + lf + 1,
                         commas_.get() + (line_commas - comma_base),
                         static_cast<size_t>(commas_before_[i] - line_commas)});
        }
        line = lf + 1;
        line_commas = commas_before_[i];
        line_faults = faults_before_[i];
      }
      // The commas of the line not ended yet stay listed, while it can
      // still be a record.
      if (part_end - line > kRecordMax) return line;
      const size_t first = static_cast<size_t>(line_commas - comma_base);
      std::memmove(commas_.get(), commas_.get() + first, (held - first) * sizeof(uint32_t));
      held -= first;
      comma_base = line_commas;
    }
    return line;
  }

 private:
  // Bytes whose lines are listed at a time.
  static constexpr size_t kPart = 64 * kBulkBlock;
  // The commas of one part, of a line begun before it (shorter than a
  // record), and the few listed behind the last.
  static constexpr size_t kCommaRoom = kPart + kRecordMax + 16;
  static constexpr size_t kLineRoom = kPart;

  // Lists the places of the bits of `mask`, sixteen at a time: the places
  // behind the last are overwritten later.
  void List(uint64_t mask, uint32_t at, size_t& held) {
    uint32_t* p = commas_.get() + held;
    held += static_cast<size_t>(Ones(mask));
    do {
      for (int i = 0; i < 16; ++i) {
        p[i] = at + static_cast<uint32_t>(std::countr_zero(mask));
        mask &= mask - 1;
      }
      p += 16;
    } while (mask != 0);
  }

  std::unique_ptr<uint32_t[]> commas_;
  std::unique_ptr<uint32_t[]> lfs_;
  std::unique_ptr<uint64_t[]> commas_before_;
  std::unique_ptr<uint64_t[]> faults_before_;
};

// The record a line taken in bulk stands for: its CR LF end arrives as LF.
inline std::string_view RecordOf(std::string_view line, char (&record)[kRecordMax + 1]) {
  size_t size = line.size();
  std::memcpy(record, line.data(), size);
  if (size >= 2 && record[size - 2] == '\r') {
    record[size - 2] = '\n';
    --size;
  }
  return std::string_view(record, size);
}

// Output built in place in a writer's buffer, in rooms of kRoomMax bytes.
// Pieces of the bulk bytes are copied sixteen bytes at a time, at least 64
// (most pieces are shorter), where that reads no byte behind them, so each
// room keeps 64 bytes to spare.
// With a mirror, every byte taken is written there as well.
class RoomOut {
 public:
  static constexpr size_t kSpare = 64;

  RoomOut(TextWriter& out, TextWriter* mirror) : out_(out), mirror_(mirror) {}
  RoomOut(const RoomOut&) = delete;
  RoomOut& operator=(const RoomOut&) = delete;

  // Starts on new bulk bytes; pieces are copied only from before `limit`.
  void Source(const char* limit) { limit_ = limit; }
  // Makes room for `size` more bytes (at most kRoomMax - kSpare).
  void Reserve(size_t size) {
    if (static_cast<size_t>(end_ - p_) >= size + kSpare) return;
    Release();
    begin_ = p_ = out_.Room(TextWriter::kRoomMax);
    end_ = begin_ + TextWriter::kRoomMax;
  }
  // Copies the `size` bytes at `from`, bulk bytes or before `limit`.
  void Copy(const char* from, size_t size, const char* limit) {
#if defined(__SSE2__)
    if (static_cast<size_t>(limit - from) >= size + kSpare) {
      const auto move = [&](size_t i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p_ + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
      };
      move(0);
      move(16);
      move(32);
      move(48);
      for (size_t i = 64; i < size; i += 16) move(i);
      p_ += size;
      return;
    }
#else
    static_cast<void>(limit);
#endif
    p_ = PutBytes(p_, from, size);
  }
  void Copy(const char* from, size_t size) { Copy(from, size, limit_); }
  void CopyRange(const char* from, const char* to) {
    Copy(from, static_cast<size_t>(to - from), limit_);
  }
  // Copies a text that has kSpare readable bytes behind it.
  void CopyPadded(const char* from, size_t size) { Copy(from, size, from + size + kSpare); }
  void Put(char c) { *p_++ = c; }
  // Takes what is built into the writer; the next Reserve opens a new room.
  void Release() {
    if (p_ == nullptr) return;
    out_.Commit(p_);
    if (mirror_ != nullptr)
      mirror_->WriteRaw(std::string_view(begin_, static_cast<size_t>(p_ - begin_)));
    begin_ = p_ = end_ = nullptr;
  }

 private:
  TextWriter& out_;
  TextWriter* mirror_;
  const char* limit_ = nullptr;
  char* begin_ = nullptr;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

// The rebuilt line of a plain comma line taken in bulk, the same bytes as
// PutPlainRebuilt gives.
class BulkRebuilder {
 public:
  BulkRebuilder(size_t k, size_t column)
      : k_(k), column_(column), commas_(k + 2 + RoomOut::kSpare, ',') {
    commas_[k] = '\r';
    commas_[k + 1] = '\n';
  }

  void Line(const BulkLine& line, RoomOut& out) const {
    out.Reserve(static_cast<size_t>(line.end - line.begin) + k_ + 2);
    const size_t n = line.Fields(k_);
    const char* const last = line.FieldEnd(n - 1);
    size_t commas = k_ - n - (column_ > n && column_ <= k_ ? 1 : 0);
    if (column_ > n) {
      out.CopyRange(line.begin, last);
    } else if (column_ == 1) {
      if (n >= 2) {
        out.CopyRange(line.FieldStart(1), last);
      } else if (commas > 0) {
        --commas;
      }
    } else {
      // The removed field goes with the comma before it.
      out.CopyRange(line.begin, line.FieldEnd(column_ - 2));
      out.CopyRange(line.FieldEnd(column_ - 1), last);
    }
    out.CopyPadded(commas_.data() + (k_ - commas), commas + 2);
  }

 private:
  size_t k_;
  size_t column_;
  std::string commas_;  // k commas, CR LF, and spare bytes
};

// ---- Short lines, one 64-byte window each ---------------------------------
//
// Where the processor has AVX2, BMI and POPCNT (checked when the operation
// starts), CUTCOLFILES and DEXTRACT take plain comma lines of at most 64
// bytes, line end included, one window of 64 bytes each: its commas, line
// ends and blanks are found at once, the fields by their commas' bits, and
// the pieces are copied 32 bytes at a time. Such a line gives the bytes that
// BulkRebuilder gives. The walk stops in front of any other line, which then
// takes the bulk walk or the way of a record.

// What a walk over short lines took and wrote.
struct ShortTaken {
  size_t in = 0;     // bytes taken, up to the start of a line
  size_t out = 0;    // bytes written for the shortened lines
  size_t clip = 0;   // and for the clipped values
  size_t lines = 0;  // lines taken
};

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TALVIX_SHORT_LINES 1
#define TALVIX_WIDE __attribute__((target("avx2,bmi,popcnt")))

// The commas of a short line's text, by their bits.
struct ShortCommas {
  uint64_t bits;
  size_t count;
  size_t text_end;

  // The fields found with a limit, as PlainCommaFields finds them.
  size_t Fields(size_t limit) const { return count < limit ? count + 1 : limit; }
  // Where field `i` (from 0) starts and ends.
  TALVIX_WIDE size_t End(size_t i) const { return i < count ? Nth(i) : text_end; }
  TALVIX_WIDE size_t Start(size_t i) const { return i == 0 ? 0 : Nth(i - 1) + 1; }
  // The place of comma `i` (from 0), which is there.
  TALVIX_WIDE size_t Nth(size_t i) const {
    uint64_t mask = bits;
    for (; i > 0; --i) mask &= mask - 1;
    return static_cast<size_t>(__builtin_ctzll(mask));
  }
};

// Copies `size` bytes 32 at a time; the bytes behind them up to the next
// multiple of 32 are read and written too.
TALVIX_WIDE inline char* CopyWide(char* to, const char* from, size_t size) {
  for (size_t i = 0; i < size; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
  }
  return to + size;
}

// One bit for each byte `c` of the 64-byte window in `low` and `high`.
TALVIX_WIDE inline uint64_t WindowBits(__m256i low, __m256i high, char c) {
  const __m256i of = _mm256_set1_epi8(c);
  const uint64_t l = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, of)));
  const uint64_t h = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, of)));
  return l | (h << 32);
}

bool ShortLinesUsable() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}

constexpr size_t kWindow = 64;

// Takes lines from the start of `in` (`n` bytes) while each starts at least
// two windows before the end of the bytes (so every copy reads bytes that are
// there) and `out` (and `clip`, when not null) has room for one more as
// `shape` writes it (Shape::Room).
template <class Shape>
TALVIX_WIDE ShortTaken WalkShortLines(const Shape& shape, const char* in, size_t n, char* out,
                                      size_t out_room, char* clip, size_t clip_room) {
  ShortTaken t;
  const size_t room = shape.Room();
  while (t.in + 2 * kWindow <= n && t.out + room <= out_room &&
         (clip == nullptr || t.clip + room <= clip_room)) {
    const char* const line = in + t.in;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + 32));
    const uint64_t lf = WindowBits(low, high, '\n');
    if (lf == 0) break;
    const unsigned end = static_cast<unsigned>(__builtin_ctzll(lf));
    const uint64_t cr = WindowBits(low, high, '\r');
    const uint64_t comma = WindowBits(low, high, ',');
    const uint64_t blank = WindowBits(low, high, ' ');
    // A CR with no LF behind it, and a blank at the line's start, before its
    // line end or next to a comma.
    const uint64_t faults =
        (cr & ~(lf >> 1)) | (blank & (1 | ((cr | lf) >> 1) | (comma << 1) | (comma >> 1)));
    const uint64_t before_end = (uint64_t{1} << end) - 1;
    const unsigned text_end = end > 0 && ((cr >> (end - 1)) & 1) != 0 ? end - 1 : end;
    if ((faults & before_end) != 0 || text_end == 0) break;
    const uint64_t commas = comma & ((uint64_t{1} << text_end) - 1);
    const ShortCommas at{commas, static_cast<size_t>(__builtin_popcountll(commas)), text_end};
    t.out = static_cast<size_t>(shape.Put(line, at, out + t.out) - out);
    if (clip != nullptr)
      t.clip = static_cast<size_t>(shape.PutClip(line, at, clip + t.clip) - clip);
    t.in += end + 1;
    ++t.lines;
  }
  return t;
}

// A short line without column `column`, the bytes BulkRebuilder gives, and
// the clipped value.
class ShortCut {
 public:
  // Cuts column `column` out of lines of `k` fields; `tail` holds k commas,
  // CR LF and 64 bytes to spare.
  ShortCut(size_t k, size_t column, const char* tail) : k_(k), column_(column), tail_(tail) {}
  // The room a line may take of each output: the line, the padding commas
  // and CR LF, and what the 32-byte copies write behind them.
  size_t Room() const { return kWindow + k_ + 2 + 64; }

  TALVIX_WIDE char* Put(const char* line, const ShortCommas& at, char* o) const {
    const size_t fields = at.Fields(k_);
    const size_t last = at.End(fields - 1);
    size_t pad = k_ - fields - (column_ > fields && column_ <= k_ ? 1 : 0);
    if (column_ > fields) {
      o = CopyWide(o, line, last);
    } else if (column_ == 1) {
      if (fields >= 2) {
        o = CopyWide(o, line + at.Start(1), last - at.Start(1));
      } else if (pad > 0) {
        --pad;
      }
    } else {
      // The removed field goes with the comma before it.
      o = CopyWide(o, line, at.End(column_ - 2));
      const size_t from = at.End(column_ - 1);
      o = CopyWide(o, line + from, last - from);
    }
    return CopyWide(o, tail_ + (k_ - pad), pad + 2);
  }
  // The removed field, or the empty text on a line without it, and CR LF.
  TALVIX_WIDE char* PutClip(const char* line, const ShortCommas& at, char* c) const {
    const bool held = column_ <= at.Fields(k_);
    const size_t from = held ? at.Start(column_ - 1) : 0;
    const size_t to = held ? at.End(column_ - 1) : 0;
    c = CopyWide(c, line + from, to - from);
    c[0] = '\r';
    c[1] = '\n';
    return c + 2;
  }

 private:
  size_t k_;
  size_t column_;
  const char* tail_;
};
#endif

// The bytes up to and including the first LF, if one stands within a
// record's length of the start; else all of them.
inline std::string_view FirstLine(std::string_view bytes) {
  const size_t look = bytes.size() < kRecordMax + 1 ? bytes.size() : kRecordMax + 1;
  const void* lf = look > 0 ? std::memchr(bytes.data(), '\n', look) : nullptr;
  if (lf == nullptr) return bytes;
  return bytes.substr(0, static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1);
}

// k commas, CR LF, and the bytes the 32-byte copies may read behind them.
inline std::string PaddingTail(size_t k) {
  return std::string(k, ',') + "\r\n" + std::string(64, '\0');
}

// The quoted line of a plain comma line taken in bulk, the same bytes as
// PutPlainQuoted gives.
class BulkQuoter {
 public:
  BulkQuoter(const std::vector<char>& marked, char quote)
      : columns_(marked.size()), quote_(quote), tail_from_(marked.size() + 1) {
    // For fields n+1 onwards of a line of n fields: a comma each, and two
    // quotes for a marked one; then the line end.
    for (size_t i = 0; i < columns_; ++i) {
      if (marked[i]) marks_.push_back(i);
      tail_from_[i] = tail_.size();
      tail_ += ',';
      if (marked[i]) tail_.append(2, quote);
    }
    tail_from_[columns_] = tail_.size();
    tail_ += "\r\n";
    tail_size_ = tail_.size();
    tail_.append(RoomOut::kSpare, '\0');
  }
  // Whether the longest quoted line fits one room.
  static bool Fits(size_t columns) {
    return kRecordMax + 5 * columns + 2 + RoomOut::kSpare <= TextWriter::kRoomMax;
  }

  void Line(const BulkLine& line, RoomOut& out) const {
    out.Reserve(static_cast<size_t>(line.end - line.begin) + 2 * marks_.size() + tail_size_);
    const size_t n = line.Fields(columns_);
    const char* from = line.begin;  // bytes of the line not copied yet
    for (size_t m : marks_) {
      if (m >= n) break;
      const char* const start = line.FieldStart(m);
      const char* const stop = line.FieldEnd(m);
      out.CopyRange(from, start);
      out.Put(quote_);
      out.CopyRange(start, stop);
      out.Put(quote_);
      from = stop;
    }
    out.CopyRange(from, line.FieldEnd(n - 1));
    out.CopyPadded(tail_.data() + tail_from_[n], tail_size_ - tail_from_[n]);
  }

 private:
  size_t columns_;
  char quote_;
  std::vector<size_t> marks_;      // the marked fields, 0-origin, in order
  std::vector<size_t> tail_from_;  // where the tail of a line of n fields starts
  std::string tail_;
  size_t tail_size_ = 0;

  friend class ShortQuote;
};

#if defined(TALVIX_SHORT_LINES)
// A short line with its marked fields quoted, the bytes BulkQuoter gives.
class ShortQuote {
 public:
  explicit ShortQuote(const BulkQuoter& quoter) : q_(quoter) {}
  // The room a line may take: the line, its quotes, the tail, and what the
  // 32-byte copies write behind them.
  size_t Room() const { return kWindow + 2 * q_.marks_.size() + q_.tail_size_ + 64; }

  TALVIX_WIDE char* Put(const char* line, const ShortCommas& at, char* o) const {
    const size_t n = at.Fields(q_.columns_);
    size_t from = 0;  // bytes of the line not copied yet
    for (size_t m : q_.marks_) {
      if (m >= n) break;
      const size_t start = at.Start(m);
      const size_t stop = at.End(m);
      o = CopyWide(o, line + from, start - from);
      *o++ = q_.quote_;
      o = CopyWide(o, line + start, stop - start);
      *o++ = q_.quote_;
      from = stop;
    }
    o = CopyWide(o, line + from, at.End(n - 1) - from);
    const size_t tail_from = q_.tail_from_[n];
    return CopyWide(o, q_.tail_.data() + tail_from, q_.tail_size_ - tail_from);
  }
  // Nothing is clipped.
  char* PutClip(const char*, const ShortCommas&, char* c) const { return c; }

 private:
  const BulkQuoter& q_;
};
#endif

#if defined(TALVIX_SHORT_LINES)
// Short lines from the bytes `in` holds, written through `shape` into `out`,
// the clipped values into `clip` and the lines again into `mirror` when they
// are not null. Returns the lines taken; when it takes none, narrows `bytes`
// to the next line (or all of them near their end), for the bulk walk.
template <class Shape, class Reader>
size_t TakeShortLines(const Shape& shape, Reader& in, std::string_view& bytes, TextWriter& out,
                      TextWriter* clip, TextWriter* mirror) {
  char* const to = out.Room(TextWriter::kRoomMax);
  char* const clip_to = clip != nullptr ? clip->Room(TextWriter::kRoomMax) : nullptr;
  const ShortTaken t = WalkShortLines(shape, bytes.data(), bytes.size(), to, TextWriter::kRoomMax,
                                      clip_to, TextWriter::kRoomMax);
  out.Commit(to + t.out);
  if (clip != nullptr) clip->Commit(clip_to + t.clip);
  if (mirror != nullptr) mirror->WriteRaw(std::string_view(to, t.out));
  in.Drop(t.in);
  if (t.in == 0) bytes = FirstLine(bytes);
  return t.lines;
}
#endif

// The bulk walk over `bytes`, the bytes `in` holds, building into `rooms`:
// plain lines go to `plain`, every other line to `one_line` as the record it
// stands for, with the rooms released before it. Returns the bytes taken,
// which `in` drops.
template <class Reader, class Plain, class OneLine>
size_t WalkBulkLines(BulkWalker& walker, Reader& in, std::string_view bytes,
                     std::initializer_list<RoomOut*> rooms, Plain&& plain, OneLine&& one_line) {
  for (RoomOut* room : rooms) room->Source(bytes.data() + bytes.size());
  char record[kRecordMax + 1];
  const size_t taken = walker.Walk(bytes, plain, [&](std::string_view odd) {
    for (RoomOut* room : rooms) room->Release();
    one_line(RecordOf(odd, record));
  });
  for (RoomOut* room : rooms) room->Release();
  in.Drop(taken);
  return taken;
}

std::string_view JoinText(int16_t mode) {
  switch (mode) {
    case 1:
      return ",";
    case 2:
      return " ";
    default:
      return "    ";
  }
}

// Why a column number or a separator mode of CUTCOLFILES or DEXTRACT is
// refused; no failure for a column of 1 to 128 and a mode of 1 to 3.
Failure ColumnAndModeRefusal(int16_t column, int16_t mode) {
  if (column < 1 || column > static_cast<int16_t>(kMaxColumns))
    return Refusal("column", "not 1 to 128");
  if (mode < 1 || mode > 3) return Refusal("mode", "not 1, 2 or 3");
  return {};
}

}  // namespace

LineFields::LineFields(size_t capacity)
    : fields_(new std::string_view[capacity > 0 ? capacity : 1]), capacity_(capacity) {}

void LineFields::Split(int16_t mode, std::string_view line, size_t limit) {
  if (limit > capacity_) limit = capacity_;
  count_ = 0;
  line_ = line;
  const char* const data = line.data();
  const size_t size = line.size();
  // The line is read eight bytes at a time; the separators of each word are
  // visited in order through its mask.
  if (mode == 1) {
    // Every comma, CR or LF ends a field, and CR, LF or the end of the line
    // ends the line. A missing comma field is the empty text; an empty line
    // has no field, any other line at least one (a line that is only LF has
    // one empty field).
    missing_ = {};
    if (size == 0 || limit == 0) return;
    size_t start = 0;
    for (size_t word = 0; word < size; word += 8) {
      for (uint64_t mask = SeparatorMask(data + word, size - word, ','); mask != 0;
           mask &= mask - 1) {
        size_t at = word + static_cast<size_t>(std::countr_zero(mask)) / 8;
        fields_[count_++] = Trimmed(data + start, data + at);
        if (data[at] != ',' || count_ == limit) return;
        start = at + 1;
      }
    }
    fields_[count_++] = Trimmed(data + start, data + size);
    return;
  }
  size_t first = 0;
  while (first < size && data[first] == ' ') ++first;
  if (first == size) {
    // Empty, or blanks only: nothing to split, and no single blank either.
    missing_ = {};
    return;
  }
  missing_ = kSingleBlank;
  if (limit == 0) return;
  // Fields are the runs between blanks, CR and LF. A run ended by a blank
  // lets the walk go on; one ended by CR, LF or the end of the line is the
  // last field. CR and LF between fields are stepped over.
  size_t start = first;
  for (size_t word = first - first % 8; word < size; word += 8) {
    for (uint64_t mask = SeparatorMask(data + word, size - word, ' '); mask != 0;
         mask &= mask - 1) {
      size_t at = word + static_cast<size_t>(std::countr_zero(mask)) / 8;
      if (at < start) continue;
      if (at > start) {
        fields_[count_++] = std::string_view(data + start, at - start);
        if (data[at] != ' ' || count_ == limit) return;
      }
      start = at + 1;
    }
  }
  if (start < size) fields_[count_++] = std::string_view(data + start, size - start);
}

void LineBuilder::Start(std::string_view source, size_t bound) {
  if (buffer_.size() < bound) buffer_.resize(bound > 4096 ? bound * 2 : 4096);
  out_ = buffer_.data();
  source_begin_ = reinterpret_cast<uintptr_t>(source.data());
  source_end_ = source_begin_ + source.size();
  run_begin_ = run_end_ = nullptr;
}

void LineBuilder::AppendByte(char c) {
  Flush();
  *out_++ = c;
}

std::string_view LineBuilder::Finish(std::string_view line_end) {
  Flush();
  Put(line_end);
  return std::string_view(buffer_.data(), static_cast<size_t>(out_ - buffer_.data()));
}

void RebuildLine(const LineFields& fields, size_t k, int column, int16_t mode, LineBuilder& out) {
  const std::string_view join = JoinText(mode);
  const size_t removed = column > 0 ? static_cast<size_t>(column) : 0;
  // Every field is a piece of the line or a single blank; every join text at
  // most four bytes; two more for the line end.
  out.Start(fields.line(), fields.line().size() + k * 5 + 2);
  // With column 1 removed in mode 1 the line would start with the comma that
  // joined field 2, and that first byte is dropped: field 2 simply gets no
  // join text. Modes 2 and 3 keep the join text at the start.
  bool skip_join = removed == 1 && mode == 1;
  for (size_t i = 1; i <= k; ++i) {
    if (i == removed) continue;
    std::string_view field = fields.Get(i).text;
    if (i == 1 || skip_join) {
      skip_join = false;
      out.Append({}, field);
    } else {
      out.Append(join, field);
    }
  }
}

// A source read line by line for the column operations. The number of fields
// of its first line, up to 128, is the number of fields taken from every line.
class ColumnSource {
 public:
  explicit ColumnSource(int16_t mode) : mode_(mode), fields_(kMaxColumns) {}

  // Opens the source and splits its first line; false when it cannot be
  // opened or read.
  bool Open(const char* source, sys::ReadLock lock = sys::ReadLock::kShared) {
    if (!in_.Open(source, lock)) return false;
    std::string_view line;
    pending_ = in_.Next(line);
    if (!pending_ && in_.failed()) return false;
    if (pending_) {
      fields_.Split(mode_, line, kMaxColumns);
      k_ = fields_.count();
    }
    return true;
  }

  // Steps to the next line, the first one included, without splitting it;
  // Split then splits it into its first K fields.
  bool NextLine(std::string_view& line) {
    if (pending_) {
      pending_ = false;
      line = fields_.line();
      return true;
    }
    return in_.Next(line);
  }
  void Split(std::string_view line) { fields_.Split(mode_, line, k_); }
  // The bytes read and not delivered (TextReader::Buffered), once the first
  // line is taken.
  std::string_view Buffered() const { return pending_ ? std::string_view() : in_.Buffered(); }
  void Drop(size_t size) { in_.Drop(size); }

  size_t k() const { return k_; }
  const LineFields& fields() const { return fields_; }
  bool failed() const { return in_.failed(); }
  int error() const { return in_.error(); }

 private:
  int16_t mode_;
  TextReader in_;
  LineFields fields_;
  size_t k_ = 0;
  bool pending_ = false;
};

Outcome<int32_t> CutColFiles(const char* source, const char* result, int16_t column, int16_t mode) {
  if (Failure f = ColumnAndModeRefusal(column, mode)) return {0, f};
  ColumnSource in(mode);
  TextWriter out;
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  LineBuilder rebuilt;
  uint32_t ends[kMaxColumns];
  const size_t k = in.k();
  const size_t removed = static_cast<size_t>(column);
  const bool plain_lines = mode == 1 && k > 0;
  int64_t count = 0;
  const auto one_line = [&](std::string_view line) {
    ++count;
    if (plain_lines) {
      if (size_t n = PlainCommaFields(line, k, ends); n > 0) {
        PutPlainRebuilt(line, ends, n, k, removed, out);
        return;
      }
    }
    in.Split(line);
    RebuildLine(in.fields(), k, column, mode, rebuilt);
    out.WriteRaw(rebuilt.Finish(kLineEnd));
  };
  RoomOut room(out, nullptr);
  BulkWalker walker;
  const BulkRebuilder bulk(k, removed);
#if defined(TALVIX_SHORT_LINES)
  const std::string tail = PaddingTail(k);
  const ShortCut cutter(k, removed, tail.data());
  const bool short_lines = plain_lines && ShortLinesUsable();
#endif
  std::string_view line;
  while (!out.failed()) {
    if (plain_lines) {
      std::string_view bytes = in.Buffered();
#if defined(TALVIX_SHORT_LINES)
      if (short_lines) {
        const size_t taken = TakeShortLines(cutter, in, bytes, out, nullptr, nullptr);
        count += static_cast<int64_t>(taken);
        if (taken > 0) continue;
      }
#endif
      const size_t taken = WalkBulkLines(
          walker, in, bytes, {&room},
          [&](const BulkLine& plain) {
            ++count;
            bulk.Line(plain, room);
          },
          one_line);
      if (taken > 0) continue;
    }
    if (!in.NextLine(line)) break;
    one_line(line);
  }
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate32(count);
}

Outcome<int32_t> QuoteFiles(const char* source, const char* result, std::string_view selection,
                            int16_t mode, int16_t quote_kind, int16_t overwrite) {
  if (quote_kind != 1 && quote_kind != 2) return {0, Refusal("quote_kind", "neither 1 nor 2")};
  const char quote = quote_kind == 1 ? '\'' : '"';
  // The source's new lines are written while the result is, and replace its
  // old ones only when both are complete.
  const bool replace = overwrite == 1;
  TextReader in;
  TextWriter out;
  TextWriter new_source;
  if (Failure f = OpenSourceAndResult(source, in, result, out, replace ? &new_source : nullptr))
    return {0, f};

  const size_t columns = selection.size();
  LineFields fields(columns);
  LineBuilder rebuilt;
  std::vector<char> marked(columns);
  for (size_t i = 0; i < columns; ++i) marked[i] = selection[i] == 'C' || selection[i] == 'c';
  // Plain comma lines are written straight into the result's buffer while
  // the quoted line fits its room; whole lines go in bulk while two of them
  // do.
  const bool plain_lines =
      mode == 1 && columns > 0 && kRecordMax + 3 * columns + 2 <= TextWriter::kRoomMax;
  const bool bulk_lines = plain_lines && BulkQuoter::Fits(columns);
  std::vector<uint32_t> ends(plain_lines ? columns : 0);
  int64_t count = 0;
  const auto one_line = [&](std::string_view line) {
    ++count;
    if (plain_lines) {
      if (size_t n = PlainCommaFields(line, columns, ends.data()); n > 0) {
        std::string_view built = PutPlainQuoted(line, ends.data(), n, marked, quote, out);
        if (replace) new_source.WriteRaw(built);
        return;
      }
    }
    fields.Split(mode, line, columns);
    // Each column adds at most a comma, two quotation marks and a single
    // blank to the pieces of the line.
    rebuilt.Start(line, line.size() + columns * 4 + 2);
    for (size_t i = 1; i <= columns; ++i) {
      std::string_view join = i > 1 ? std::string_view(",") : std::string_view();
      std::string_view field = fields.Get(i).text;
      char mark = selection[i - 1];
      if (mark == 'C' || mark == 'c') {
        rebuilt.Append(join, {});
        rebuilt.AppendByte(quote);
        rebuilt.Append({}, field);
        rebuilt.AppendByte(quote);
      } else {
        rebuilt.Append(join, field);
      }
    }
    std::string_view built = rebuilt.Finish(kLineEnd);
    out.WriteRaw(built);
    if (replace) new_source.WriteRaw(built);
  };
  RoomOut room(out, replace ? &new_source : nullptr);
  std::optional<BulkWalker> walker;
  std::optional<BulkQuoter> bulk;
  if (bulk_lines) {
    walker.emplace();
    bulk.emplace(marked, quote);
  }
#if defined(TALVIX_SHORT_LINES)
  std::optional<ShortQuote> short_quote;
  if (bulk_lines && ShortLinesUsable()) short_quote.emplace(*bulk);
#endif
  std::string_view line;
  while (!out.failed()) {
    if (bulk_lines) {
      std::string_view bytes = in.Buffered();
#if defined(TALVIX_SHORT_LINES)
      if (short_quote) {
        const size_t taken =
            TakeShortLines(*short_quote, in, bytes, out, nullptr, replace ? &new_source : nullptr);
        count += static_cast<int64_t>(taken);
        if (taken > 0) continue;
      }
#endif
      const size_t taken = WalkBulkLines(
          *walker, in, bytes, {&room},
          [&](const BulkLine& plain) {
            ++count;
            bulk->Line(plain, room);
          },
          one_line);
      if (taken > 0) continue;
    }
    if (!in.Next(line)) break;
    one_line(line);
  }
  if (new_source.failed()) return {0, SystemFailure(source, new_source.error())};
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  if (replace && !new_source.Close()) return {0, SystemFailure(source, new_source.error())};
  return Saturate32(count);
}

Outcome<int32_t> Dextract(const char* source, const char* clip, int16_t column, int16_t mode) {
  if (Failure f = ColumnAndModeRefusal(column, mode)) return {0, f};
  // The shortened lines replace the source's, and the clipped values the
  // clip file's, each whole; the source keeps its lines until the clip file
  // is complete.
  ColumnSource in(mode);
  TextWriter clip_out;
  TextWriter lines_out;
  if (Failure f = OpenSourceAndResult(source, in, clip, clip_out, &lines_out, "clip"))
    return {0, f};
  const bool clipping = static_cast<size_t>(column) <= in.k();
  LineBuilder rebuilt;
  uint32_t ends[kMaxColumns];
  const size_t k = in.k();
  const size_t removed = static_cast<size_t>(column);
  const bool plain_lines = mode == 1 && k > 0;
  int64_t count = 0;
  const auto one_line = [&](std::string_view line) {
    size_t n = plain_lines ? PlainCommaFields(line, k, ends) : 0;
    std::string_view value;
    if (n > 0) {
      if (removed <= n) {
        const size_t from = PlainStart(ends, removed - 1);
        value = line.substr(from, ends[removed - 1] - from);
      }
    } else {
      in.Split(line);
      if (clipping) value = in.fields().Get(removed).text;
    }
    if (clipping) {
      // A field is at most a record long, so it always fits the room.
      char* p = PutBytes(clip_out.Room(value.size() + 2), value.data(), value.size());
      *p++ = '\r';
      *p++ = '\n';
      clip_out.Commit(p);
      ++count;
    }
    if (n > 0) {
      PutPlainRebuilt(line, ends, n, k, removed, lines_out);
    } else {
      RebuildLine(in.fields(), k, column, mode, rebuilt);
      lines_out.WriteRaw(rebuilt.Finish(kLineEnd));
    }
    ++count;
  };
  RoomOut lines_room(lines_out, nullptr);
  RoomOut clip_room(clip_out, nullptr);
  BulkWalker walker;
  const BulkRebuilder bulk(k, removed);
#if defined(TALVIX_SHORT_LINES)
  const std::string tail = PaddingTail(k);
  const ShortCut cutter(k, removed, tail.data());
  const bool short_lines = plain_lines && clipping && ShortLinesUsable();
#endif
  std::string_view line;
  while (!lines_out.failed() && !clip_out.failed()) {
    if (plain_lines) {
      std::string_view bytes = in.Buffered();
#if defined(TALVIX_SHORT_LINES)
      if (short_lines) {
        const size_t taken = TakeShortLines(cutter, in, bytes, lines_out, &clip_out, nullptr);
        count += 2 * static_cast<int64_t>(taken);
        if (taken > 0) continue;
      }
#endif
      const size_t taken = WalkBulkLines(
          walker, in, bytes, {&lines_room, &clip_room},
          [&](const BulkLine& plain) {
            if (clipping) {
              // The removed field, or the empty text on a line without it.
              const bool held = removed <= plain.Fields(k);
              const char* const from = held ? plain.FieldStart(removed - 1) : plain.begin;
              const char* const to = held ? plain.FieldEnd(removed - 1) : plain.begin;
              clip_room.Reserve(static_cast<size_t>(to - from) + 2);
              clip_room.CopyRange(from, to);
              clip_room.Put('\r');
              clip_room.Put('\n');
              ++count;
            }
            bulk.Line(plain, lines_room);
            ++count;
          },
          one_line);
      if (taken > 0) continue;
    }
    if (!in.NextLine(line)) break;
    one_line(line);
  }
  // The clipped values take their name first: should the source's
  // replacement fail, it still holds all its lines.
  if (in.failed()) return {0, SystemFailure(source, in.error())};
  if (lines_out.failed()) return {0, SystemFailure(source, lines_out.error())};
  if (!clip_out.Close()) return {0, SystemFailure(clip, clip_out.error())};
  if (!lines_out.Close()) return {0, SystemFailure(source, lines_out.error())};
  return Saturate32(count);
}

}  // namespace talvix
