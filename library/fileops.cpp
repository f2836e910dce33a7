// SPDX-License-Identifier: MIT
#include "fileops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "batches.h"
#include "lines.h"
#include "records.h"
#include "saturate.h"
#include "searching.h"
#include "shiftjis.h"
#include "sysfiles.h"

namespace talvix {
namespace {

// The buffer of a reader that counts records on its way through a file.
constexpr size_t kCountingBuffer = 64 * 1024;
// The buffer of the reader of a copy.
constexpr size_t kPurgeBuffer = 256 * 1024;

}  // namespace

Outcome<int16_t> SelectFiles(const char* file, int32_t number, char* area) {
  if (number <= 0) return {-1, Refusal("number", "below 1")};
  // The records before the one asked for are only counted, which costs less
  // than the copy out of the system's cache: a thread reading ahead would
  // add its hand-overs and save nothing. A buffer that stays in the
  // processor's cache keeps that copy cheap.
  TextReader in(kCountingBuffer, Reading::kPlain);
  if (!in.Open(file)) return {-1, SystemFailure(file, in.error())};
  // Every record read on the way passes through the caller's area, which
  // therefore holds the last record read when the file ends too early. A
  // record is copied only when the reader may refill its buffer before the
  // next one: only then can its bytes go before they are overwritten anyway.
  // Records skipped in bulk are always followed by bytes already read, so the
  // file cannot end right behind them.
  std::string_view record;
  bool have = false;
  auto keep = [&] {
    std::memcpy(area, record.data(), record.size());
    area[record.size()] = '\0';
  };
  for (int64_t left = number; left > 0;) {
    if (left > 1) {
      if (size_t skipped = in.Skip(static_cast<size_t>(left - 1)); skipped > 0) {
        left -= static_cast<int64_t>(skipped);
        have = false;
        continue;
      }
    }
    if (have && !in.Ahead()) keep();
    if (!in.Next(record)) {
      if (in.failed()) return {-1, SystemFailure(file, in.error())};
      return {-1, Refusal("number", "past the last record")};
    }
    have = true;
    --left;
  }
  keep();
  size_t end = record.find_first_of("\r\n");
  if (end == std::string_view::npos) return static_cast<int16_t>(record.size());
  area[end] = '\0';
  return static_cast<int16_t>(end);
}

Outcome<int16_t> Purge(const char* source, const char* result, int16_t number) {
  if (number < 0 || number > 32766) return {0, Refusal("number", "not 0 to 32766")};
  // The source is read by the call itself, into a buffer that stays in the
  // processor's cache: the bytes of a thread reading ahead would come from
  // another processor's cache, and cost more to pass on to the writer than
  // they save.
  TextReader in(kPurgeBuffer, Reading::kPlain);
  TextWriter out;
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  int64_t index = 0;
  int64_t written = 0;
  std::string_view record;
  for (;;) {
    // Once the deleted record is behind and the count can grow no further
    // (the result saturates), the lines need no counting.
    if (index > number && written >= INT16_MAX) {
      if (std::string_view stored = in.TakeStored(); !stored.empty()) {
        out.WriteRaw(stored);
        continue;
      }
    }
    // Whole lines go through in bulk: all of them before the deleted one,
    // then all the rest.
    size_t most = index < number ? static_cast<size_t>(number - index) : SIZE_MAX;
    if (index != number) {
      size_t taken = 0;
      bool as_stored = false;
      std::string_view bytes = in.TakeLines(most, taken, as_stored);
      if (taken > 0) {
        as_stored ? out.WriteRaw(bytes) : out.WriteLines(bytes);
        index += static_cast<int64_t>(taken);
        written += static_cast<int64_t>(taken);
        continue;
      }
    }
    if (!in.Next(record)) break;
    if (index++ == number) continue;
    out.WriteRecord(record);
    ++written;
  }
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate16(written);
}

Outcome<int16_t> RenameFiles(const char* old_name, const char* new_name) {
  // Two names for one file: there is nothing to do, and nothing may be lost.
  if (sys::SameFile(old_name, new_name)) return 0;
  if (!sys::Rename(old_name, new_name)) return {-1, SystemFailure(old_name, sys::LastError())};
  return 0;
}

Outcome<int16_t> Exists(const char* name, int16_t kind) {
  bool there = false;
  if (kind == 1) {
    there = sys::OpenRead(name, sys::ReadLock::kNone).IsOpen();
  } else if (kind == 4) {
    there = sys::IsEnterableDirectory(name);
  } else {
    return {-1, Refusal("kind", "neither 1 nor 4")};
  }
  if (!there) return {-1, SystemFailure(name, sys::LastError())};
  return 0;
}

namespace {

// A lead byte of a double-byte character for the box cut: 0x81-0x9F and
// 0xE0-0xFC, the user-defined and IBM extension leads 0xF0-0xFC among them.
bool IsBoxLead(unsigned char c) { return IsLeadByte(c); }

// Calls `found(at)` for every place of `search` (not empty) in `text`, from
// the start, where `accept(at)` holds, matches never overlapping; places are
// offered to `accept` in increasing order. Sixty-four places are tried at
// once by comparing their first and last bytes with those of the search text;
// only places where both agree are compared in full.
template <typename Accept, typename Found>
void ForEachMatch(std::string_view text, std::string_view search, Accept accept, Found found) {
  const size_t s = search.size();
  size_t i = 0;  // no match starts before i
  const SearchCandidates candidates = SearchCandidatesFor(cpu::ActiveTier());
  if (s >= 2 && candidates != nullptr) {
    const size_t n = text.size();
    const char* t = text.data();
    size_t block = 0;
    while (block + s - 1 + kSearchPlaces <= n) {
      uint64_t mask = candidates(t + block, search.front(), search.back(), s - 1);
      if (i > block) mask &= ~uint64_t{0} << (i - block);
      size_t next = block + kSearchPlaces;
      for (; mask != 0; mask &= mask - 1) {
        size_t at = block + static_cast<size_t>(std::countr_zero(mask));
        if (at < i) continue;
        if ((s == 2 || std::memcmp(t + at + 1, search.data() + 1, s - 2) == 0) && accept(at)) {
          found(at);
          i = at + s;
          if (i >= next) break;
        }
      }
      block = i > next ? i : next;
    }
    if (i < block) i = block;
  }
  for (size_t at; (at = text.find(search, i)) != std::string_view::npos;) {
    if (accept(at)) {
      found(at);
      i = at + s;
    } else {
      i = at + 1;
    }
  }
}

}  // namespace

// The edges are settled by walking the characters from position 0; a
// double-byte character is visited once, at its second byte, whose position
// is t. The start edge settles at the first character with t >= start, the
// end edge from there on at the first one with t >= end. A double-byte
// character cut by the start edge is left out under WITHIN (start becomes
// t + 1) and taken in under PASSTHRU (t - 1, its first byte); at the end edge
// WITHIN gives t - 1 and PASSTHRU t + 1. A one-byte character gives t.
namespace {

std::string_view BoxPieceByWalk(std::string_view content, int start, int end, bool within) {
  const int length = static_cast<int>(content.size());
  const auto* c = reinterpret_cast<const unsigned char*>(content.data());
  int s = start;
  int e = std::min(end, length);
  // The walk need not begin at 0: the byte behind one that is no lead byte
  // always begins a character (that byte was a character of its own or the
  // second byte of one), so the walk begins at the last such place before
  // the edge it looks for, and finds the characters a walk from 0 finds.
  auto resume = [&](int from, int limit) {
    for (int p = std::min(limit, length) - 1; p >= from; --p)
      if (!IsBoxLead(c[p])) return p + 1;
    return from;
  };
  int i = resume(0, s);  // the character under examination begins at i
  int t = 0;             // and ends at t
  bool s_set = false;
  for (; i < length; i = t + 1) {
    t = i + static_cast<int>(IsBoxLead(c[i]));
    if (t >= s) {
      s_set = true;
      break;
    }
  }
  if (s_set) {
    s = t != i ? (within ? t + 1 : t - 1) : t;
    if (t < e) {
      for (i = resume(t + 1, e); i < length; i = t + 1) {
        t = i + static_cast<int>(IsBoxLead(c[i]));
        if (t >= e) break;
      }
    }
    if (i < length && t >= e) e = t != i ? (within ? t - 1 : t + 1) : t;
  }
  // A lead byte as the last byte may push an edge past the content; the piece
  // never reaches beyond it.
  s = std::clamp(s, 0, length);
  e = std::clamp(e, 0, length);
  if (s >= e) return {};
  return content.substr(s, e - s);
}

}  // namespace

namespace {

// Most edges fall behind a byte that is no lead byte, so a character begins
// right at each of them, and the walk settles on the characters at `start`
// and at e (the end, or the length when that is less) themselves: this gives
// the piece as [s, past) without the walk when both edges are so placed and
// lie apart by two bytes at least (the character at the start then ends
// before e). False when the walk must settle them.
inline bool DirectEdges(const unsigned char* c, int length, int start, int end, bool within, int& s,
                        int& past) {
  const int e = std::min(end, length);
  if (start < 0 || start + 2 > e) return false;
  if ((start > 0 && IsBoxLead(c[start - 1])) || IsBoxLead(c[e - 1])) return false;
  s = start + (within && IsBoxLead(c[start]) ? 2 : 0);
  past = e < length && !within && IsBoxLead(c[e]) ? std::min(e + 2, length) : e;
  return true;
}

}  // namespace

std::string_view BoxPiece(std::string_view content, int start, int end, bool within) {
  int s = 0;
  int past = 0;
  if (DirectEdges(reinterpret_cast<const unsigned char*>(content.data()),
                  static_cast<int>(content.size()), start, end, within, s, past))
    return content.substr(static_cast<size_t>(s), static_cast<size_t>(past - s));
  return BoxPieceByWalk(content, start, end, within);
}

namespace {

// Copies the `n` bytes at `from` to `to`; a piece of a box is mostly short,
// and two copies of fixed size that may overlap take it in one step. An
// empty piece may have no bytes at all behind it.
inline void CopyPiece(char* to, const char* from, size_t n) {
  if (n == 0) return;
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n > 16 && n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else {
    std::memcpy(to, from, n);
  }
}

// The most bytes a line of the box takes in the result: its piece reaches at
// most one byte before the start (a character taken in at the start edge)
// and two past the end (one taken in at the end edge), and never beyond its
// record; then CR LF.
size_t BoxLineMost(int start, int end) {
  return static_cast<size_t>(std::min<int>(end - start + 3, static_cast<int>(kRecordMax))) + 2;
}

// Cuts the piece of the box out of whole lines at the front of `bytes` (as
// TextReader::Buffered gives them), at most `most` of them, and writes each
// piece followed by CR LF at `to`, which has room for BoxLineMost bytes for
// each line; returns the end of what it wrote. Stops before a line longer
// than a record, LF included, and before the last bytes, which end in no LF.
// `used` gets the bytes of the lines cut (for TextReader::Drop), `count`
// their number. A line's content is what stands before its LF, without the
// CR of a CR LF pair, so it is the record's content. The line ends are found
// once, here.
char* CutLines(std::string_view bytes, size_t most, int start, int end, bool within, char* to,
               size_t& used, size_t& count) {
  const char* const base = bytes.data();
  const size_t n = bytes.size();
  size_t line = 0;  // the start of the line under way
  count = 0;
  // Cuts the line that ends with the LF at `lf`; false when no more lines
  // are wanted.
  auto cut = [&](size_t lf) {
    const char* const stop = base + lf;
    const char* const from = base + line;
    const size_t length = lf - line;
    const int content =
        static_cast<int>(length - static_cast<size_t>(length > 0 && stop[-1] == '\r'));
    int s = 0;
    int past = 0;
    if (DirectEdges(reinterpret_cast<const unsigned char*>(from), content, start, end, within, s,
                    past)) {
      CopyPiece(to, from + s, static_cast<size_t>(past - s));
      to += past - s;
    } else {
      const std::string_view piece =
          BoxPieceByWalk({from, static_cast<size_t>(content)}, start, end, within);
      CopyPiece(to, piece.data(), piece.size());
      to += piece.size();
    }
    to[0] = '\r';
    to[1] = '\n';
    to += 2;
    line = lf + 1;
    return ++count < most;
  };
  // Looks for each line's LF within a record's reach of its start: a line
  // without one there is too long to be taken, or is the unended last.
  auto lines = [&] {
    const LineFinder& finder = Lines();
    while (line < n) {
      const size_t look = std::min(n - line, kRecordMax);
      const char* const lf = finder.find_linefeed(base + line, look);
      if (lf == base + line + look || !cut(static_cast<size_t>(lf - base))) return;
    }
  };
  if (most > 0) lines();
  used = line;
  return to;
}

}  // namespace

Outcome<int16_t> ScopeFiles(const char* source, const char* result, int16_t start_record,
                            int16_t start_byte, int16_t end_record, int16_t end_byte,
                            int16_t option) {
  int first_byte = std::max<int>(start_byte, 0);
  int first_record = std::max<int>(start_record, 0);
  if (end_byte <= first_byte) return {0, Refusal("end_byte", "not above start_byte")};
  if (end_record < first_record) return {0, Refusal("end_record", "below start_record")};
  // A box is at most 32768 records, mostly from the head of a file: small
  // buffers, so that little is read past the box and few pages are set up
  // for a short call.
  // The box is read by the call itself: its records are cut faster than
  // they are read, so a thread reading ahead would save nothing.
  // The writer's buffer holds two rooms, so that it can write whole
  // stretches of the result and keep the rest.
  constexpr size_t kBoxBuffer = 64 * 1024;
  TextReader in(kBoxBuffer, Reading::kPlain);
  TextWriter out(2 * kBoxBuffer);
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  const bool within = option == 1;
  int64_t index = 0;
  int64_t written = 0;
  std::string_view record;
  while (index < first_record) {
    size_t skipped = in.Skip(static_cast<size_t>(first_record - index));
    if (skipped == 0 && !in.Next(record)) break;
    index += skipped > 0 ? static_cast<int64_t>(skipped) : 1;
  }
  // Whole lines are cut in bulk, in groups whose result fits in one room of
  // the writer, and few enough that their bytes are still at hand when they
  // are cut; a piece of a longer line, a record with a NUL and a line that
  // the bytes read end within come one by one.
  const size_t line_most = BoxLineMost(first_byte, end_byte);
  const size_t group = std::min<size_t>(TextWriter::kRoomMax / line_most, 256);
  while (index <= end_record) {
    const size_t most = std::min<size_t>(static_cast<size_t>(end_record - index + 1), group);
    size_t used = 0;
    size_t taken = 0;
    out.Commit(CutLines(in.Buffered(), most, first_byte, end_byte, within,
                        out.Room(most * line_most), used, taken));
    if (taken > 0) {
      in.Drop(used);
      index += static_cast<int64_t>(taken);
      written += static_cast<int64_t>(taken);
      continue;
    }
    if (!in.Next(record)) break;
    ++index;
    std::string_view content = record;
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    out.WriteRaw(BoxPiece(content, first_byte, end_byte, within));
    out.WriteRaw("\r\n");
    ++written;
  }
  // The records after the box are not read; the source is closed here.
  in.Close();
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate16(written);
}

namespace {

// The translate pass of a one-byte search with a one-byte replacement: every
// byte `from` of the `n` bytes at `text` becomes `to` on its way to `out`;
// returns how many did. One plain loop without a branch, which the compiler
// turns into vector steps; the bytes changed are counted in a byte for each
// block of 240, so that the count adds up in lanes as narrow as the bytes.
size_t TranslateByte(const char* text, size_t n, char* out, char from, char to) {
  constexpr size_t kBlock = 240;
  size_t count = 0;
  for (size_t at = 0; at < n; at += kBlock) {
    const size_t stop = std::min(n, at + kBlock);
    unsigned char hits = 0;
    for (size_t i = at; i < stop; ++i) {
      const bool hit = text[i] == from;
      out[i] = hit ? to : text[i];
      hits = static_cast<unsigned char>(hits + hit);
    }
    count += hits;
  }
  return count;
}

// Puts back the bytes `from` of `text` that TranslateByte changed in `out`
// although no character begins there (the second byte of a double-byte
// character); `starts` walks the whole text of which `text` is the part at
// `offset`. Only a byte behind a lead byte can be such a second byte. Returns
// how many were put back.
size_t KeepSecondBytes(std::string_view text, size_t offset, char* out, char from,
                       CharacterStarts& starts) {
  size_t kept = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while ((p = static_cast<const char*>(std::memchr(p, from, static_cast<size_t>(end - p)))) !=
         nullptr) {
    const size_t at = static_cast<size_t>(p - text.data());
    const size_t whole = offset + at;
    if (whole > 0 && IsLeadByte(static_cast<unsigned char>(p[-1])) && !starts.At(whole)) {
      out[at] = from;
      ++kept;
    }
    ++p;
  }
  return kept;
}

// The whole lines at the start of `lines` (whole lines, the last ending in
// LF) that end within their first `most` bytes and are each one record: at
// most a record long, LF included. `stored` tells whether every one of them
// ends in CR LF, so that the writer stores them as they stand.
size_t RecordLines(std::string_view lines, size_t most, bool& stored) {
  const LineFinder& finder = Lines();
  const char* const p = lines.data();
  const size_t n = std::min(lines.size(), most);
  stored = true;
  size_t end = 0;
  while (end < n) {
    const size_t look = std::min(n - end, kRecordMax);
    const char* const lf = finder.find_linefeed(p + end, look);
    if (lf == p + end + look) break;
    const size_t next = static_cast<size_t>(lf - p) + 1;
    if (next - end < 2 || lf[-1] != '\r') stored = false;
    end = next;
  }
  return end;
}

// Copies the bytes `from` to `to` of `text` to `out` as the writer stores
// lines: every LF that has no CR before it in `text` goes in as CR LF. The
// byte before `text` is an LF. Gives the end of what it wrote.
char* PutStoredLines(std::string_view text, size_t from, size_t to, char* out) {
  const char* const t = text.data();
  while (from < to) {
    const void* found = std::memchr(t + from, '\n', to - from);
    const size_t lf =
        found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - t) : to;
    std::memcpy(out, t + from, lf - from);
    out += lf - from;
    if (lf == to) break;
    if (lf == 0 || t[lf - 1] != '\r') *out++ = '\r';
    *out++ = '\n';
    from = lf + 1;
  }
  return out;
}

// What EDITFILES does to the lines of a batch on a worker: the same as the
// call does to the records they are, into the batch's area, with the number
// of matches as the batch's count of lines. A worker takes the lines whose
// result is sure to fit, each a record; the rest of the batch is left to the
// call.
// Room in a batch's area besides twice its bytes: a batch may run on to the
// end of a line that is longer than the batch.
constexpr size_t kEditAreaSlack = 2048;

class EditWork final : public BatchWork {
 public:
  EditWork(std::string_view search, std::string_view stored, bool check)
      : search_(search),
        stored_(stored),
        check_(check),
        growth_(std::max<size_t>(2, (stored.size() + search.size() - 1) / search.size())) {}

