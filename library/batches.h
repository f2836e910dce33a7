// SPDX-License-Identifier: MIT
// Work on whole lines spread over a few threads. The caller cuts the bytes it
// has read into batches of whole lines, each cut just behind an LF (an LF is
// never the second byte of a CP932 character, so every cut falls between
// characters), and hands them out in turn; a worker takes the next batch as
// it comes free and writes what the batch's lines become into output areas
// of the batch's own; the caller collects the batches in the order it handed
// them out, so that their results go on in the order of the lines, and does
// one not taken yet itself rather than wait.
//
// A fixed number of batches is in flight (four a worker, and one more), each
// with areas of a fixed size: memory stays the same whatever the size of the
// file. A worker may leave the end of a batch undone (a line it does not
// take, or one its areas have no room for): the caller then does those lines
// itself, in their place, before it goes on with the next batch.
//
// Nothing here touches a file: the caller does every read and every write,
// in its own order, so the fault seam counts them on its thread as it would
// without the workers. The bytes of a batch must stay as they are until the
// batch is collected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace talvix {

// What a batch's lines became, and how far the worker got.
struct BatchOut {
  static constexpr size_t kMaxAreas = 2;
  char* area[kMaxAreas] = {};
  size_t used[kMaxAreas] = {};  // bytes written to each area
  size_t room = 0;              // of each area
  size_t taken = 0;             // bytes of the batch's lines done
  int64_t lines = 0;            // lines done

  std::string_view Written(size_t a) const { return std::string_view(area[a], used[a]); }
};

// The work of one worker thread; each worker has its own.
class BatchWork {
 public:
  virtual ~BatchWork() = default;
  // Works on `lines`, whole lines the last of which ends in LF, writing what
  // they become to the areas of `out` and setting its `used` and `lines`;
  // gives the bytes of `lines` done, from the first: all of them, or up to
  // the first line it leaves to the caller.
  virtual size_t Take(std::string_view lines, BatchOut& out) = 0;
};

// How a call spreads its lines: over `workers` threads (none: the call does
// all of them itself), in batches of about `batch` bytes, with a reader
// buffer of `buffer` bytes (0: the usual one).
struct BatchPlan {
  size_t workers = 0;
  size_t batch = 0;
  size_t buffer = 0;
};

// Workers a call has at most. Lines that are only converted gain little from
// more than three: the reading, the writing and the caller's hand-overs then
// take longer than the work on the lines. Lines split into their fields and
// built anew take about twice as long as the reading and writing of them,
// and the call goes on gaining up to five.
inline constexpr size_t kMostWorkers = 3;
inline constexpr size_t kMostFieldWorkers = 5;

// The plan of a call on a large file: up to `most_workers` workers, and never
// more than the processors the process may use less one for the caller
// itself; the one a ScopedBatchPlan forces on this thread instead, if any.
BatchPlan ChosenBatchPlan(size_t most_workers = kMostWorkers);
// True while a ScopedBatchPlan is installed on this thread: its plan then
// holds for every file, from its first bytes on, whatever its size.
bool BatchPlanForced();

// A call does the first bytes of whole lines itself and starts its workers
// only behind them, so that a source that fits in the reader's first buffer
// or two starts none; it has the source read ahead in blocks this large,
// fewer than usual, since the workers wait at the end of each block until
// the caller has taken the next.
inline constexpr size_t kSpreadAfter = 512 * 1024;
inline constexpr size_t kSpreadBlock = 1024 * 1024;

// Whether a call that has done `done` bytes of whole lines itself starts its
// workers now.
inline bool TimeToSpread(size_t done) { return BatchPlanForced() || done >= kSpreadAfter; }

// The test seam: while installed, the calls of this thread follow `plan`.
class ScopedBatchPlan {
 public:
  explicit ScopedBatchPlan(const BatchPlan& plan);
  ~ScopedBatchPlan();
  ScopedBatchPlan(const ScopedBatchPlan&) = delete;
  ScopedBatchPlan& operator=(const ScopedBatchPlan&) = delete;

 private:
  BatchPlan plan_;
  const BatchPlan* previous_;
};

