// SPDX-License-Identifier: MIT
#include "records.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "bits.h"
#include "lines.h"

namespace talvix {
namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kMinBuffer = 4 * 1024;
// The areas a writer chooses to write behind through: larger than its
// buffer, so that the threads hand over less often.
constexpr size_t kBehindArea = 1024 * 1024;
// The file is written by the call itself in stretches that begin and end on
// a multiple of this where they can: the system caches such a stretch in large
// pages, and writes it, flushes it at the replace and lets it go again at
// about two thirds of the cost of one that ends within a page group.
constexpr uint64_t kStretch = 64 * 1024;
// The reader looks at 64 bytes at a time and may look past the bytes read.
constexpr size_t kBlock = 64;
constexpr size_t kNoBlock = SIZE_MAX;

// In bulk a line is taken whole only when it is certainly one record: its
// raw bytes, LF included, stay well below the record limit.
constexpr size_t kBulkLine = 1000;

}  // namespace

TextReader::TextReader() : TextReader(kBufferSize) {}

TextReader::TextReader(Reading reading) : TextReader(kBufferSize, reading) {}

TextReader::TextReader(size_t buffer_size, Reading reading)
    : reading_(reading),
      size_(buffer_size > kMinBuffer ? buffer_size : kMinBuffer),
      buffer_(new char[size_ + kBlock]()),
      base_(buffer_.get()),
      lines_(&Lines()) {}

bool TextReader::Open(const char* path, sys::ReadLock lock) {
  ahead_.reset();  // its thread ends before the file it reads is closed
  file_ = sys::OpenRead(path, lock);
  base_ = buffer_.get();
  lines_ = &Lines();
  begin_ = end_ = nul_ = 0;
  block_ = kNoBlock;
  ended_ = failed_ = false;
  error_ = file_.IsOpen() ? 0 : sys::LastError();
  // A file chosen to be read ahead is read ahead from its second buffer on:
  // a call that stops within the first buffer pays for no thread.
  later_ =
      file_.IsOpen() && reading_ == Reading::kChosen && sys::ReadAhead::Worthwhile(file_, size_);
  ahead_size_ = size_;
  if (ahead_block_ > size_ && file_.IsOpen() &&
      sys::ReadAhead::Worthwhile(file_, 4 * ahead_block_ - 1))
    ahead_size_ = ahead_block_;
  if (file_.IsOpen() && reading_ == Reading::kAhead)
    ahead_ = sys::ReadAhead::Start(file_, ahead_size_);
  return file_.IsOpen();
}

void TextReader::Fail() {
  if (!failed_) error_ = sys::LastError();
  failed_ = true;
}

// The offset of the first LF among the `look` bytes from begin_, or `look`
// when there is none. The bits of the block under examination are kept, so a
// block holding several short lines is compared once.
size_t TextReader::FindLf(size_t look) {
  const char* base = base_;
  if (block_ == kNoBlock || begin_ < block_ || begin_ >= block_ + kBlock) {
    block_ = begin_;
    lfs_ = lines_->linefeed_mask(base + block_);
  } else {
    lfs_ &= ~uint64_t{0} << (begin_ - block_);
  }
  while (lfs_ == 0) {
    if (block_ + kBlock >= begin_ + look) return look;
    block_ += kBlock;
    lfs_ = lines_->linefeed_mask(base + block_);
  }
  size_t k = block_ + static_cast<size_t>(std::countr_zero(lfs_)) - begin_;
  return k < look ? k : look;
}

// The buffer holds the file's bytes untranslated, cut at the first 0x1A. A CR
// LF pair can only stand at the end of a line, so the reader finds each line
// by its LF and drops the CR before it when it delivers the record.

