// SPDX-License-Identifier: MIT
// Fault injection: every file-system operation of a writing call (open,
// create, read, write, close, lock, change of owner or mode, link, rename,
// copy in place, remove) fails in turn, one per run, until a run completes
// without the fault being reached. Every run that met its fault must report
// the function's failure value, keep every input file byte for byte (or, for
// a source the call rewrites, hold its old lines or its complete new ones),
// and leave the result's old contents or its complete new ones, and no
// scratch file; the run that completes must equal a run without any fault.
// The result is a plain file, a symbolic link, or one of two hard links (it
// is then copied in place, and a copy that fails half-way keeps the complete
// new contents in a scratch file of their own), or a plain file whose own
// scratch name holds what a killed writer left (which goes, or stays whole).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

constexpr const char* kLeftover = "left by a killed writer\r\n";

// How the result's name stands before the call.
enum class Shape { kPlain, kLink, kHardLink, kLeftover };

// The name under which the result's contents are found.
const char* ContentsName(Shape shape) { return shape == Shape::kLink ? "real.txt" : "out.txt"; }

void Write(const TempDir& dir, const std::map<std::string, std::string>& inputs,
           Shape shape = Shape::kPlain) {
  for (const auto& [file, bytes] : inputs) dir.Write(file, bytes);
  dir.Write(ContentsName(shape), kOld);
  if (shape == Shape::kLink) std::filesystem::create_symlink("real.txt", dir / "out.txt");
  if (shape == Shape::kHardLink)
    std::filesystem::create_hard_link(dir / "out.txt", dir / "second.txt");
  if (shape == Shape::kLeftover)
    dir.Write(std::filesystem::path(sys::ScratchNameOf(dir / "out.txt")).filename().string(),
              kLeftover);
}

bool IsScratch(const std::string& name) { return name.rfind(".talvix-", 0) == 0; }

// Walks the fault over every operation of the call on these inputs.
void Walk(const WriterCase& c, const std::map<std::string, std::string>& inputs, int32_t clean,
          const std::map<std::string, std::string>& completed, Shape shape = Shape::kPlain) {
  const std::string result_name = ContentsName(shape);
  const std::string& new_result = completed.at(result_name);
  long n = 0;
  for (;; ++n) {
    TempDir dir;
    Write(dir, inputs, shape);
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
    auto rewritten = [&](const std::string& file) {
      return std::find(c.rewritten.begin(), c.rewritten.end(), file) != c.rewritten.end();
    };
    for (const auto& [file, bytes] : inputs) {
      const std::string now = ReadFile(dir / file);
      EXPECT_TRUE(now == bytes || (rewritten(file) && c.writes_bytes && now == completed.at(file)))
          << file;
    }
    const std::string now = ReadFile(dir / result_name);
    const bool whole = now == kOld || now == new_result;
    // A source that has lost its lines already has them in the result.
    for (const std::string& file : c.rewritten) {
      if (c.writes_bytes && ReadFile(dir / file) != inputs.at(file)) {
        EXPECT_EQ(now, new_result);
      }
    }
    bool kept = false;  // the complete new contents of a failed copy in place
    for (const auto& [file, bytes] : Contents(dir)) {
      if (IsScratch(file) && shape == Shape::kHardLink && bytes == new_result) {
        kept = true;
        continue;
      }
      if (IsScratch(file) && shape == Shape::kLeftover && bytes == kLeftover) continue;
      EXPECT_TRUE(inputs.count(file) || file == "out.txt" || file == "real.txt" ||
                  file == "second.txt")
          << "left behind: " << file;
    }
    if (c.writes_bytes) {
      EXPECT_TRUE(whole || kept) << "the result is a part: " << now.size() << " bytes";
    } else {
      EXPECT_EQ(now, kOld);
    }
    if (shape == Shape::kLink) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.txt"));
    }
    if (shape == Shape::kHardLink) {
      EXPECT_EQ(ReadFile(dir / "second.txt"), now);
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
// and writes in the middle of a file fail too; the readers read them ahead.
TEST_P(FaultWalk, FilesBeyondOneBuffer) {
  const WriterCase& c = GetParam();
  const auto inputs = RepeatedInputs(c, 600 * 1024);
  TempDir clean_dir;
  Write(clean_dir, inputs);
  const Outcome<int32_t> clean = c.call(clean_dir, clean_dir / "out.txt");
  ASSERT_FALSE(c.IsFailure(clean));
  Walk(c, inputs, clean.value, Contents(clean_dir));
}

// A result behind a symbolic link, a result with a second hard link, which
// is copied in place (with a file beyond one buffer, so that the copy itself
// fails half-way), and a result whose scratch name a killed writer left
// taken.
class ShapedFaultWalk : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ShapedFaultWalk, ResultBehindALinkWithASecondNameOrALeftover) {
  const WriterCase& c = GetParam();
  for (Shape shape : {Shape::kLink, Shape::kHardLink, Shape::kLeftover}) {
    SCOPED_TRACE(shape == Shape::kLink       ? "symbolic link"
                 : shape == Shape::kHardLink ? "hard link"
                                             : "leftover at the scratch name");
    const auto inputs = RepeatedInputs(c, shape == Shape::kLink ? 0 : 600 * 1024);
    TempDir clean_dir;
    Write(clean_dir, inputs, shape);
    const int32_t clean = c.call(clean_dir, clean_dir / "out.txt").value;
    ASSERT_FALSE(c.IsFailure(clean));
    Walk(c, inputs, clean, Contents(clean_dir), shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, FaultWalk, ::testing::ValuesIn(WriterCases()), WriterName);

INSTANTIATE_TEST_SUITE_P(Writers, ShapedFaultWalk, ::testing::ValuesIn(WritingCases()), WriterName);

}  // namespace
}  // namespace talvix::testing
