// SPDX-License-Identifier: MIT
// cache_walk: prints the nanoseconds a step of a random walk over 4 MB
// takes, the median of five walks. 4 MB fits the last-level cache of any
// processor this suite runs on, so the figure is the cache's latency, some
// tens of nanoseconds at most, when the cache is ours. On a machine shared
// with other work (a virtual machine whose neighbours fill the cache) it
// reaches memory's own latency, 100 ns and more, and then every function
// that streams memory runs slower by a factor that the peers, which are
// mostly busy computing, do not share. The run prints it at its start and
// its end, beside the load average.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

int main() {
  constexpr size_t kBytes = 4 << 20;
  constexpr size_t kSlots = kBytes / sizeof(size_t);
  constexpr long kSteps = 4'000'000;
  // One cycle through every slot, in a fixed random order.
  std::vector<size_t> order(kSlots);
  std::iota(order.begin(), order.end(), size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937_64(1));
  std::vector<size_t> next(kSlots);
  for (size_t i = 0; i < kSlots; ++i) next[order[i]] = order[(i + 1) % kSlots];
  std::vector<double> walks;
  size_t at = order[0];
  for (int walk = 0; walk < 5; ++walk) {
    const auto start = std::chrono::steady_clock::now();
    for (long step = 0; step < kSteps; ++step) at = next[at];
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    walks.push_back(took.count() / kSteps);
  }
  std::sort(walks.begin(), walks.end());
  // The slot reached is looked at, so that the walk is kept; it is never
  // past the end.
  if (at >= kSlots) return 1;
  std::printf("%.1f\n", walks[walks.size() / 2]);
  return 0;
}
