// SPDX-License-Identifier: MIT
// Reading a file ahead: a thread of its own reads the next blocks of the file
// while the caller works on the block before, so that the copy out of the
// system's cache overlaps with the work on the bytes.
//
// Three areas take turns: the caller holds one, the thread (or threads) fill
// the other two. Each area has room in front of its block for the few bytes the caller
// carries over from the block before (the start of a line cut by the block's
// edge), so that a line never has to be moved more than once, and 64 bytes
// behind it that a scan may look at. Memory stays at three blocks whatever
// the size of the file.
//
// The fault seam counts one read for each block the caller takes, on the
// caller's thread and in the caller's order, as a plain read would count;
// the thread's own reads count nothing.
#pragma once

#include <cstddef>
#include <memory>

#include "sysfiles.h"

namespace talvix::sys {

class ReadAhead {
 public:
  // Bytes in front of each block for the bytes carried over, and behind it
  // for a scan that looks past the bytes read.
  static constexpr size_t kFront = 4096;
  static constexpr size_t kBehind = 64;

  // Starts reading `file` from its current position in blocks of `block`
  // bytes. Nothing when the platform has no such reading or the thread or
  // its memory cannot be had: the caller then reads as usual. `file` must
  // stay open, and untouched by the caller, until Finish; its position is
  // then unspecified.
  //
  // With `readers` of two, two threads read the next two blocks at once,
  // each at its place in the file, where the file has places (not a pipe)
  // and the platform such reads: copying a block out of the system's cache
  // takes about as long as the work on it. The blocks come to the caller in
  // order all the same, and the file ends at the first block shorter than
  // the others.
  static std::unique_ptr<ReadAhead> Start(File& file, size_t block, int readers = 1);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Waits for the next block and gives it to the caller, with the `keep`
  // bytes at `carry` (at most kFront, possibly inside the block held so far)
  // copied in front of it; the block held so far goes back to the thread.
  // Returns where the kept bytes now start; `got` is the size of the new
  // block, 0 at the end of the file, or -1 after a read error, whose reason
  // (as sys::LastError gives it) goes to `error`. The bytes stay valid until
  // the next call of Take or the end of this object.
  char* Take(const char* carry, size_t keep, long& got, int& error);
  // What the thread found in the block taken last, while its bytes were
  // still in its cache: the bytes in front of the first 0x1A (all of them
  // when there is none), and the offset of the first NUL among those
  // (`text` when there is none). Both are counted from the block's start,
  // behind the kept bytes.
  struct Found {
    size_t text = 0;
    size_t nul = 0;
  };
  const Found& found() const;
  // Stops the thread and waits for it; the block held stays valid. After
  // this the caller may close the file.
  void Finish();

  // True for a file worth reading ahead: a regular file larger than `block`.
  static bool Worthwhile(const File& file, size_t block);

  struct State;

 private:
  explicit ReadAhead(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace talvix::sys