// Moves what is left to the front and reads more; false when nothing came.
// Only Next fills, and only with less than a record left: those bytes fit in
// front of a block read ahead.
bool TextReader::Fill() {
  if (ended_) return false;
  block_ = kNoBlock;
  const long n = Read(end_ - begin_);
  if (n <= 0) {
    if (n < 0) Fail();
    EndOfFile();
    FindNul();
    return false;
  }
  char* fresh = base_ + end_;
  size_t kept = static_cast<size_t>(n);
  if (ahead_) {
    // The thread has looked for the 0x1A and the first NUL: of the bytes
    // read, only those carried over are looked at here.
    const sys::ReadAhead::Found& found = ahead_->found();
    kept = found.text;
    if (kept < static_cast<size_t>(n)) EndOfFile();
    const size_t carried = end_;
    end_ += kept;
    const void* nul = std::memchr(base_ + begin_, '\0', carried - begin_);
    nul_ = nul ? static_cast<size_t>(static_cast<const char*>(nul) - base_) : carried + found.nul;
    return kept > 0;
  }
  if (const void* sub = std::memchr(fresh, 0x1A, kept)) {
    kept = static_cast<size_t>(static_cast<const char*>(sub) - fresh);
    EndOfFile();
  }
  end_ += kept;
  FindNul();
  return kept > 0;
}

// The `left` bytes from begin_ come to the front, at base_, and the bytes
// read stand behind them; the bytes read, 0 at the end or -1 on an error.
long TextReader::Read(size_t left) {
  if (later_ && end_ > 0) {
    later_ = false;
    ahead_ = sys::ReadAhead::Start(file_, ahead_size_);
  }
  if (ahead_) {
    long got = 0;
    int error = 0;
    base_ = ahead_->Take(base_ + begin_, left, got, error);
    begin_ = 0;
    end_ = left;
    if (got < 0 && !failed_) {
      failed_ = true;
      error_ = error;  // the reason the thread's read failed
    }
    return got;
  }
  if (begin_ > 0) {
    std::memmove(base_, base_ + begin_, left);
    begin_ = 0;
    end_ = left;
  }
  return file_.Read(base_ + end_, size_ - end_);
}

// Nothing more is read: the reading ahead stops, then the file closes.
void TextReader::EndOfFile() {
  ended_ = true;
  if (ahead_) ahead_->Finish();
  if (!file_.Close()) Fail();
}

// Points nul_ at the first NUL at or after begin_, or at end_ when none.
void TextReader::FindNul() {
  const char* p = base_ + begin_;
  const void* nul = std::memchr(p, '\0', end_ - begin_);
  nul_ = nul ? static_cast<size_t>(static_cast<const char*>(nul) - base_) : end_;
}

// Walks whole 64-byte blocks from begin_ over at most `most` lines, each of
// at most kBulkLine raw bytes, stopping at the first NUL too, and sets
// `lone` when an LF among them has no CR before it. Stops short of the last
// 64 bytes read and of any block it cannot take whole. Returns the end of
// the lines taken (just behind an LF) and their number in `count`; begin_
// itself is left where it was.
size_t TextReader::Bulk(size_t most, size_t& count, bool& lone) {
  const char* base = base_;
  const size_t stop = nul_;
  size_t taken = begin_;  // end of the lines taken so far
  size_t pos = begin_;
  uint64_t carry = 0;  // a CR in the last byte of the previous block
  uint64_t lone_lf = 0;
  count = 0;
  // The bytes read hold no 0x1A, and those before `stop` no NUL: the record
  // ends among them are their LFs, and the cuts their CRs.
  while (pos + kBlock <= stop && pos + 2 * kBlock <= end_) {
    uint64_t cr = 0;
    const uint64_t lf = lines_->record_marks(base + pos, cr);
    if (lf == 0) {
      if (pos + kBlock - taken > kBulkLine) break;
      carry = static_cast<uint64_t>(base[pos + kBlock - 1] == '\r');
      pos += kBlock;
      continue;
    }
    size_t ends = 0;  // few lines end in one block: fewer steps than a popcount
    for (uint64_t m = lf; m != 0; m &= m - 1) ++ends;
    if (ends > most - count) break;
    if (pos + static_cast<size_t>(std::countr_zero(lf)) + 1 - taken > kBulkLine) break;
    lone_lf |= lf & ~((cr << 1) | carry);
    carry = cr >> 63;
    count += ends;
    taken = pos + kBlock - static_cast<size_t>(std::countl_zero(lf));
    pos += kBlock;
  }
  lone = lone_lf != 0;
  return taken;
}

