// SPDX-License-Identifier: MIT
// Writing a file behind the work: a thread of its own writes the blocks the
// caller has filled while the caller fills the next, so that the copy into
// the system's cache overlaps with the work on the bytes.
//
// Three areas take turns: the caller fills one, the thread writes the others
// in the order they were handed over. Memory stays at three blocks whatever
// the size of the file.
//
// The fault seam counts one write for each block handed over, on the
// caller's thread and in the caller's order, as a plain write of that block
// would count, and one more for each write-out to the disk that the thread
// starts after it; the thread's own calls count nothing. A write that fails
// stops the thread: the failure is seen at the next hand-over or at Finish,
// and nothing handed over later is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sysfiles.h"

namespace talvix::sys {

class WriteBehind {
 public:
  // Starts a thread that writes to `file` in blocks of at most `block`
  // bytes. Nothing when the platform has no such writing or the thread or
  // its memory cannot be had: the caller then writes as usual. `file` must
  // stay open, and unwritten by the caller, until Finish.
  //
  // With a `position` (the bytes the file holds so far, 0 or more), the
  // thread also has the system start writing the file out to the disk every
  // few blocks, from its start, without waiting for the disk: for a file
  // whose commit would write it all out and then wait behind that (see
  // sys::Replacement::FlushedAtCommit), so that the disk writes it meanwhile.
  // What the system caches of `replaced`, the file the new one replaces, goes
  // as the new bytes at the same offsets are sent. A second thread makes
  // those calls, where it can be had, so that the writes go on meanwhile. A
  // write-out that reports an earlier one failed fails as a write would.
  static std::unique_ptr<WriteBehind> Start(File& file, size_t block, int64_t position = -1,
                                            File replaced = File());
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // The area the caller fills, `block` bytes long.
  char* Area() const;
  // Hands the first `size` bytes of the area filled to the thread and
  // returns the next area, once the thread has written what it held before.
  // Nothing when this or an earlier write failed: the reason (an errno
  // value) then goes to `error`, and the thread has ended.
  char* Hand(size_t size, int& error);
  // Waits until every block handed over is written and stops the thread;
  // false, with the reason in `error`, when a write failed. After this the
  // file is the caller's again.
  bool Finish(int& error);

  // True when the thread sends the file out to the disk as it goes.
  bool SendsOut() const;

  // True for a file worth writing behind: a regular file.
  static bool Worthwhile(const File& file);

  struct State;

 private:
  explicit WriteBehind(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace talvix::sys
