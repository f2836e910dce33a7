// SPDX-License-Identifier: MIT
// The kill test: a child process runs a writing call on files of several MB
// and is killed (SIGKILL) at a random moment, round after round. Afterwards
// the result's name holds its old contents or the complete new ones, a source
// the call rewrites holds its old lines or its complete new ones (and then
// the result is complete too), and no scratch file remains, but for the one
// instant between the new file's link and its rename over the old one: then
// the complete new result may stay under its scratch name, until the next
// call that replaces that file removes it.
//
// TALVIX_KILL_ROUNDS sets the rounds per call (2 by default, for the test
// run); tools/kill-test.sh runs many more and prints the figures of each
// call: rounds, how many were killed before the result took its name,
// between its link and its rename, and after, and how many ended by
// themselves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "writers.h"

namespace talvix::testing {
namespace {

constexpr const char* kOld = "old result\r\n";
constexpr size_t kInputSize = 4 * 1024 * 1024;

int Rounds() {
  const char* rounds = std::getenv("TALVIX_KILL_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 2;
}

void Write(const TempDir& dir, const std::map<std::string, std::string>& inputs) {
  for (const auto& [file, bytes] : inputs) dir.Write(file, bytes);
  dir.Write("out.txt", kOld);
}

class KillTest : public ::testing::TestWithParam<WriterCase> {};

// Runs the call in a child process, killed after `wait` unless that is
// negative; true when the child was killed. A child that ends by itself must
// succeed unless `any_end`.
bool RunChild(const WriterCase& c, const TempDir& dir, std::chrono::microseconds wait,
              bool any_end = false) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(c.IsFailure(c.call(dir, dir / "out.txt")) ? 1 : 0);
  EXPECT_GE(child, 0);
  if (wait.count() >= 0) {
    std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  const bool killed = WIFSIGNALED(status);
  if (!killed && !any_end) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  return killed;
}

TEST_P(KillTest, LeavesOldOrCompleteNewContentsAndNoScratch) {
  const WriterCase& c = GetParam();
  const auto inputs = RepeatedInputs(c, kInputSize);
  // A run that is not killed gives the new contents, and how long a child
  // takes.
  std::map<std::string, std::string> completed;
  std::chrono::steady_clock::duration took;
  {
    TempDir dir;
    Write(dir, inputs);
    const auto start = std::chrono::steady_clock::now();
    RunChild(c, dir, std::chrono::microseconds(-1));
    took = std::chrono::steady_clock::now() - start;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      completed[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  const std::string& new_result = completed.at("out.txt");
  ASSERT_NE(new_result, kOld);
  // Kills fall anywhere from the start to a little after that run's end.
  std::mt19937_64 pick(std::random_device{}());
  const auto most = std::chrono::duration_cast<std::chrono::microseconds>(took * 13 / 10).count();
  std::uniform_int_distribution<long> moment(0, most > 0 ? most : 1);
  int before = 0, linked = 0, after = 0, finished = 0;
  for (int round = 0; round < Rounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    Write(dir, inputs);
    const bool killed = RunChild(c, dir, std::chrono::microseconds(moment(pick)));
    const std::string now = ReadFile(dir / "out.txt");
    EXPECT_TRUE(now == kOld || now == new_result) << "the result is a part: " << now.size();
    for (const auto& [file, bytes] : inputs) {
      const std::string source = ReadFile(dir / file);
      const bool rewritten = completed.count(file) && source == completed.at(file);
      EXPECT_TRUE(source == bytes || rewritten) << file << " lost lines";
      if (rewritten && source != bytes) {
        EXPECT_EQ(now, new_result) << "lines of " << file;
      }
    }
    // The one file that may stay: the complete new result (or rewritten
    // source) under its scratch name, from a kill between its link and its
    // rename over the old one.
    bool between = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (killed && !between && name.rfind(".talvix-", 0) == 0) {
        // The new contents of a name that still holds its old ones.
        const std::string bytes = ReadFile(entry.path().string());
        between = now == kOld && bytes == new_result;
        for (const auto& [file, old] : inputs)
          between = between || (completed.count(file) && bytes == completed.at(file) &&
                                bytes != old && ReadFile(dir / file) == old);
        if (between) continue;
      }
      EXPECT_TRUE(inputs.count(name) || name == "out.txt") << "left behind: " << name;
    }
    if (between) {
      // The leftover is nobody's now: the next call takes its name (its
      // inputs may be rewritten already, and it may fail on them).
      RunChild(c, dir, std::chrono::microseconds(-1), true);
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".talvix-", 0), 0u)
            << "left behind by the next call: " << entry.path();
    }
    if (!killed) {
      ++finished;
    } else if (between) {
      ++linked;
    } else if (now == kOld) {
      ++before;
    } else {
      ++after;
    }
  }
  std::printf(
      "kill test: %s: %d rounds, killed %d before the result took its name, %d between its link "
      "and its rename, %d after; %d ended by themselves; a run takes %.1f ms\n",
      c.name, Rounds(), before, linked, after, finished,
      std::chrono::duration<double, std::milli>(took).count());
}

INSTANTIATE_TEST_SUITE_P(Writers, KillTest, ::testing::ValuesIn(WritingCases()), WriterName);

}  // namespace
}  // namespace talvix::testing
