// SPDX-License-Identifier: MIT
// The record model of text files.
//
// Reading: a CR LF pair arrives as LF; a CR not followed by LF is an ordinary
// byte; the byte 0x1A ends the file; a record is a line up to and including
// its LF, but never more than 1023 bytes, so a longer line arrives as pieces
// of 1023 bytes of which only the last ends with LF; the last line may end
// without LF. A NUL byte ends the text of its record: the bytes after it, up
// to the record's end, are read and dropped.
//
// Writing: every LF written is stored as CR LF; no other byte changes, so a
// text ending in CR LF is stored as CR CR LF.
//
// Both sides go through large buffers: one system call per buffer, never one
// per line or per byte, and memory that does not grow with the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "lines.h"
#include "outcome.h"
#include "readahead.h"
#include "sysfiles.h"
#include "writebehind.h"

namespace talvix {

struct LineFinder;

inline constexpr size_t kRecordMax = 1023;

// How a reader takes the file's bytes: by its own reads between the records
// it delivers, or read ahead on a thread of their own while it works on the
// bytes before (sys::ReadAhead). The first is chosen for a file no larger
// than the buffer, a pipe or a device, and whenever the second cannot be had;
// a larger file is read ahead from its second buffer on, so that a call that
// stops early starts no thread. Both deliver the same records.
enum class Reading { kChosen, kPlain, kAhead };

class TextReader {
 public:
  TextReader();
  // A reader with a buffer of `buffer_size` bytes (4 KB at least) instead of
  // the usual 256 KB, for work that reads only the first part of a file.
  // `reading` forces one way of reading, for tests that compare them.
  explicit TextReader(size_t buffer_size, Reading reading = Reading::kChosen);
  // The usual buffer, read one way: for work that reads faster by its own
  // reads than behind a thread (see EditFiles).
  explicit TextReader(Reading reading);
  // False for a missing or unreadable file and for a directory. The reader
  // holds a shared lock on the file (see sys::OpenRead) unless told not to.
  bool Open(const char* path, sys::ReadLock lock = sys::ReadLock::kShared);
  // The next record's text (cut at a NUL), or false at the end of the file or
  // after a read error. The view lives until the next call.
  bool Next(std::string_view& record);
  // Bulk steps, each equal to calls of Next but cheaper. Either may take
  // nothing (near the end of the buffer, before a long line or an odd byte);
  // Next then moves on by one record.
  //
  // Skips at most `most` records; returns how many.
  size_t Skip(size_t most);
  // Takes at most `most` whole records, none of them a piece of a longer line
  // or holding a NUL, and returns their bytes as they stand in the file, and
  // their number in `records`. `as_stored` tells whether the writer would
  // store the records as these very bytes (every LF stands behind a CR);
  // TextWriter::WriteLines stores them in any case.
  std::string_view TakeLines(size_t most, size_t& records, bool& as_stored);
  // Takes whole lines up to an LF, without counting them, when the writer
  // stores their records as these very bytes (every LF stands behind a CR,
  // and no NUL is among them), whatever their length: a line longer than a
  // record comes out as its pieces, the same bytes. Stops before the 64
  // bytes that hold a lone LF, and before the last bytes read that fill no
  // such block; may take nothing.
  std::string_view TakeStored();
  // The bytes read and not delivered yet, as they stand in the file, up to
  // the first NUL, for a caller that finds whole lines itself; the view
  // lives until the next call that reads.
  std::string_view Buffered() const { return std::string_view(base_ + begin_, nul_ - begin_); }
  // Moves on over the first `size` bytes of Buffered(), which end just
  // behind an LF and hold lines of at most kRecordMax bytes each, LF
  // included: the same as the calls of Next that deliver them.
  void Drop(size_t size) { begin_ += size; }
  // True when the next call of Next takes its record from bytes already
  // read, so the view of the last record stays valid through that call.
  bool Ahead() const { return end_ - begin_ > kRecordMax; }
  // True when the file could not be read to its end (a read or close error):
  // the records delivered are then not the whole file.
  bool failed() const { return failed_; }
  // The system's reason for that failure, or for a failed Open.
  int error() const { return error_; }
  // Stops reading before the end of the file and closes it; false when a
  // read or the close failed.
  bool Close();
  // True while the file is read ahead.
  bool ReadingAhead() const { return ahead_ != nullptr; }
  // For work that spreads the lines over threads of its own: a file opened
  // after this that holds at least four blocks of `block` bytes (more than
  // the buffer) is read ahead in such blocks, fewer and larger.
  void ReadAheadInBlocksOf(size_t block) { ahead_block_ = block; }

 private:
  bool Fill();
  long Read(size_t left);
  void EndOfFile();
  void FindNul();
  size_t FindLf(size_t look);
  size_t Bulk(size_t most, size_t& count, bool& lone);

