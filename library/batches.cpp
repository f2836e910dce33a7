// SPDX-License-Identifier: MIT
#include "batches.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "sysfiles.h"

namespace talvix {
namespace {

constexpr size_t kUsualBatch = 128 * 1024;

// Tells the processor that this thread waits for another one: it then lets
// the other thread of its core run, and spends less power, for some tens of
// cycles. A call of the system to the same end would cost far more.
inline void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The plan a ScopedBatchPlan forces on this thread, or none. A test seam, as
// the fault plan of the file layer is.
thread_local const BatchPlan* forced_plan = nullptr;

// The processors the process may use less one for the caller.
size_t SpareProcessors() {
  const int processors = sys::UsableProcessors();
  return processors > 1 ? static_cast<size_t>(processors - 1) : 0;
}

}  // namespace

BatchPlan ChosenBatchPlan(size_t most_workers) {
  if (forced_plan != nullptr) return *forced_plan;
  static const size_t spare = SpareProcessors();
  return BatchPlan{spare < most_workers ? spare : most_workers, kUsualBatch, 0};
}

bool BatchPlanForced() { return forced_plan != nullptr; }

ScopedBatchPlan::ScopedBatchPlan(const BatchPlan& plan) : plan_(plan), previous_(forced_plan) {
  forced_plan = &plan_;
}

ScopedBatchPlan::~ScopedBatchPlan() { forced_plan = previous_; }

// The batches go round the slots in the order they are handed out: counted
// from the start, batch n is in slot n % slots. Workers take them in that
// order, and the caller collects them in it; a caller that would wait for a
// batch takes the next one not taken yet and does it itself meanwhile.
//
// Waking a thread that sleeps costs more than a small batch takes: a thread
// that finds nothing to do first looks again for a while, and sleeps only
// after that.
struct Batches::State {
  struct Slot {
    std::string_view lines;
    BatchOut out;
    std::atomic<bool> done{false};
  };

  State(size_t slot_count, size_t area_count, size_t area_room, std::unique_ptr<char[]> m)
      : slots(slot_count), memory(std::move(m)) {
    for (size_t i = 0; i < slot_count; ++i) {
      slots[i].out.room = area_room;
      for (size_t a = 0; a < area_count; ++a)
        slots[i].out.area[a] = memory.get() + (i * area_count + a) * area_room;
    }
  }

  // The slot of batch `n`, counted from the start.
  Slot& SlotOf(uint64_t n) { return slots[static_cast<size_t>(n % slots.size())]; }

  // Looks at `ready` for a while, and gives whether it came true.
  template <class Ready>
  static bool LookAgain(Ready&& ready) {
    const auto until = std::chrono::steady_clock::now() + kLookFor;
    for (;;) {
      for (int i = 0; i < 64; ++i) {
        if (ready()) return true;
        PauseBriefly();
      }
      if (std::chrono::steady_clock::now() >= until) return ready();
    }
  }

  // The next batch not taken yet, now taken, or null when there is none.
  Slot* TakeNext() {
    std::lock_guard<std::mutex> lock(mutex);
    const uint64_t next = taken.load(std::memory_order_relaxed);
    if (stop || next == handed_out.load(std::memory_order_relaxed)) return nullptr;
    taken.store(next + 1, std::memory_order_relaxed);
    return &SlotOf(next);
  }

  void Do(BatchWork& work, Slot& slot) {
    slot.out.taken = work.Take(slot.lines, slot.out);
    {
      // Set under the lock, so that a caller about to sleep on it sees it.
      std::lock_guard<std::mutex> lock(mutex);
      slot.done.store(true, std::memory_order_release);
    }
    finished.notify_all();
  }

  void Run(BatchWork& work) {
    for (;;) {
      Slot* slot = TakeNext();
      if (slot == nullptr) {
        LookAgain([&] {
          return stopping.load(std::memory_order_relaxed) ||
                 handed_out.load(std::memory_order_relaxed) > taken.load(std::memory_order_relaxed);
        });
        std::unique_lock<std::mutex> lock(mutex);
        handed.wait(lock, [&] {
          return stop ||
                 taken.load(std::memory_order_relaxed) < handed_out.load(std::memory_order_relaxed);
        });
        if (stop) return;
        const uint64_t next = taken.load(std::memory_order_relaxed);
        taken.store(next + 1, std::memory_order_relaxed);
        slot = &SlotOf(next);
      }
      Do(work, *slot);
    }
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    stopping.store(true, std::memory_order_release);
    handed.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
  }