// Skipping needs the line ends alone: each 64-byte block's LFs as one mask,
// counted at once, so that a block holding several short lines costs one
// look. Lines are taken while each, LF included, has at most kBulkLine bytes,
// and never among the last 64 bytes read, so that bytes read always follow
// the lines skipped.
//
// In front of that, spans of kSkipSpan bytes are only counted, while each
// holds an LF and fewer than are left to skip: a line there starts in the
// span where the one before it ends, or in the span before, so it is shorter
// than two spans, within kBulkLine.
size_t TextReader::Skip(size_t most) {
  constexpr size_t kSkipSpan = 4 * kBlock;
  static_assert(2 * kSkipSpan - 1 <= kBulkLine);
  if (end_ < begin_ + kBlock || most == 0) return 0;
  const char* base = base_;
  const size_t limit = end_ - kBlock;
  size_t line = begin_;  // the start of the line under way
  size_t count = 0;
  size_t pos = begin_;
  for (; pos + kSkipSpan <= limit; pos += kSkipSpan) {
    const size_t lfs = lines_->count_linefeeds(base + pos, kSkipSpan);
    if (lfs == 0 || lfs >= most - count) break;
    count += lfs;
  }
  if (pos > begin_) {
    // The line under way starts behind the last LF of the last span counted.
    size_t block = pos;
    uint64_t lf = 0;
    while (lf == 0) {
      block -= kBlock;
      lf = lines_->linefeed_mask(base + block);
    }
    line = block + kBlock - static_cast<size_t>(std::countl_zero(lf));
  }
  for (; pos < limit; pos += kBlock) {
    uint64_t lf = lines_->linefeed_mask(base + pos) & bits::Below(limit - pos);
    if (lf == 0) {
      if (pos + kBlock - line > kBulkLine) break;
      continue;
    }
    if (pos + bits::Lowest(lf) + 1 - line > kBulkLine) break;
    size_t ends = 0;  // few lines end in one block: fewer steps than a popcount
    for (uint64_t m = lf; m != 0; m = bits::DropLowest(m)) ++ends;
    if (ends >= most - count) {
      // The last line to skip ends at the (most - count)th LF of the block.
      for (size_t k = most - count; k > 1; --k) lf = bits::DropLowest(lf);
      line = pos + bits::Lowest(lf) + 1;
      count = most;
      break;
    }
    count += ends;
    line = pos + kBlock - static_cast<size_t>(std::countl_zero(lf));
  }
  begin_ = line;
  if (nul_ < begin_) FindNul();
  return count;
}

std::string_view TextReader::TakeLines(size_t most, size_t& records, bool& as_stored) {
  const size_t from = begin_;
  bool lone = false;
  begin_ = Bulk(most, records, lone);
  as_stored = !lone;
  return std::string_view(base_ + from, begin_ - from);
}

// Whole blocks alone are looked at, and their LFs need no counting: one
// test a block. The byte before begin_ never is a CR whose LF would stand at
// begin_ (a record never ends between the two).
std::string_view TextReader::TakeStored() {
  const char* base = base_;
  const size_t from = begin_;
  size_t taken = begin_;  // just behind the last LF taken
  uint64_t carry = 0;     // a CR in the last byte of the previous block
  for (size_t pos = begin_; pos + kBlock <= nul_; pos += kBlock) {
    uint64_t cr = 0;
    const uint64_t lf = lines_->record_marks(base + pos, cr);
    if (lf != 0) {
      if ((lf & ~((cr << 1) | carry)) != 0) break;
      taken = pos + kBlock - static_cast<size_t>(std::countl_zero(lf));
    }
    carry = cr >> 63;
  }
  begin_ = taken;
  return std::string_view(base + from, taken - from);
}

