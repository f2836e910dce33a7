// SPDX-License-Identifier: MIT
#include "readahead.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "workers.h"

namespace talvix::sys {

// The areas are taken in turn, 0, 1, 2, 0, ...; the thread fills them in
// the same turn. An area is free (the thread may fill it), ready (filled,
// not taken yet) or held by the caller.
struct ReadAhead::State {
  static constexpr int kAreas = 3;
  enum class Area { kFree, kReading, kReady, kHeld };

  State(File& f, size_t b, std::unique_ptr<char[]> m) : file(f), block(b), memory(std::move(m)) {}

  char* BlockOf(int i) { return memory.get() + i * (kFront + block + kBehind) + kFront; }

  // Reads the `n`th block from the start into area `i`: as many bytes as
  // the file has there, fewer only at its end, or -1 on an error (even one
  // after some bytes: those are not the file's next ones then). In turn
  // from the file's own position where there are no places.
  long ReadBlock(int i, uint64_t n) {
#ifndef _WIN32
    if (places) {
      char* const to = BlockOf(i);
      const int64_t from = start + static_cast<int64_t>(n * block);
      size_t have = 0;
      while (have < block) {
        const ssize_t r = ::pread(file.Descriptor(), to + have, block - have,
                                  static_cast<off_t>(from + static_cast<int64_t>(have)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        have += static_cast<size_t>(r);
      }
      return static_cast<long>(have);
    }
#endif
    (void)n;
    return file.Read(BlockOf(i), block);
  }

  void Run() {
    for (;;) {
      uint64_t n;
      int i;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock,
                     [&] { return stop || read_all || area[claimed % kAreas] == Area::kFree; });
        if (stop || read_all) return;
        n = claimed++;
        i = static_cast<int>(n % kAreas);
        area[i] = Area::kReading;
      }
      // No fault plan is installed on this thread: the read counts nothing.
      const long got_now = ReadBlock(i, n);
      const int reason = got_now < 0 ? LastError() : 0;
      const Found marks = got_now > 0 ? Look(BlockOf(i), static_cast<size_t>(got_now)) : Found{};
      {
        std::lock_guard<std::mutex> lock(mutex);
        number[i] = n;
        got[i] = got_now;
        error[i] = reason;
        found[i] = marks;
        area[i] = Area::kReady;
        if (got_now <= 0) read_all = true;
        // Read at places, the file ends at its first short block: what
        // another reader finds behind it came later, and is left out (the
        // block behind it, read or not, comes to the caller as the end).
        if (places && got_now < static_cast<long>(block) && n < short_block) short_block = n;
        for (int a = 0; a < kAreas; ++a) {
          if (area[a] == Area::kReady && number[a] > short_block) {
            got[a] = 0;
            error[a] = 0;
            found[a] = Found{};
          }
        }
      }
      changed.notify_all();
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
  uint64_t number[kAreas] = {};  // the block each area holds, from the start
  long got[kAreas] = {};
  Found found[kAreas] = {};
  Found taken;  // the caller's: what was found in the block it holds
  int error[kAreas] = {};
  bool stop = false;
  int held = -1;       // the area the caller holds, or none
  int next = 0;        // the area the caller takes next
  bool ended = false;  // the caller has taken the end of the file
  // The readers read at places of their own (places), block n at start + n
  // blocks; in turn otherwise, with one reader. Under the lock: the blocks
  // claimed so far, the first short one, and whether the end is read.
  bool places = false;
  int64_t start = 0;
  uint64_t claimed = 0;
  uint64_t short_block = UINT64_MAX;
  bool read_all = false;
  std::thread thread;
  std::thread second;  // the second reader, if any
};

ReadAhead::ReadAhead(std::unique_ptr<State> state) : state_(std::move(state)) {}

ReadAhead::~ReadAhead() { Finish(); }

bool ReadAhead::Worthwhile(const File& file, size_t block) {
  const int64_t size = RegularFileSize(file);
  return size >= 0 && static_cast<uint64_t>(size) > block;
}

std::unique_ptr<ReadAhead> ReadAhead::Start(File& file, size_t block, int readers) {
  if (!file.IsOpen()) return nullptr;
  // Two readers read at places of their own, or one reads in turn; the
  // first starts reading at once, so the places are found before it.
  int64_t start = 0;
  bool places = false;
#ifndef _WIN32
  if (readers > 1) {
    const off_t at = ::lseek(file.Descriptor(), 0, SEEK_CUR);
    places = at >= 0;
    start = places ? static_cast<int64_t>(at) : 0;
  }
#else
  (void)readers;
#endif
  auto state =
      StartWorker<State>(file, block, State::kAreas * (kFront + block + kBehind), [&](State& s) {
        s.places = places;
        s.start = start;
      });
  if (!state) return nullptr;
  if (places) {
    // Without the second thread the first reads every block by itself.
    try {
      state->second = std::thread(&State::Run, state.get());
    } catch (const std::system_error&) {
    }
  }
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
  if (s.second.joinable()) s.second.join();
}

}  // namespace talvix::sys
