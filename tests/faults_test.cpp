// Fault injection: every file-system operation of a writing call (open,
// create, read, write, close, rename, remove) fails in turn, one per run,
// until a run completes without the fault being reached. Every run that met
// its fault must report the function's failure value, keep every input file
// byte for byte, and leave no scratch file behind; the run that completes
// must equal a run without any fault.
#include <gtest/gtest.h>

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

class FaultWalk : public ::testing::TestWithParam<WriterCase> {};

TEST_P(FaultWalk, EveryFailureIsReportedAndLosesNothing) {
  const WriterCase& c = GetParam();
  TempDir clean_dir;
  c.WriteInputs(clean_dir);
  clean_dir.Write("out.txt", kOld);
  const int32_t clean = c.call(clean_dir, clean_dir / "out.txt");
  ASSERT_EQ(clean, c.success);
  const auto completed = Contents(clean_dir);

  long n = 0;
  for (;; ++n) {
    TempDir dir;
    c.WriteInputs(dir);
    dir.Write("out.txt", kOld);
    sys::FaultPlan plan{n};
    int32_t result;
    {
      sys::ScopedFaultPlan seam(plan);
      result = c.call(dir, dir / "out.txt");
    }
    if (plan.seen <= n) {
      // The fault was never reached: this run did all the call's operations.
      EXPECT_EQ(result, clean);
      EXPECT_EQ(Contents(dir), completed);
      break;
    }
    SCOPED_TRACE("operation " + std::to_string(n) + " failed");
    EXPECT_TRUE(c.IsFailure(result)) << "result " << result;
    for (const auto& [file, bytes] : c.inputs) EXPECT_EQ(ReadFile(dir / file), bytes) << file;
    for (const auto& [file, bytes] : Contents(dir)) {
      EXPECT_TRUE(c.inputs.count(file) || file == "out.txt") << "left behind: " << file;
    }
    if (!c.writes_bytes) {
      EXPECT_EQ(ReadFile(dir / "out.txt"), kOld);
    }
    if (n > 10000) FAIL() << "the walk does not end";
  }
  EXPECT_GT(n, 0) << "no file-system operation was counted";
}

INSTANTIATE_TEST_SUITE_P(Writers, FaultWalk, ::testing::ValuesIn(WriterCases()), WriterName);

// The record reader reports a read that fails after the first buffer as a
// failure, not as the end of the file: a copy of a large file whose second
// read fails is not a success.
TEST(FaultWalk, ReadErrorAfterTheFirstBufferIsAFailure) {
  TempDir dir;
  std::string big;
  while (big.size() < 600 * 1024) big += Filler(80) + "\r\n";
  std::string source = dir.Write("a.txt", big);
  for (long n : {2L, 3L}) {
    sys::FaultPlan plan{n};
    sys::ScopedFaultPlan seam(plan);
    EXPECT_EQ(Purge(source.c_str(), (dir / "out.txt").c_str(), 0), 0) << "operation " << n;
  }
}

}  // namespace
}  // namespace talvix::testing