  static constexpr std::chrono::microseconds kLookFor{20};

  std::vector<Slot> slots;
  std::unique_ptr<char[]> memory;
  std::vector<std::unique_ptr<BatchWork>> works;  // the workers', and last the caller's
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable handed;    // a batch for the workers, or the stop
  std::condition_variable finished;  // a batch done
  // Batches handed out so far: changed under the lock only, and looked at
  // without it by a thread that looks again.
  std::atomic<uint64_t> handed_out{0};
  std::atomic<uint64_t> taken{0};  // batches taken so far; likewise
  bool stop = false;               // under the lock
  std::atomic<bool> stopping{false};
  uint64_t collected = 0;  // the caller's: batches collected so far
};

Batches::Batches(std::unique_ptr<State> state) : state_(std::move(state)) {}

Batches::~Batches() { state_->Stop(); }

std::unique_ptr<Batches> Batches::Start(const BatchPlan& plan, size_t areas, size_t room,
                                        const std::function<std::unique_ptr<BatchWork>()>& make) {
  if (plan.workers == 0 || plan.batch == 0 || areas == 0 || areas > BatchOut::kMaxAreas)
    return nullptr;
  // Four batches a worker, and one the caller collects: a worker that is
  // kept off its processor for a while, or the caller busy with a batch of
  // its own, leaves the others batches enough to go on with.
  const size_t slots = 4 * plan.workers + 1;
  std::unique_ptr<char[]> memory(new (std::nothrow) char[slots * areas * room]);
  if (!memory) return nullptr;
  auto state = std::make_unique<State>(slots, areas, room, std::move(memory));
  for (size_t i = 0; i <= plan.workers; ++i) state->works.push_back(make());
  for (size_t i = 0; i < plan.workers; ++i) {
    try {
      state->threads.emplace_back(&State::Run, state.get(), std::ref(*state->works[i]));
    } catch (const std::system_error&) {
      break;
    }
  }
  if (state->threads.empty()) return nullptr;
  std::unique_ptr<Batches> batches(new Batches(std::move(state)));
  batches->batch_ = plan.batch;
  return batches;
}

// The batches grow smaller towards the end of the bytes, down to an eighth
// of the usual, so that the threads finish their last ones at about the
// same time: the caller waits for them before it can hand out the lines of
// the next bytes read.
size_t Batches::BatchSize(size_t left) const {
  const size_t share = left / (2 * (state_->threads.size() + 1));
  if (share >= batch_) return batch_;
  const size_t least = batch_ / 8 > 0 ? batch_ / 8 : 1;
  return share > least ? share : least;
}

bool Batches::CanHand() const {
  return state_->handed_out.load(std::memory_order_relaxed) - state_->collected <
         state_->slots.size();
}

bool Batches::InFlight() const {
  return state_->handed_out.load(std::memory_order_relaxed) > state_->collected;
}

void Batches::Hand(std::string_view lines) {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const uint64_t n = s.handed_out.load(std::memory_order_relaxed);
    State::Slot& slot = s.SlotOf(n);
    slot.lines = lines;
    slot.done.store(false, std::memory_order_relaxed);
    s.handed_out.store(n + 1, std::memory_order_release);
  }
  s.handed.notify_one();
}

const BatchOut& Batches::Collect(std::string_view& lines) {
  State& s = *state_;
  State::Slot& slot = s.SlotOf(s.collected);
  const auto done = [&] { return slot.done.load(std::memory_order_acquire); };
  while (!done()) {
    if (State::Slot* other = s.TakeNext()) {
      s.Do(*s.works.back(), *other);
      continue;
    }
    if (State::LookAgain(done)) break;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.finished.wait(lock, done);
  }
  ++s.collected;
  lines = slot.lines;
  return slot.out;
}

}  // namespace talvix
