// SPDX-License-Identifier: MIT
#include "readahead.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "workers.h"

namespace talvix::sys {

// The areas are taken in turn, 0, 1, 2, 0, ...; the thread fills them in
// the same turn. An area is free (the thread may fill it), ready (filled,
// not taken yet) or held by the caller.
struct ReadAhead::State {
  static constexpr int kAreas = 3;
  enum class Area { kFree, kReady, kHeld };

  State(File& f, size_t b, std::unique_ptr<char[]> m) : file(f), block(b), memory(std::move(m)) {}

  char* BlockOf(int i) { return memory.get() + i * (kFront + block + kBehind) + kFront; }

  void Run() {
    for (int i = 0;; i = (i + 1) % kAreas) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || area[i] == Area::kFree; });
        if (stop) return;
      }
      // No fault plan is installed on this thread: the read counts nothing.
      const long n = file.Read(BlockOf(i), block);
      const int reason = n < 0 ? LastError() : 0;
      const Found marks = n > 0 ? Look(BlockOf(i), static_cast<size_t>(n)) : Found{};
      {
        std::lock_guard<std::mutex> lock(mutex);
        got[i] = n;
        error[i] = reason;
        found[i] = marks;
        area[i] = Area::kReady;
      }
      changed.notify_all();
      if (n <= 0) return;
    }
  }

  static Found Look(const char* bytes, size_t size) {
    Found marks;
    const void* end = std::memchr(bytes, 0x1A, size);
    marks.text = end ? static_cast<size_t>(static_cast<const char*>(end) - bytes) : size;
    const void* nul = std::memchr(bytes, '\0', marks.text);
    marks.nul = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : marks.text;
    return marks;
  }

  File& file;
  const size_t block;
  std::unique_ptr<char[]> memory;
  std::mutex mutex;
  std::condition_variable changed;
  Area area[kAreas] = {Area::kFree, Area::kFree, Area::kFree};
  long got[kAreas] = {};
  Found found[kAreas] = {};
  Found taken;  // the caller's: what was found in the block it holds
  int error[kAreas] = {};
  bool stop = false;
  int held = -1;       // the area the caller holds, or none
  int next = 0;        // the area the caller takes next
  bool ended = false;  // the caller has taken the end of the file
  std::thread thread;
};

ReadAhead::ReadAhead(std::unique_ptr<State> state) : state_(std::move(state)) {}

ReadAhead::~ReadAhead() { Finish(); }

bool ReadAhead::Worthwhile(const File& file, size_t block) {
  const int64_t size = RegularFileSize(file);
  return size >= 0 && static_cast<uint64_t>(size) > block;
}

std::unique_ptr<ReadAhead> ReadAhead::Start(File& file, size_t block) {
  if (!file.IsOpen()) return nullptr;
  auto state = StartWorker<State>(file, block, State::kAreas * (kFront + block + kBehind));
  if (!state) return nullptr;
  return std::unique_ptr<ReadAhead>(new ReadAhead(std::move(state)));
}

char* ReadAhead::Take(const char* carry, size_t keep, long& got, int& error) {
  State& s = *state_;
  const int t = s.next;
  if (s.ended) {
    // Nothing comes after the end: the kept bytes stay where they are.
    got = 0;
    error = 0;
    return const_cast<char*>(carry);
  }
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&] { return s.area[t] == State::Area::kReady; });
    got = s.got[t];
    error = s.error[t];
    s.taken = s.found[t];
  }
  // The read of this block counts here, as a plain read would, and fails
  // as the system would fail it.
  if (FaultedOperation()) {
    got = -1;
    error = EIO;
  }
  char* front = s.BlockOf(t) - keep;
  if (keep > 0) std::memmove(front, carry, keep);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.area[t] = State::Area::kHeld;
    if (s.held >= 0) s.area[s.held] = State::Area::kFree;
  }
  s.changed.notify_all();
  s.held = t;
  s.next = (t + 1) % State::kAreas;
  if (got <= 0) s.ended = true;
  return front;
}

const ReadAhead::Found& ReadAhead::found() const { return state_->taken; }

void ReadAhead::Finish() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stop = true;
  }
  s.changed.notify_all();
  if (s.thread.joinable()) s.thread.join();
}

}  // namespace talvix::sys