bool TextReader::Next(std::string_view& record) {
  for (;;) {
    const size_t avail = end_ - begin_;
    char* p = base_ + begin_;
    // A record of 1023 translated bytes may stand on 1024 raw ones (CR LF).
    const size_t look = avail < kRecordMax + 1 ? avail : kRecordMax + 1;
    size_t len;   // bytes of the record
    size_t used;  // raw bytes it takes from the buffer
    if (const size_t k = FindLf(look); k < look) {
      if (k > 0 && p[k - 1] == '\r') {
        p[k - 1] = '\n';  // the CR LF pair arrives as LF
        len = k;
        used = k + 1;
      } else {
        len = used = k < kRecordMax ? k + 1 : kRecordMax;
      }
    } else if (avail > kRecordMax) {
      len = used = kRecordMax;
    } else if (ended_) {
      if (avail == 0) return false;
      len = used = avail;
    } else {
      Fill();
      continue;
    }
    const size_t at = begin_;
    begin_ += used;
    if (nul_ < at + len) {
      len = nul_ - at;
      FindNul();
    }
    record = std::string_view(p, len);
    return true;
  }
}

bool TextReader::Close() {
  if (ahead_) ahead_->Finish();
  if (file_.IsOpen() && !file_.Close()) Fail();
  ended_ = true;
  begin_ = end_ = 0;
  return !failed_;
}

TextWriter::TextWriter() : TextWriter(kBufferSize) {}

TextWriter::TextWriter(size_t buffer_size, Writing writing)
    : writing_(writing),
      buffer_size_(buffer_size > kRoomMax ? buffer_size : kRoomMax),
      size_(buffer_size_),
      buffer_(new char[size_]),
      base_(buffer_.get()) {}

TextWriter::~TextWriter() = default;

bool TextWriter::Start(const char* path, sys::Target target, const char* model) {
  behind_.reset();  // a thread still writing the file before ends first
  base_ = buffer_.get();
  size_ = buffer_size_;
  used_ = 0;
  written_ = 0;
  failed_ = false;
  error_ = 0;
  plain_ = writing_ == Writing::kPlain;
  if (!target_.Begin(path, target, model)) {
    Fail();
  } else if (writing_ == Writing::kBehind) {
    StartBehind(size_);
    if (behind_) base_ = behind_->Area();
  }
  return !failed_;
}

bool TextWriter::Create(const char* path, const char* model) {
  return Start(path, sys::Target::kResult, model);
}

bool TextWriter::Rewrite(const char* path) { return Start(path, sys::Target::kSource, nullptr); }

// Where the commit would write the whole file out and wait for the disk, the
// thread has it written out as it goes, and lets what the system caches of
// the old file go meanwhile.
void TextWriter::StartBehind(size_t area) {
  if (target_.FlushedAtCommit()) {
    behind_ = sys::WriteBehind::Start(target_.file(), area, static_cast<int64_t>(written_),
                                      target_.OpenReplaced());
  } else {
    behind_ = sys::WriteBehind::Start(target_.file(), area);
  }
}

// Writing behind starts once a regular file has taken kBehindAfter bytes.
void TextWriter::Choose() {
  if (behind_ || plain_ || written_ < kBehindAfter) return;
  const size_t area = size_ > kBehindArea ? size_ : kBehindArea;
  if (sys::WriteBehind::Worthwhile(target_.file())) StartBehind(area);
  if (behind_) {
    size_ = area;
    std::memcpy(behind_->Area(), base_, used_);
    base_ = behind_->Area();
  } else {
    plain_ = true;
  }
}

void TextWriter::Flush(bool last) {
  if (used_ == 0 || failed_) {
    used_ = 0;
    return;
  }
  if (!last) Choose();
  const size_t used = used_;
  used_ = 0;
  if (behind_) {
    int error = 0;
    char* next = behind_->Hand(used, error);
    if (next != nullptr) {
      base_ = next;
    } else {
      EndBehind();
    }
    return;
  }
  if (!target_.file().Write(base_, used)) {
    target_.WriteFailed();
    Fail();
  }
  written_ += used;
}

// Waits for the thread to write what it was given, and goes back to the
// writer's own buffer; a write that failed there fails the writing.
void TextWriter::EndBehind() {
  int error = 0;
  const bool written = behind_->Finish(error);
  behind_.reset();
  base_ = buffer_.get();
  size_ = buffer_size_;
  if (!written && !failed_) {
    errno = error;  // the replacement records the reason of this thread
    target_.WriteFailed();
    Fail();
  }
}

