// SPDX-License-Identifier: MIT
// cache_walk: how long a step of a random walk over 4 MB takes. 4 MB fits
// the last-level cache of any processor this suite runs on, so the figure is
// the cache's latency, some tens of nanoseconds at most, when the cache is
// ours. On a machine shared with other work (a virtual machine whose
// neighbours fill the cache) it reaches memory's own latency, 100 ns and
// more, and then every function that streams memory runs slower by a factor
// that the peers, which are mostly busy computing, do not share. That state
// may come and go within seconds.
//
//   cache_walk                  the nanoseconds a step, the median of five
//                               walks of 4,000,000 steps
//   cache_walk --best           the fewest nanoseconds a step of the short
//                               walks of ten seconds: the machine's best
//   cache_walk --under NS [S]   walks short walks until one takes under NS
//                               nanoseconds a step, for S seconds at most
//                               (default 20); exits with 0 once one did, 3
//                               when the time ran out
//   cache_walk --near FILE [S]  the same, under 1.5 times the fewest
//                               nanoseconds written in FILE; a walk that
//                               takes fewer writes its own figure there.
//                               A missing FILE counts as no figure yet, so
//                               the first walk sets it. Calls that share FILE
//                               thus wait for the best the machine has shown
//                               them, even when it was slow at first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Walk {
 public:
  // One cycle through every slot, in a fixed random order.
  Walk() : next_(kSlots) {
    std::vector<size_t> order(kSlots);
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937_64(1));
    for (size_t i = 0; i < kSlots; ++i) next_[order[i]] = order[(i + 1) % kSlots];
    at_ = order[0];
  }

  // The nanoseconds a step of `steps` steps took.
  double Step(long steps) {
    const Clock::time_point start = Clock::now();
    for (long step = 0; step < steps; ++step) at_ = next_[at_];
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    return took.count() / static_cast<double>(steps);
  }

  // The slot reached, which is never past the end: looking at it keeps the
  // walk from being left out.
  bool Sound() const { return at_ < kSlots; }

 private:
  static constexpr size_t kSlots = (4 << 20) / sizeof(size_t);
  std::vector<size_t> next_;
  size_t at_ = 0;
};

// A short walk: about 10 ms where the cache is ours.
constexpr long kShortSteps = 500'000;

Clock::time_point After(const char* seconds) {
  const double most = seconds != nullptr ? std::atof(seconds) : 20.0;
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(most));
}

double ReadBest(const char* path) {
  double best = std::numeric_limits<double>::infinity();
  std::ifstream in(path);
  if (!(in >> best) || best <= 0) return std::numeric_limits<double>::infinity();
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  Walk walk;
  if (argc == 1) {
    std::vector<double> walks;
    for (int i = 0; i < 5; ++i) walks.push_back(walk.Step(4'000'000));
    std::sort(walks.begin(), walks.end());
    std::printf("%.1f\n", walks[walks.size() / 2]);
    return walk.Sound() ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--best") == 0) {
    double best = walk.Step(kShortSteps);
    for (const Clock::time_point end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;)
      best = std::min(best, walk.Step(kShortSteps));
    std::printf("%.1f\n", best);
    return walk.Sound() ? 0 : 1;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--under") == 0) {
    const double under = std::atof(argv[2]);
    const Clock::time_point end = After(argc == 4 ? argv[3] : nullptr);
    do {
      if (walk.Step(kShortSteps) < under) return walk.Sound() ? 0 : 1;
    } while (Clock::now() < end);
    return 3;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--near") == 0) {
    const char* path = argv[2];
    double best = ReadBest(path);
    const Clock::time_point end = After(argc == 4 ? argv[3] : nullptr);
    do {
      const double took = walk.Step(kShortSteps);
      if (took < best) {
        best = took;
        std::ofstream(path) << took << '\n';
      }
      if (took < best * 1.5) return walk.Sound() ? 0 : 1;
    } while (Clock::now() < end);
    return 3;
  }
  std::fprintf(stderr,
               "usage: cache_walk [--best | --under NS [SECONDS] | --near FILE [SECONDS]]\n");
  return 2;
}
