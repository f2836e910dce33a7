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
// would count; the thread's own writes count nothing. A write that fails
// stops the thread: the failure is seen at the next hand-over or at Finish,
// and nothing handed over later is written.
#pragma once

#include <cstddef>
#include <memory>

#include "sysfiles.h"

namespace talvix::sys {

class WriteBehind {
 public:
  // Starts a thread that writes to `file` in blocks of at most `block`
  // bytes. Nothing when the platform has no such writing or the thread or
  // its memory cannot be had: the caller then writes as usual. `file` must
  // stay open, and unwritten by the caller, until Finish.
  static std::unique_ptr<WriteBehind> Start(File& file, size_t block);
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

  // True for a file worth writing behind: a regular file.
  static bool Worthwhile(const File& file);

  struct State;

 private:
  explicit WriteBehind(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace talvix::sys