class Batches {
 public:
  // Starts the plan's workers, the work of each made by `make`, with `areas`
  // output areas (at most BatchOut::kMaxAreas) of `room` bytes for every
  // batch. Nothing when the plan has no worker or no thread or memory can be
  // had: the caller then does the work itself. With fewer threads than
  // planned, those started do it.
  static std::unique_ptr<Batches> Start(const BatchPlan& plan, size_t areas, size_t room,
                                        const std::function<std::unique_ptr<BatchWork>()>& make);
  // Waits for the batches a worker holds, and ends the threads.
  ~Batches();
  Batches(const Batches&) = delete;
  Batches& operator=(const Batches&) = delete;

  // Cuts the whole lines of `bytes`, up to its last LF, into batches and
  // hands them to the workers; calls `done(lines, out)` on each batch in
  // turn, once it is worked on, while every call gives true. Gives the bytes
  // the batches cover, 0 when `bytes` holds no LF. Every batch is collected
  // before this returns.
  template <class Done>
  size_t Spread(std::string_view bytes, Done&& done);

  struct State;

 private:
  explicit Batches(std::unique_ptr<State> state);
  // The bytes of the next batch, with `left` bytes still to hand out.
  size_t BatchSize(size_t left) const;
  // Room for one more batch in flight.
  bool CanHand() const;
  bool InFlight() const;
  void Hand(std::string_view lines);
  // Waits for the oldest batch in flight; its lines and results stay valid
  // until the next Hand.
  const BatchOut& Collect(std::string_view& lines);
  size_t batch_;
  std::unique_ptr<State> state_;
};

// The end of the last line of the `size` bytes at `p`: just behind their last
// LF, or 0 when they hold none.
inline size_t EndOfLastLine(const char* p, size_t size) {
  for (size_t i = size; i > 0; --i)
    if (p[i - 1] == '\n') return i;
  return 0;
}

// Does the lines of a collected batch that its worker left to the caller, in
// their place: moves `in`, a reader whose Buffered() bytes start with the
// batch's `lines`, over the bytes the worker did (`out`), then over the
// rest up to the batch's end, through `whole(bytes, taken)`, which does the
// whole lines it can at the start of `bytes` and tells how many bytes it
// took, and through `record()`, which reads and does one record, wherever
// `whole` takes nothing. False as soon as either gives false.
template <class Reader, class Whole, class OneRecord>
bool DoLeftLines(Reader& in, std::string_view lines, const BatchOut& out, Whole&& whole,
                 OneRecord&& record) {
  in.Drop(out.taken);
  const char* const stop = lines.data() + lines.size();
  for (;;) {
    const std::string_view rest = in.Buffered();
    const size_t left = static_cast<size_t>(stop - rest.data());
    if (left == 0) return true;
    size_t taken = 0;
    if (!whole(rest.substr(0, left), taken)) return false;
    in.Drop(taken);
    if (taken == 0 && !record()) return false;
  }
}

template <class Done>
size_t Batches::Spread(std::string_view bytes, Done&& done) {
  const char* const base = bytes.data();
  const size_t cut = EndOfLastLine(base, bytes.size());
  size_t pos = 0;
  bool going = true;
  while (going && (pos < cut || InFlight())) {
    if (pos < cut && CanHand()) {
      // A batch ends behind the last LF of its first `size` bytes, or
      // behind the LF of a line that is longer than that.
      const size_t size = BatchSize(cut - pos);
      size_t end = cut;
      if (cut - pos > size) {
        const size_t last = EndOfLastLine(base + pos, size);
        if (last > 0) {
          end = pos + last;
        } else {
          const void* lf = std::memchr(base + pos + size, '\n', cut - pos - size);
          end = static_cast<size_t>(static_cast<const char*>(lf) - base) + 1;
        }
      }
      Hand(bytes.substr(pos, end - pos));
      pos = end;
      continue;
    }
    std::string_view lines;
    const BatchOut& out = Collect(lines);
    going = done(lines, out);
  }
  // The batches still in flight after a stop are waited for, unused.
  while (InFlight()) {
    std::string_view lines;
    Collect(lines);
  }
  return pos;
}

}  // namespace talvix
