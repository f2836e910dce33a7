// SPDX-License-Identifier: MIT
// The record-by-record join of two files, over raw records and the separator
// state that the merge calls share.
//
// A raw record is the bytes of a file up to the next LF or 0x1A byte, which
// ends it and is consumed; nothing is translated, so a CR before the LF stays
// in the record. A record longer than 1024 bytes is refused (-4), and an empty
// record reads like the end of the file (0). The routines that build output
// records cut a record at its first CR, LF or NUL, so the bytes after a lone
// CR inside a record are dropped.
//
// The separator: mode 0 joins with nothing between; 1 with ",", 2 with a
// blank, 3 with a tab (0x09). Any other mode joins with the separator byte
// set by the last call that set one; that byte is the one value the library
// keeps from one call to the next. While no call has set it, such a mode
// joins as mode 0 does, so that no NUL byte ever lands in a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lines.h"
#include "outcome.h"
#include "readahead.h"
#include "records.h"
#include "sysfiles.h"

namespace talvix {

// The longest raw record the reader accepts.
inline constexpr size_t kRawRecordMax = 1024;
// A record area: the longest record, its NUL and room for the zero bytes
// that ADDFILES writes behind the text it cuts.
inline constexpr size_t kRawAreaSize = kRawRecordMax + 4;

// Reads raw records through a large buffer, a large file read ahead on a
// thread of its own (sys::ReadAhead); delivers exactly the records and
// results of reading one byte per system call.
class RawReader {
 public:
  // `reading` forces one way of reading (see Reading), for tests that
  // compare them.
  explicit RawReader(Reading reading = Reading::kChosen);
  // Opens an existing file for reading, with writing denied to others.
  bool Open(const char* path);
  // True when a read failed (or the close did): the file was not read to its
  // end.
  bool failed() const { return failed_; }
  // The system's reason for that failure, or for a failed Open.
  int error() const { return error_; }
  // True once the file is read ahead by a thread of its own.
  bool ReadingAhead() const { return ahead_ != nullptr; }

 private:
  friend int16_t RawReadRecord(char* area, RawReader& handle, size_t& text);
  friend bool RawTakeRecord(RawReader& handle, const char*& record, size_t& size, size_t& text);
  bool Fill();

  sys::File file_;
  Reading reading_;
  std::unique_ptr<char[]> buffer_;
  // A large file is read ahead (declared after file_, so that the thread
  // ends before the file closes); base_ is the block in hand: buffer_, or a
  // block of ahead_.
  std::unique_ptr<sys::ReadAhead> ahead_;
  char* base_ = nullptr;
  // Finds the end of each record: the line-end finder of the tier in use,
  // taken when the file is opened.
  const LineFinder* lines_ = nullptr;
  size_t begin_ = 0;
  size_t end_ = 0;
  // The 64 bytes at block_ whose record ends and cuts
  // (lines_->record_marks) are in ends_ and cuts_, or SIZE_MAX for none.
  size_t block_ = SIZE_MAX;
  uint64_t ends_ = 0;
  uint64_t cuts_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  int error_ = 0;
  // Chosen to be read ahead from the next read on, once a first read is done.
  bool later_ = false;
  bool read_once_ = false;
};

// Reads the next record into `area` (at least 1025 bytes) and ends it with a
// NUL. Returns its length (> 0); 0 at the end of the file, after a read error
// or for an empty record; -4 for a record longer than 1024 bytes (the area
// then holds its first 1025 bytes and no NUL, and reading goes on behind
// them). Reading goes on after an empty record or a 0x1A.
int16_t RawReadRecord(char* area, RawReader& handle);
// The same, and sets `text` to the length of the record's text, up to its
// first CR or NUL, when the result is not -4.
int16_t RawReadRecord(char* area, RawReader& handle, size_t& text);

// The next record without a copy, when it stands whole in the bytes read:
// `record` points at its `size` bytes in the reader's buffer (valid until the
// next read of `handle`) and `text` is the length of its text, as
// RawReadRecord gives them. False, with nothing taken, when the record's end
// is not among the bytes read or the record is longer than 1024 bytes:
// RawReadRecord then reads it.
bool RawTakeRecord(RawReader& handle, const char*& record, size_t& size, size_t& text);

// The separator of one merge call.
struct Separator {
  int16_t mode = 0;  // 0: nothing between the parts
  char byte = 0;
};

// Sets the separator for a call in mode `mode`: modes 1, 2 and 3 store their
// byte as the library's separator byte; other non-zero modes use the stored
// byte, and join as mode 0 while none has been stored.
Separator SetSeparator(int16_t mode);

Outcome<int32_t> AddFiles(const char* base, const char* join, const char* result, int16_t start,
                          int16_t mode);

Outcome<int32_t> InsColFiles(const char* file, int16_t mode);

}  // namespace talvix
