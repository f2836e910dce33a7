// SPDX-License-Identifier: MIT
#include "merge.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bits.h"
#include "lines.h"
#include "saturate.h"

namespace talvix {
namespace {

constexpr size_t kReadBufferSize = 256 * 1024;

// The separator byte set by the last ADDFILES or INSCOLFILES call in mode 1,
// 2 or 3; zero until one has. The only value of the library that lives from
// one call to the next.
std::atomic<unsigned char> SeparatorByte{0};

}  // namespace

// The buffer has 64 bytes behind it for the record marks of its last block.
RawReader::RawReader(Reading reading)
    : reading_(reading), buffer_(new char[kReadBufferSize + 64]()) {}

bool RawReader::Open(const char* path) {
  ahead_.reset();  // its thread ends before the file it reads is closed
  file_ = sys::OpenRead(path, sys::ReadLock::kSharedDenyWrite);
  base_ = buffer_.get();
  lines_ = &Lines();
  begin_ = end_ = 0;
  block_ = SIZE_MAX;
  ended_ = failed_ = false;
  error_ = file_.IsOpen() ? 0 : sys::LastError();
  // A file chosen to be read ahead is read ahead from its second buffer on:
  // a join that stops at an empty record in the first buffer pays for no
  // thread.
  later_ = file_.IsOpen() && reading_ == Reading::kChosen &&
           sys::ReadAhead::Worthwhile(file_, kReadBufferSize);
  read_once_ = false;
  if (file_.IsOpen() && reading_ == Reading::kAhead)
    ahead_ = sys::ReadAhead::Start(file_, kReadBufferSize);
  return file_.IsOpen();
}

// Reads the next block. False at the end of the file or after an error.
bool RawReader::Fill() {
  if (ended_) return false;
  block_ = SIZE_MAX;
  long n = 0;
  int read_error = 0;
  if (later_ && read_once_) {
    later_ = false;
    ahead_ = sys::ReadAhead::Start(file_, kReadBufferSize);
  }
  read_once_ = true;
  if (ahead_) {
    base_ = ahead_->Take(base_, 0, n, read_error);
  } else {
    n = file_.Read(base_, kReadBufferSize);
    if (n < 0) read_error = sys::LastError();
  }
  if (n <= 0) {
    ended_ = true;
    if (ahead_) ahead_->Finish();
    if (!file_.Close() || n < 0) {
      failed_ = true;
      error_ = read_error != 0 ? read_error : sys::LastError();
    }
    begin_ = end_ = 0;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

int16_t RawReadRecord(char* area, RawReader& handle) {
  size_t text = 0;
  return RawReadRecord(area, handle, text);
}

int16_t RawReadRecord(char* area, RawReader& handle, size_t& text) {
  const LineFinder& lines = Lines();
  size_t n = 0;
  size_t cut = SIZE_MAX;  // the first CR or NUL, from the record's start
  for (;;) {
    if (handle.begin_ == handle.end_ && !handle.Fill()) {
      area[n] = '\0';
      text = cut < n ? cut : n;
      return static_cast<int16_t>(n);
    }
    const char* p = handle.base_ + handle.begin_;
    // Bytes that may still be stored, the one that makes the record too long
    // included.
    size_t room = kRawRecordMax + 1 - n;
    size_t avail = handle.end_ - handle.begin_;
    size_t look = avail < room ? avail : room;
    size_t chunk_cut = SIZE_MAX;
    const char* stop = lines.find_record_end(p, look, chunk_cut);
    if (chunk_cut != SIZE_MAX && cut == SIZE_MAX) cut = n + chunk_cut;
    if (stop != nullptr) {
      size_t taken = static_cast<size_t>(stop - p);
      std::memcpy(area + n, p, taken);
      n += taken;
      handle.begin_ += taken + 1;  // the LF or 0x1A is consumed, not stored
      area[n] = '\0';
      text = cut < n ? cut : n;
      return static_cast<int16_t>(n);
    }
    std::memcpy(area + n, p, look);
    n += look;
    handle.begin_ += look;
    if (n > kRawRecordMax) return -4;  // 1025 bytes stored, no NUL
  }
}

bool RawTakeRecord(RawReader& handle, const char*& record, size_t& size, size_t& text) {
  const char* const base = handle.base_;
  const size_t from = handle.begin_;
  // The end of a record of at most 1024 bytes stands before `limit`.
  const size_t limit = std::min(handle.end_, from + kRawRecordMax + 1);
  size_t block = handle.block_;
  uint64_t ends;
  uint64_t cuts;
  if (block != SIZE_MAX && from >= block && from < block + 64) {
    ends = handle.ends_ & bits::FromBit(from - block);
    cuts = handle.cuts_ & bits::FromBit(from - block);
  } else {
    block = from;
    ends = handle.lines_->record_marks(base + block, cuts);
  }
  size_t cut = SIZE_MAX;  // the first CR or NUL
  while (ends == 0) {
    if (cut == SIZE_MAX && cuts != 0) cut = block + bits::Lowest(cuts);
    block += 64;
    if (block >= limit) return false;
    ends = handle.lines_->record_marks(base + block, cuts);
  }
  const size_t at = block + bits::Lowest(ends);
  if (at >= limit) return false;
  if (const uint64_t before = cuts & bits::Below(bits::Lowest(ends));
      cut == SIZE_MAX && before != 0)
    cut = block + bits::Lowest(before);
  handle.block_ = block;
  handle.ends_ = ends;
  handle.cuts_ = cuts;
  handle.begin_ = at + 1;  // the LF or 0x1A is consumed, not stored
  record = base + from;
  size = at - from;
  text = (cut < at ? cut : at) - from;
  return true;
}

Separator SetSeparator(int16_t mode) {
  Separator separator;
  separator.mode = mode;
  unsigned char byte;
  switch (mode) {
    case 1:
      byte = ',';
      break;
    case 2:
      byte = ' ';
      break;
    case 3:
      byte = '\t';
      break;
    default:
      byte = 0;
      break;
  }
  if (byte != 0) {
    SeparatorByte.store(byte, std::memory_order_relaxed);
  } else {
    byte = SeparatorByte.load(std::memory_order_relaxed);
  }
  separator.byte = static_cast<char>(byte);
  // A zero byte would end the record text at the separator and lose the join
  // record: a byte that was never set joins with nothing between.
  if (byte == 0) separator.mode = 0;
  return separator;
}

Outcome<int32_t> AddFiles(const char* base, const char* join, const char* result, int16_t start,
                          int16_t mode) {
  const Separator separator = SetSeparator(mode);
  RawReader base_in;
  if (!base_in.Open(base)) return {-1, SystemFailure(base, base_in.error())};
  RawReader join_in;
  if (!join_in.Open(join)) return {-2, SystemFailure(join, join_in.error())};
  if (sys::SameFile(result, base) || sys::SameFile(result, join))
    return {-3, Refusal("result", "names the same file as an input")};
  TextWriter out;
  if (!out.Create(result)) return {-3, SystemFailure(result, out.error())};

  char base_area[kRawAreaSize] = {};
  char join_area[kRawAreaSize] = {};
  const char* base_text = base_area;
  const char* join_text = join_area;
  size_t base_length = 0;
  size_t join_length = 0;
  bool base_ended = false;
  bool join_ended = false;
  int64_t count = 0;

  // Reads the next record of a file and cuts it at its line end; false, with
  // the file's end flag set, when the read gives 0 or less.
  // The text is taken where it stands in the reader's buffer when the record
  // is whole there, else from a copy in `area`; `part` points at it, and
  // stays valid until the next read of the same file.
  auto next = [](RawReader& in, char* area, const char*& part, bool& ended, size_t& length) {
    size_t size = 0;
    size_t text = 0;
    if (RawTakeRecord(in, part, size, text)) {
      if (size == 0) {
        ended = true;
        return false;
      }
      length = text;
      return true;
    }
    if (RawReadRecord(area, in, text) <= 0) {
      ended = true;
      return false;
    }
    // The text ends at the record's first CR or NUL (a record holds no LF).
    std::memset(area + text, 0, 4);
    part = area;
    length = text;
    return true;
  };
  // Writes one record: the base part, the separator, the join part and CR LF.
  // Every form is this with empty parts: base alone (base, sep), join alone
  // (sep, join), empty (sep). The parts hold no NUL and the separator is not
  // one, so this is the record's whole text.
  auto write = [&](const char* base_part, size_t a, const char* join_part, size_t b) {
    char* const room = out.Room(a + b + 3);
    char* p = room;
    std::memcpy(p, base_part, a);
    p += a;
    if (separator.mode != 0) *p++ = separator.byte;
    std::memcpy(p, join_part, b);
    p += b;
    *p++ = '\r';
    *p++ = '\n';
    out.Commit(p);
    ++count;
  };

  if (start < 0) {
    // Join records before base record 0; the base file is not read.
    for (int64_t step = 0; step < -static_cast<int64_t>(start) && !out.failed(); ++step) {
      if (!join_ended && next(join_in, join_area, join_text, join_ended, join_length)) {
        write("", 0, join_text, join_length);
      } else {
        write("", 0, "", 0);
      }
    }
  } else {
    // Base records before the join file's first record; the join file is not
    // read.
    for (int64_t step = 0; step < start && !out.failed(); ++step) {
      if (!base_ended && next(base_in, base_area, base_text, base_ended, base_length)) {
        write(base_text, base_length, "", 0);
      } else {
        write("", 0, "", 0);
      }
    }
  }
  while (!(base_ended && join_ended) && !out.failed()) {
    if (!base_ended) {
      // The end of the base file writes nothing in its step.
      if (!next(base_in, base_area, base_text, base_ended, base_length)) continue;
      if (!join_ended && next(join_in, join_area, join_text, join_ended, join_length)) {
        write(base_text, base_length, join_text, join_length);
      } else {
        write(base_text, base_length, "", 0);
      }
    } else if (next(join_in, join_area, join_text, join_ended, join_length)) {
      write("", 0, join_text, join_length);
    }
  }
  if (out.failed()) return {-3, SystemFailure(result, out.error())};
  if (base_in.failed()) return {-1, SystemFailure(base, base_in.error())};
  if (join_in.failed()) return {-2, SystemFailure(join, join_in.error())};
  if (!out.Close()) return {-3, SystemFailure(result, out.error())};
  return Saturate32(count);
}

Outcome<int32_t> InsColFiles(const char* file, int16_t mode) {
  SetSeparator(mode);
  // Only the first record is read: nothing is read ahead.
  RawReader in(Reading::kPlain);
  if (!in.Open(file)) return {-1, SystemFailure(file, in.error())};
  char area[kRawAreaSize];
  int16_t first = RawReadRecord(area, in);
  if (in.failed()) return {-1, SystemFailure(file, in.error())};
  // An empty first record (an empty file, a bare LF, a leading 0x1A) gives 0.
  if (first == 0) return {0, Refusal(file, "the first record is empty")};
  return 999;
}

}  // namespace talvix
