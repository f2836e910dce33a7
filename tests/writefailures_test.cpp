// SPDX-License-Identifier: MIT
// Every writing call on a target it cannot write: a full disk (a device that
// refuses every write, and a file-size limit), a folder that does not exist,
// and a directory where the file should be. Each reports its failure value,
// keeps its inputs, leaves no scratch file, and leaves a directory in the
// target's place with its files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "writers.h"

namespace talvix::testing {
namespace {

// Nothing but the inputs, and the names the case expects, stays in the folder.
void ExpectOnlyInputs(const TempDir& dir, const WriterCase& c,
                      std::initializer_list<const char*> also) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    bool known = c.inputs.count(name) > 0;
    for (const char* a : also) known = known || name == a;
    EXPECT_TRUE(known) << "left behind: " << name;
  }
}

void ExpectInputsKept(const TempDir& dir, const WriterCase& c) {
  for (const auto& [file, bytes] : c.inputs) EXPECT_EQ(ReadFile(dir / file), bytes) << file;
}

// The result of a run in a fresh folder with a writable target, and the
// bytes it writes there.
std::pair<int32_t, std::string> CleanRun(const WriterCase& c) {
  TempDir dir;
  c.WriteInputs(dir);
  int32_t result = c.call(dir, dir / "out.txt").value;
  return {result, ReadFile(dir / "out.txt")};
}

class WriteFailures : public ::testing::TestWithParam<WriterCase> {
 protected:
  void SetUp() override {
    std::tie(clean_, clean_bytes_) = CleanRun(GetParam());
    ASSERT_EQ(clean_, GetParam().success);
  }
  int32_t clean_ = 0;
  std::string clean_bytes_;
};

TEST_P(WriteFailures, MissingFolder) {
  const WriterCase& c = GetParam();
  TempDir dir;
  c.WriteInputs(dir);
  EXPECT_TRUE(c.IsFailure(c.call(dir, dir / "missing/out.txt")));
  ExpectInputsKept(dir, c);
  ExpectOnlyInputs(dir, c, {});
}

TEST_P(WriteFailures, DirectoryInPlaceOfTheFile) {
  const WriterCase& c = GetParam();
  TempDir dir;
  c.WriteInputs(dir);
  ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);
  dir.Write("out/keep.txt", "kept\r\n");
  EXPECT_TRUE(c.IsFailure(c.call(dir, dir / "out")));
  ExpectInputsKept(dir, c);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));
  EXPECT_EQ(ReadFile(dir / "out/keep.txt"), "kept\r\n");
  ExpectOnlyInputs(dir, c, {"out"});
}

// A device that refuses every write with "no space left": written into, never
// renamed over, and its refusal is the call's failure. The test makes a
// device node of its own in the folder when it can, so that no fault could
// replace the system's. A rename (which writes no bytes) moves its file onto
// the name as it would onto any other.
TEST_P(WriteFailures, FullDevice) {
  const WriterCase& c = GetParam();
  TempDir dir;
  c.WriteInputs(dir);
  std::string full = "/dev/full";
  if (::geteuid() == 0) {
    full = dir / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
      GTEST_SKIP() << "cannot make a device node";
  } else if (!c.writes_bytes) {
    GTEST_SKIP() << "a rename onto the system's device needs a device of the test's own";
  }
  const Outcome<int32_t> result = c.call(dir, full);
  struct stat st;
  ASSERT_EQ(::stat(full.c_str(), &st), 0);
  if (c.writes_bytes) {
    // The bytes went to the device and were refused, for the device's reason.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    EXPECT_TRUE(c.IsFailure(result)) << "result " << result.value;
    EXPECT_EQ(result.failure.error, ENOSPC);
    ExpectInputsKept(dir, c);
  } else {
    EXPECT_EQ(result.value, clean_);
    EXPECT_EQ(ReadFile(full), clean_bytes_);
  }
  ExpectOnlyInputs(dir, c, {"full"});
}

// A file-size limit of a few bytes, with the signal it raises ignored, so
// that every write beyond it fails with "file too large".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  struct rlimit saved_;
  void (*previous_)(int);
};

TEST_P(WriteFailures, FileSizeLimit) {
  const WriterCase& c = GetParam();
  TempDir dir;
  c.WriteInputs(dir);
  Outcome<int32_t> result = 0;
  {
    FileSizeLimit limit(6);
    result = c.call(dir, dir / "out.txt");
  }
  if (c.writes_bytes) {
    EXPECT_TRUE(c.IsFailure(result)) << "result " << result.value;
    EXPECT_EQ(result.failure.error, EFBIG);
    ExpectInputsKept(dir, c);
  } else {
    EXPECT_EQ(result.value, clean_);
  }
  ExpectOnlyInputs(dir, c, {"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFailures, ::testing::ValuesIn(WriterCases()), WriterName);

}  // namespace
}  // namespace talvix::testing