// Makes room for `size` more bytes (at most the buffer). Written by the call
// itself, the buffer goes up to the last stretch boundary it holds, and the
// bytes after it move to the front, where that still leaves the room.
void TextWriter::MakeRoom(size_t size) {
  Choose();
  if (!behind_ && !failed_) {
    const uint64_t end = (written_ + used_) / kStretch * kStretch;
    const size_t head = end > written_ ? static_cast<size_t>(end - written_) : 0;
    if (head > 0 && used_ - head + size <= size_) {
      if (!target_.file().Write(base_, head)) {
        target_.WriteFailed();
        Fail();
        used_ = 0;
        return;
      }
      written_ += head;
      used_ -= head;
      std::memmove(base_, base_ + head, used_);
      return;
    }
  }
  Flush();
}

void TextWriter::Put(const char* data, size_t size) {
  if (size == 0) return;  // an empty view may have no data at all
  // Bytes that would fill half the buffer are written from where they stand,
  // without a copy; written behind the work, they go through the areas, so
  // that they stay in order.
  if (size >= size_ / 2) {
    // Only a result that outgrows the buffer is written behind.
    const bool outgrows = used_ + size > size_;
    if (!failed_ && outgrows) Choose();
    Flush(!outgrows);
    if (behind_) {
      // The caller's bytes go through the areas, a buffer at a time.
      while (size > 0 && !failed_) {
        const size_t n = size < size_ ? size : size_;
        std::memcpy(base_, data, n);
        used_ = n;
        Flush();
        data += n;
        size -= n;
      }
      return;
    }
    if (!failed_ && !target_.file().Write(data, size)) {
      target_.WriteFailed();
      Fail();
    }
    written_ += size;
    return;
  }
  if (used_ + size > size_) MakeRoom(size);
  if (failed_) return;  // the buffer may be a smaller one now
  std::memcpy(base_ + used_, data, size);
  used_ += size;
}

void TextWriter::Write(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  while (n > 0) {
    const void* lf = std::memchr(p, '\n', n);
    if (lf == nullptr) {
      Put(p, n);
      return;
    }
    size_t run = static_cast<size_t>(static_cast<const char*>(lf) - p);
    Put(p, run);
    Put("\r\n", 2);
    p += run + 1;
    n -= run + 1;
  }
}

void TextWriter::WriteRecord(std::string_view record) {
  size_t n = record.size();
  if (n == 0) return;
  if (n + 1 > size_ - used_) MakeRoom(n + 1 > size_ ? size_ : n + 1);
  if (n + 1 > size_) {
    Write(record);
    return;
  }
  char* out = base_ + used_;
  std::memcpy(out, record.data(), n);
  if (record.back() == '\n') {
    out[n - 1] = '\r';
    out[n] = '\n';
    ++n;
  }
  used_ += n;
}

void TextWriter::WriteLines(std::string_view bytes) {
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    const void* lf = std::memchr(p, '\n', n);
    if (lf == nullptr) {
      Put(p, n);
      return;
    }
    const size_t run = static_cast<size_t>(static_cast<const char*>(lf) - p);
    const bool stored = run > 0 && p[run - 1] == '\r';
    Put(p, run);
    Put(stored ? "\n" : "\r\n", stored ? 1 : 2);
    p += run + 1;
    n -= run + 1;
  }
}

void TextWriter::WriteRaw(std::string_view bytes) { Put(bytes.data(), bytes.size()); }

char* TextWriter::Room(size_t size) {
  if (used_ + size > size_) MakeRoom(size);
  return base_ + used_;
}

bool TextWriter::Close() {
  Flush(true);
  if (behind_) EndBehind();  // every byte is written before the file is given its name
  if (failed_) return false;
  if (!target_.Commit()) Fail();
  return !failed_;
}

// The reason is the one the replacement recorded for its failing step.
void TextWriter::Fail() {
  if (!failed_) error_ = target_.failure().error;
  failed_ = true;
}

}  // namespace talvix
