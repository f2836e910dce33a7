// SPDX-License-Identifier: MIT
#include "writebehind.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "workers.h"

namespace talvix::sys {

// The areas are filled in turn, 0, 1, 2, 0, ...; the thread writes them in
// the same turn. An area is full from its hand-over until it is written.
struct WriteBehind::State {
  static constexpr int kAreas = 3;

  State(File& f, size_t b, std::unique_ptr<char[]> m) : file(f), block(b), memory(std::move(m)) {}
  // The old file was only read: its close is no step.
  ~State() { replaced.Drop(); }

  char* AreaOf(int i) const { return memory.get() + static_cast<size_t>(i) * block; }

  void Run() {
    for (int i = 0;; i = (i + 1) % kAreas) {
      size_t size;
      int64_t send_from;
      int64_t send_to;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || failed || full[i]; });
        if (failed || !full[i]) return;
        size = sizes[i];
        send_from = sends_from[i];
        send_to = sends_to[i];
      }
      // No fault plan is installed on this thread: the write counts nothing.
      const bool written = file.Write(AreaOf(i), size) && Send(send_from, send_to);
      const int reason = written ? 0 : LastError();
      {
        std::lock_guard<std::mutex> lock(mutex);
        full[i] = false;
        // A failure the sender saw first keeps its reason.
        if (!written && !failed) {
          failed = true;
          error = reason;
        }
      }
      changed.notify_all();
      if (!written) return;
    }
  }

  // Has the system start writing the bytes from `from` to `to` out to the
  // disk, once the cache of the old file's bytes there may go; nothing for
  // an empty range. False when an earlier write-out failed.
  bool SendOut(int64_t from, int64_t to) {
    if (from >= to) return true;
    DropCached(replaced, from, to - from);
    return StartWriteOut(file, from, to - from);
  }

  // Sends the bytes from `from` to `to` out, written just now: through the
  // sender, which goes on from where it is up to `to`, or here when there
  // is none. False when this or an earlier write-out failed.
  bool Send(int64_t from, int64_t to) {
    if (!sender.joinable()) return SendOut(from, to);
    if (from >= to) return true;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (failed) return false;
      send_end = to;
    }
    sendable.notify_one();
    return true;
  }

  // The sender's thread. Starting a write-out and dropping the old file's
  // cache take the system a while, about a fifth of the time the writes
  // take: the writer goes on with the next block meanwhile. What the
  // sender has not sent yet goes with the next range, in one call.
  void RunSender() {
    for (;;) {
      int64_t from;
      int64_t to;
      {
        std::unique_lock<std::mutex> lock(mutex);
        sendable.wait(lock, [&] { return sender_stop || failed || send_end > sent_end; });
        if (failed || send_end <= sent_end) return;
        from = sent_end;
        to = send_end;
      }
      const bool done = SendOut(from, to);
      const int reason = done ? 0 : LastError();
      {
        std::lock_guard<std::mutex> lock(mutex);
        sent_end = to;
        if (!done) {
          failed = true;
          error = reason;
        }
      }
      if (!done) {
        changed.notify_all();
        return;
      }
    }
  }

  // Ends the sender once it has sent everything asked of it, or failed.
  void StopSender() {
    if (!sender.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      sender_stop = true;
    }
    sendable.notify_one();
    sender.join();
  }

  // Ends the thread once it has written everything handed over, or failed;
  // then the sender.
  void Stop() {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] {
        if (failed) return true;
        for (bool f : full)
          if (f) return false;
        return true;
      });
      stop = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
    StopSender();
  }

  File& file;
  const size_t block;
  std::unique_ptr<char[]> memory;
  std::mutex mutex;
  std::condition_variable changed;
  bool full[kAreas] = {};
  size_t sizes[kAreas] = {};
  bool stop = false;
  bool failed = false;
  int error = 0;
  int filling = 0;  // the area the caller fills
  // What the thread sends out to the disk once it has written an area: the
  // bytes from .. to, none when they are equal.
  int64_t sends_from[kAreas] = {};
  int64_t sends_to[kAreas] = {};
  // The old file, whose cache goes as the new bytes at its offsets are sent.
  File replaced;
  // The caller's: the end of the bytes handed over, and of those it has the
  // thread send out, -1 when the system writes the file out on its own.
  int64_t handed = 0;
  int64_t sent = -1;
  // The thread sends the file out every few areas.
  static constexpr int kSendAreas = 4;
  std::thread thread;
  // The sender: the end of the bytes it is asked to send out, and of those
  // it has sent, both from the file's start (under the lock).
  std::condition_variable sendable;
  int64_t send_end = 0;
  int64_t sent_end = 0;
  bool sender_stop = false;
  std::thread sender;  // none: the writer sends out itself
};

WriteBehind::WriteBehind(std::unique_ptr<State> state) : state_(std::move(state)) {}

WriteBehind::~WriteBehind() { state_->Stop(); }

bool WriteBehind::Worthwhile(const File& file) { return RegularFileSize(file) >= 0; }

std::unique_ptr<WriteBehind> WriteBehind::Start(File& file, size_t block, int64_t position,
                                                File replaced) {
#ifdef _WIN32
  // The reason of a failed write is the thread's own there, out of the
  // caller's reach: the caller writes as usual.
  (void)file;
  (void)block;
  (void)position;
  replaced.Drop();
  return nullptr;
#else
  auto state =
      file.IsOpen() && block > 0 ? StartWorker<State>(file, block, State::kAreas * block) : nullptr;
  if (!state) {
    replaced.Drop();
    return nullptr;
  }
  // The thread looks at the old file and the sender only once a block is
  // handed over, under the lock. What the caller wrote before is sent with
  // the first step.
  state->replaced = std::move(replaced);
  if (position >= 0) {
    state->handed = position;
    state->sent = 0;
    // Without a thread of its own the writer sends out itself.
    try {
      state->sender = std::thread(&State::RunSender, state.get());
    } catch (const std::system_error&) {
    }
  }
  return std::unique_ptr<WriteBehind>(new WriteBehind(std::move(state)));
#endif
}

char* WriteBehind::Area() const { return state_->AreaOf(state_->filling); }

char* WriteBehind::Hand(size_t size, int& error) {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.failed) {
      error = s.error;
      return nullptr;
    }
  }
  if (size == 0) return Area();
  // The write of this block counts here, as a plain write would, and fails
  // as the system would fail it; so does the start of a write-out that
  // follows it.
  s.handed += static_cast<int64_t>(size);
  const bool send =
      s.sent >= 0 && s.handed - s.sent >= State::kSendAreas * static_cast<int64_t>(s.block);
  if (FaultedOperation() || (send && FaultedOperation())) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.failed = true;
      s.error = EIO;
    }
    s.Stop();
    error = EIO;
    return nullptr;
  }
  const int t = s.filling;
  const int next = (t + 1) % State::kAreas;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.full[t] = true;
    s.sizes[t] = size;
    s.sends_from[t] = send ? s.sent : 0;
    s.sends_to[t] = send ? s.handed : 0;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.failed || !s.full[next]; });
    if (s.failed) {
      error = s.error;
      lock.unlock();
      s.Stop();
      return nullptr;
    }
  }
  if (send) s.sent = s.handed;
  s.filling = next;
  return s.AreaOf(next);
}

bool WriteBehind::SendsOut() const { return state_->sent >= 0; }

bool WriteBehind::Finish(int& error) {
  State& s = *state_;
  s.Stop();
  if (s.failed) error = s.error;
  return !s.failed;
}

}  // namespace talvix::sys