  sys::File file_;
  Reading reading_;
  size_t size_;             // of the buffer, not counting the 64 bytes behind it
  size_t ahead_block_ = 0;  // asked for by ReadAheadInBlocksOf, or 0
  size_t ahead_size_ = 0;   // of the blocks read ahead
  std::unique_ptr<char[]> buffer_;
  // Declared after file_, so that the thread ends before the file closes.
  std::unique_ptr<sys::ReadAhead> ahead_;
  char* base_;        // the bytes read: buffer_, or a block of ahead_
  size_t begin_ = 0;  // next undelivered byte
  size_t end_ = 0;    // end of the bytes read, or the 0x1A that ends the file
  size_t nul_ = 0;    // the first NUL at or after begin_, or end_
  size_t block_ = 0;  // the 64 bytes whose LFs are in lfs_
  uint64_t lfs_ = 0;
  const LineFinder* lines_;  // of the tier in use
  bool ended_ = false;
  bool later_ = false;  // to be read ahead once the first buffer is read
  bool failed_ = false;
  int error_ = 0;
  // Marks the reading failed, keeping the system's reason.
  void Fail();
};

// How a writer hands its bytes to the file: by its own writes, or written
// behind on a thread of their own while it fills the next buffer
// (sys::WriteBehind). The second is chosen once a result in a regular file
// outgrows the buffer, the first for anything smaller, a device or a FIFO,
// and whenever the second cannot be had; both store the same bytes.
enum class Writing { kChosen, kPlain, kBehind };

class TextWriter {
 public:
  TextWriter();
  // A writer with a buffer of `buffer_size` bytes (kRoomMax at least)
  // instead of the usual 256 KB, for work that writes little. `writing`
  // forces one way of writing, for tests that compare them; kBehind then
  // writes behind from the first byte, whatever the file.
  explicit TextWriter(size_t buffer_size, Writing writing = Writing::kChosen);
  ~TextWriter();
  // Starts the file `path` anew: the bytes written replace its contents when
  // Close succeeds, whole (see sys::Replacement); until then, and after any
  // failure, the old file stays as it was. A writer dropped without Close
  // leaves it too. A missing file gets the permission bits of `model`, where
  // one is given.
  bool Create(const char* path, const char* model = nullptr);
  // The same for a source that the call rewrites: it must be a regular file
  // the caller can write, and it stays locked until the writer ends, so the
  // caller reads it with ReadLock::kNone.
  bool Rewrite(const char* path);
  // Why the file could not be written.
  const sys::StepFailure& failure() const { return target_.failure(); }

  // Writes the text with each LF stored as CR LF.
  void Write(std::string_view text);
  // Writes a record as TextReader delivers it, or a piece of one: LF, if
  // any, is its last byte, and is stored as CR LF.
  void WriteRecord(std::string_view record);
  // Writes lines as they stand in a file (TextReader::TakeLines), or a part
  // of them that splits no CR LF pair: stores them as their records would be
  // stored, so every LF that has no CR before it is stored as CR LF.
  void WriteLines(std::string_view bytes);
  // Writes the bytes as they are.
  void WriteRaw(std::string_view bytes);
  // Room for `size` bytes (at most kRoomMax) at the end of the buffer, to be
  // filled in place and then taken with Commit; valid until the next call.
  char* Room(size_t size);
  // Takes the bytes filled in the room, up to (not including) `end`.
  void Commit(const char* end) { used_ = static_cast<size_t>(end - base_); }
  static constexpr size_t kRoomMax = 64 * 1024;
  // A result of a regular file is written behind the work once it has
  // taken this many bytes; a shorter one costs less written by the call
  // itself than a thread and its areas would.
  static constexpr uint64_t kBehindAfter = 1024 * 1024;
  // Flushes, and gives the file its new contents; false when any write or
  // step failed, and the old file is then kept.
  bool Close();
  bool failed() const { return failed_; }
  // The system's reason for the first failure: the creation, a write or the
  // close.
  int error() const { return error_; }
  // True while the file is written behind.
  bool WritingBehind() const { return behind_ != nullptr; }
  // True while it is also sent out to the disk as it goes, for a commit
  // that would write it all out at the end (sys::WriteBehind::Start).
  bool WritingOut() const { return behind_ != nullptr && behind_->SendsOut(); }

 private:
  bool Start(const char* path, sys::Target target, const char* model);
  void Flush(bool last = false);
  void MakeRoom(size_t size);
  void Put(const char* data, size_t size);
  void Choose();
  void StartBehind(size_t area);
  void EndBehind();

  sys::Replacement target_;
  Writing writing_;
  size_t buffer_size_;  // of buffer_
  size_t size_;         // of the buffer in use: buffer_, or an area of behind_
  std::unique_ptr<char[]> buffer_;
  // Declared after target_, so that the thread ends before the file closes.
  std::unique_ptr<sys::WriteBehind> behind_;
  char* base_;  // the bytes to write: buffer_, or an area of behind_
  size_t used_ = 0;
  bool plain_ = false;    // written without a thread, decided
  uint64_t written_ = 0;  // bytes written by the call itself
  bool failed_ = false;
  int error_ = 0;
  // Marks the writing failed, keeping the system's reason of the first failure.
  void Fail();
};

// Closes `out` (its file then takes its new contents) and says why a call that wrote the file
// `result` from the file `source` failed: the result could not be written completely, or the source
// could not be read to its end (`in`, a reader with failed() and error()). No failure when neither
// happened. A result whose source was not read to its end is dropped, never given the result's
// name.
template <typename Reader>
Failure WrittenAndRead(TextWriter& out, const char* result, const Reader& in, const char* source) {
  if (out.failed()) return SystemFailure(result, out.error());
  if (in.failed()) return SystemFailure(source, in.error());
  if (!out.Close()) return SystemFailure(result, out.error());
  return {};
}

// The refusal of a call whose output file `name` denotes its source.
inline Failure SameFileRefusal(const char* name = "result") {
  return Refusal(name, "names the same file as the source");
}

}  // namespace talvix