  size_t Take(std::string_view lines, BatchOut& out) override {
    bool as_stored = false;
    const std::string_view text =
        lines.substr(0, RecordLines(lines, out.room / growth_, as_stored));
    char* to = out.area[0];
    size_t from = 0;
    const auto put = [&](size_t end) {
      if (as_stored) {
        std::memcpy(to, text.data() + from, end - from);
        to += end - from;
      } else {
        to = PutStoredLines(text, from, end, to);
      }
    };
    int64_t found = 0;
    CharacterStarts starts(text);
    ForEachMatch(
        text, search_, [&](size_t at) { return !check_ || starts.At(at); },
        [&](size_t at) {
          put(at);
          std::memcpy(to, stored_.data(), stored_.size());
          to += stored_.size();
          from = at + search_.size();
          ++found;
        });
    put(text.size());
    out.used[0] = static_cast<size_t>(to - out.area[0]);
    out.lines = found;
    return text.size();
  }

 private:
  std::string_view search_;
  std::string_view stored_;
  bool check_;
  // What a byte of the lines may become at most: a lone LF becomes CR LF,
  // and a match its replacement.
  size_t growth_;
};

}  // namespace

Outcome<int16_t> EditFiles(const char* source, const char* result, std::string_view search,
                           std::string_view replacement) {
  // A search text without CR, LF or NUL cannot reach across a line end, nor
  // part a CR from its LF, so whole lines are searched in bulk as they stand
  // in the file.
  const bool bulk = search.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
  // One byte for one byte, neither of them a line end or CR: the lines keep
  // their length and their line ends, so whole blocks of lines are
  // translated as they stand, straight into the writer's buffer.
  const bool translate = bulk && search.size() == 1 && replacement.size() == 1 &&
                         replacement[0] != '\n' && replacement[0] != '\r';
  // Any other search of whole lines is spread over a few workers on a large
  // file, read ahead in large blocks for them. Otherwise the file is read by
  // the call's own reads into a buffer that stays in this processor's cache:
  // a reader thread would hand every block over from another processor's
  // cache, and the search or the translation keeps up with the reads.
  const bool spread = bulk && !translate && !search.empty();
  const BatchPlan plan = spread ? ChosenBatchPlan() : BatchPlan{};
  TextReader in = plan.buffer > 0    ? TextReader(plan.buffer)
                  : plan.workers > 0 ? TextReader()
                                     : TextReader(Reading::kPlain);
  if (plan.workers > 0 && plan.buffer == 0) in.ReadAheadInBlocksOf(kSpreadBlock);
  TextWriter out;
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  // Matches never overlap and never span two records, and count only where
  // they begin a character (the 0x40 of the full-width blank 0x81 0x40 is no
  // '@'); an empty search text matches nothing, so the file is copied
  // unchanged. A line end begins a character, so whole lines are searched
  // as one text, each line from its start.
  const bool check = !search.empty() && KeyNeedsCharacterStart(search);
  int64_t count = 0;
  std::string stored;  // the replacement as the file stores it
  for (char c : replacement) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  auto edit = [&](std::string_view text, auto write) {
    size_t from = 0;
    if (!search.empty()) {
      CharacterStarts starts(text);
      auto accept = [&](size_t at) { return !check || starts.At(at); };
      ForEachMatch(text, search, accept, [&](size_t at) {
        write(text.substr(from, at - from));
        out.WriteRaw(stored);
        from = at + search.size();
        ++count;
      });
    }
    write(text.substr(from));
  };
  // Lines as stored: the pieces between the matches and the replacements go
  // into the writer's room in runs, one room for many matches.
  auto edit_in_runs = [&](std::string_view text) {
    constexpr size_t kRoom = TextWriter::kRoomMax;
    char* room = out.Room(kRoom);
    char* room_end = room + kRoom;
    auto put = [&](const char* p, size_t n) {
      if (n > static_cast<size_t>(room_end - room)) {
        out.Commit(room);
        if (n > kRoom) out.WriteRaw(std::string_view(p, n));
        room = out.Room(kRoom);
        room_end = room + kRoom;
        if (n > kRoom) return;
      }
      std::memcpy(room, p, n);
      room += n;
    };
    size_t from = 0;
    if (!search.empty()) {
      CharacterStarts starts(text);
      auto accept = [&](size_t at) { return !check || starts.At(at); };
      ForEachMatch(text, search, accept, [&](size_t at) {
        put(text.data() + from, at - from);
        put(stored.data(), stored.size());
        from = at + search.size();
        ++count;
      });
    }
    put(text.data() + from, text.size() - from);
    out.Commit(room);
  };
  // A replacement as long as the search text, as stored: the lines keep
  // their bytes but those of the matches, so they go into the writer's room
  // in whole pieces and each match is written over its own bytes there. A
  // match never reaches across the end of a piece: the piece ends before it.
  const bool overwrite = stored.size() == search.size() && search.size() <= TextWriter::kRoomMax;
  auto edit_in_place = [&](std::string_view text) {
    constexpr size_t kRoom = TextWriter::kRoomMax;
    const char* t = text.data();
    size_t start = 0;  // of the piece in the room
    size_t end = 0;
    char* room = nullptr;
    auto fill = [&](size_t from) {
      start = from;
      end = from + std::min(kRoom, text.size() - from);
      room = out.Room(end - start);
      std::memcpy(room, t + start, end - start);
    };
    fill(0);
    CharacterStarts starts(text);
    auto accept = [&](size_t at) { return !check || starts.At(at); };
    ForEachMatch(text, search, accept, [&](size_t at) {
      while (at + search.size() > end) {
        const size_t cut = std::min(at, end);
        out.Commit(room + (cut - start));
        fill(cut);
      }
      char* place = room + (at - start);
      for (size_t k = 0; k < stored.size(); ++k) place[k] = stored[k];
      ++count;
    });
    out.Commit(room + (end - start));
  };
  auto lines = [&](std::string_view bytes) { out.WriteLines(bytes); };
  auto piece = [&](std::string_view part) { out.WriteRecord(part); };
  std::string translated;  // lines that the writer still stores with CR LF
  auto translate_lines = [&](std::string_view bytes, bool as_stored) {
    const char from = search[0];
    const char to = replacement[0];
    CharacterStarts starts(bytes);
    if (as_stored) {
      for (size_t at = 0; at < bytes.size(); at += TextWriter::kRoomMax) {
        const std::string_view part = bytes.substr(at, TextWriter::kRoomMax);
        char* room = out.Room(part.size());
        count += static_cast<int64_t>(TranslateByte(part.data(), part.size(), room, from, to));
        if (check) count -= static_cast<int64_t>(KeepSecondBytes(part, at, room, from, starts));
        out.Commit(room + part.size());
      }
      return;
    }
    translated.resize(bytes.size());
    count += static_cast<int64_t>(
        TranslateByte(bytes.data(), bytes.size(), translated.data(), from, to));
    if (check)
      count -= static_cast<int64_t>(KeepSecondBytes(bytes, 0, translated.data(), from, starts));
    out.WriteLines(translated);
  };
  // Whole lines, each a record, as stored or not.
  auto edit_lines = [&](std::string_view bytes, bool as_stored) {
    if (!as_stored) {
      edit(bytes, lines);
    } else if (overwrite && !search.empty()) {
      edit_in_place(bytes);
    } else {
      edit_in_runs(bytes);
    }
  };
  std::string_view record;
  // The batches of the workers, each written as it stands, and after it the
  // lines the worker left, done here.
  const auto batch = [&](std::string_view bytes, const BatchOut& done) {
    out.WriteRaw(done.Written(0));
    count += done.lines;
    DoLeftLines(
        in, bytes, done,
        [&](std::string_view left, size_t& taken) {
          bool as_stored = false;
          taken = RecordLines(left, SIZE_MAX, as_stored);
          if (taken > 0) edit_lines(left.substr(0, taken), as_stored);
          return true;
        },
        [&] {
          if (!in.Next(record)) return false;
          edit(record, piece);
          return true;
        });
    return true;
  };
  std::unique_ptr<Batches> workers;
  bool started = !spread;  // or found not worth starting
  size_t seen = 0;         // bytes of whole lines done here
  for (;;) {
    if (bulk) {
      if (!started && TimeToSpread(seen)) {
        started = true;
        workers = Batches::Start(plan, 1, 2 * plan.batch + kEditAreaSlack,
                                 [&] { return std::make_unique<EditWork>(search, stored, check); });
      }
      if (workers) {
        if (workers->Spread(in.Buffered(), batch) > 0) continue;
      } else {
        size_t taken = 0;
        bool as_stored = false;
        std::string_view bytes = in.TakeLines(SIZE_MAX, taken, as_stored);
        if (taken > 0) {
          translate ? translate_lines(bytes, as_stored) : edit_lines(bytes, as_stored);
          seen += bytes.size();
          continue;
        }
      }
    }
    if (!in.Next(record)) break;
    edit(record, piece);
  }
  workers.reset();
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate16(count);
}

}  // namespace talvix
