// SPDX-License-Identifier: MIT
#include "writebehind.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "workers.h"

namespace talvix::sys {

// The areas are filled in turn, 0, 1, 2, 0, ...; the thread writes them in
// the same turn. An area is full from its hand-over until it is written.
struct WriteBehind::State {
  static constexpr int kAreas = 3;

  State(File& f, size_t b, std::unique_ptr<char[]> m) : file(f), block(b), memory(std::move(m)) {}

  char* AreaOf(int i) const { return memory.get() + static_cast<size_t>(i) * block; }

  void Run() {
    for (int i = 0;; i = (i + 1) % kAreas) {
      size_t size;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || failed || full[i]; });
        if (failed || !full[i]) return;
        size = sizes[i];
      }
      // No fault plan is installed on this thread: the write counts nothing.
      const bool written = file.Write(AreaOf(i), size);
      const int reason = written ? 0 : LastError();
      {
        std::lock_guard<std::mutex> lock(mutex);
        full[i] = false;
        if (!written) {
          failed = true;
          error = reason;
        }
      }
      changed.notify_all();
      if (!written) return;
    }
  }

  // Ends the thread once it has written everything handed over, or failed.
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
  std::thread thread;
};

WriteBehind::WriteBehind(std::unique_ptr<State> state) : state_(std::move(state)) {}

WriteBehind::~WriteBehind() { state_->Stop(); }

bool WriteBehind::Worthwhile(const File& file) { return RegularFileSize(file) >= 0; }

std::unique_ptr<WriteBehind> WriteBehind::Start(File& file, size_t block) {
#ifdef _WIN32
  // The reason of a failed write is the thread's own there, out of the
  // caller's reach: the caller writes as usual.
  (void)file;
  (void)block;
  return nullptr;
#else
  if (!file.IsOpen() || block == 0) return nullptr;
  auto state = StartWorker<State>(file, block, State::kAreas * block);
  if (!state) return nullptr;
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
  // as the system would fail it.
  if (FaultedOperation()) {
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
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.failed || !s.full[next]; });
    if (s.failed) {
      error = s.error;
      lock.unlock();
      s.Stop();
      return nullptr;
    }
  }
  s.filling = next;
  return s.AreaOf(next);
}

bool WriteBehind::Finish(int& error) {
  State& s = *state_;
  s.Stop();
  if (s.failed) error = s.error;
  return !s.failed;
}

}  // namespace talvix::sys
