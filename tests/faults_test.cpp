// SPDX-License-Identifier: MIT
// Fault injection: every file-system operation of a writing call (open,
// create, read, write, close, rename, remove) fails in turn, one per run,
// until a run completes without the fault being reached. Every run that met
// its fault must report the function's failure value, keep every input file
// byte for byte, and leave no scratch file behind; the run that completes
// must equal a run without any fault.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "sysfiles.h"
#include "writers.h"

namespace talvix::testing {
namespace {

// Every entry of the folder: a file with its bytes, a directory as "<dir>".
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::map<std::string, std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    all[name] = entry.is_directory() ? "<dir>" : ReadFile(entry.path().string());
  }
  return all;
}

constexpr const char* kOld = "old result\r\n";

// The inputs of a case, each repeated until it is larger than `at_least`
// bytes (0: as they are).
std::map<std::string, std::string> Inputs(const WriterCase& c, size_t at_least) {
  std::map<std::string, std::string> inputs = c.inputs;
  for (auto& [file, bytes] : inputs) {
    std::string once = bytes;
    while (bytes.size() <= at_least) bytes += once;
  }
  return inputs;
}

void Write(const TempDir& dir, const std::map<std::string, std::string>& inputs) {
  for (const auto& [file, bytes] : inputs) dir.Write(file, bytes);
  dir.Write("out.txt", kOld);
}

// Walks the fault over every operation of the call on these inputs.
void Walk(const WriterCase& c, const std::map<std::string, std::string>& inputs, int32_t clean,
          const std::map<std::string, std::string>& completed) {
  long n = 0;
  for (;; ++n) {
    TempDir dir;
    Write(dir, inputs);
    sys::FaultPlan plan{n};
    Outcome<int32_t> result = 0;
    {
      sys::ScopedFaultPlan seam(plan);
      result = c.call(dir, dir / "out.txt");
    }
    if (plan.seen <= n) {
      // The fault was never reached: this run did all the call's operations.
      EXPECT_EQ(result.value, clean);
      EXPECT_FALSE(result.failed());
      EXPECT_TRUE(Contents(dir) == completed) << "the completed run differs";
      break;
    }
    SCOPED_TRACE("operation " + std::to_string(n) + " failed");
    EXPECT_TRUE(c.IsFailure(result)) << "result " << result.value;
    // The failed operation is the reason given.
    EXPECT_EQ(result.failure.kind, Failure::Kind::kSystem);
    EXPECT_EQ(result.failure.error, EIO);
    for (const auto& [file, bytes] : inputs) EXPECT_TRUE(ReadFile(dir / file) == bytes) << file;
    for (const auto& [file, bytes] : Contents(dir)) {
      EXPECT_TRUE(inputs.count(file) || file == "out.txt") << "left behind: " << file;
    }
    if (!c.writes_bytes) {
      EXPECT_EQ(ReadFile(dir / "out.txt"), kOld);
    }
    if (n > 10000) FAIL() << "the walk does not end";
  }
  EXPECT_GT(n, 0) << "no file-system operation was counted";
}

class FaultWalk : public ::testing::TestWithParam<WriterCase> {};

TEST_P(FaultWalk, EveryFailureIsReportedAndLosesNothing) {
  const WriterCase& c = GetParam();
  TempDir clean_dir;
  Write(clean_dir, c.inputs);
  const int32_t clean = c.call(clean_dir, clean_dir / "out.txt").value;
  ASSERT_EQ(clean, c.success);
  Walk(c, c.inputs, clean, Contents(clean_dir));
}

// Files larger than the buffers of the readers and writers, so that reads
// and writes in the middle of a file fail too.
TEST_P(FaultWalk, FilesBeyondOneBuffer) {
  const WriterCase& c = GetParam();
  const auto inputs = Inputs(c, 600 * 1024);
  TempDir clean_dir;
  Write(clean_dir, inputs);
  const Outcome<int32_t> clean = c.call(clean_dir, clean_dir / "out.txt");
  ASSERT_FALSE(c.IsFailure(clean));
  Walk(c, inputs, clean.value, Contents(clean_dir));
}

INSTANTIATE_TEST_SUITE_P(Writers, FaultWalk, ::testing::ValuesIn(WriterCases()), WriterName);

}  // namespace
}  // namespace talvix::testing
