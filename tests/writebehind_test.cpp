// SPDX-License-Identifier: MIT
// Writing behind against writing plain: the same bytes, with each way of
// writing (text, records, lines, raw bytes larger than the buffer, a room
// filled in place) at every place around the edges of the areas written
// behind. The file is sent out to the disk as it goes only where the commit
// would write it all out at the end. Under the fault seam every failed step
// is reported whichever way the file is written, and the old result stays
// whole; a failing device reports the system's reason; a FIFO and a device
// take the bytes directly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "fixtures.h"
#include "records.h"
#include "sysfiles.h"

namespace talvix {
namespace {

using testing::Filler;
using testing::ReadFile;
using testing::TempDir;

constexpr size_t kBuffer = TextWriter::kRoomMax;  // the smallest buffer

// The ways of writing that the script puts at an edge.
enum class Call { kText, kRecord, kLines, kLargeRaw, kRoom };
constexpr Call kCalls[] = {Call::kText, Call::kRecord, Call::kLines, Call::kLargeRaw, Call::kRoom};

// Enough for every area edge that a forced writer meets.
constexpr size_t kForcedTotal = 8 * kBuffer;
// Enough for a writer left to choose to start writing behind.
constexpr size_t kChosenTotal = TextWriter::kBehindAfter + 2 * kBuffer;

// Raw bytes up to `at`, the call, then records up to `total` bytes.
void Script(TextWriter& out, size_t at, Call call, size_t total = kForcedTotal) {
  out.WriteRaw(Filler(at));
  size_t written = at;
  switch (call) {
    case Call::kText:
      out.Write("ab\ncd\n\n");
      written += 10;
      break;
    case Call::kRecord:
      out.WriteRecord(Filler(1000, 'r') + "\n");
      written += 1002;
      break;
    case Call::kLines:
      out.WriteLines("x\r\ny\n\r\nz\r\r\n");
      written += 14;
      break;
    case Call::kLargeRaw:
      out.WriteRaw(Filler(kBuffer + 5, 'L'));
      written += kBuffer + 5;
      break;
    case Call::kRoom: {
      char* room = out.Room(300);
      std::memset(room, 'm', 300);
      out.Commit(room + 300);
      written += 300;
      break;
    }
  }
  for (; written < total; written += 52) out.WriteRecord(Filler(50) + "\n");
}

struct Written {
  bool closed = false;
  bool behind = false;  // was writing behind before the close
  int error = 0;
  bool out = false;  // was sending the file out to the disk as it went
};

Written WriteWith(const std::string& path, Writing writing, size_t at, Call call,
                  size_t total = kForcedTotal) {
  TextWriter out(kBuffer, writing);
  Written got;
  if (!out.Create(path.c_str())) return {false, false, out.error()};
  Script(out, at, call, total);
  got.behind = out.WritingBehind();
  got.out = out.WritingOut();
  got.closed = out.Close();
  got.error = out.error();
  return got;
}

TEST(WriteBehind, SameBytesAsPlainAtEveryAreaEdge) {
  TempDir dir;
  const std::string plain = dir / "plain.txt";
  const std::string behind = dir / "behind.txt";
  for (Call call : kCalls) {
    for (size_t edge : {kBuffer, 2 * kBuffer}) {
      for (size_t at = edge - 3; at <= edge + 2; ++at) {
        SCOPED_TRACE("call " + std::to_string(static_cast<int>(call)) + " at " +
                     std::to_string(at));
        ASSERT_TRUE(WriteWith(plain, Writing::kPlain, at, call).closed);
        const Written got = WriteWith(behind, Writing::kBehind, at, call);
        ASSERT_TRUE(got.closed);
        EXPECT_TRUE(got.behind);
        ASSERT_EQ(ReadFile(behind), ReadFile(plain));
      }
    }
  }
}

// A writer left to choose writes behind once a regular file has taken
// kBehindAfter bytes, and the same bytes as plain; a smaller result, a
// device and a FIFO are written plain.
TEST(WriteBehind, ChosenForRegularFilesPastTheLimit) {
  TempDir dir;
  const std::string path = dir / "out.txt";
  TextWriter out(kBuffer);
  ASSERT_TRUE(out.Create(path.c_str()));
  out.WriteRaw(Filler(TextWriter::kBehindAfter - 1));
  EXPECT_FALSE(out.WritingBehind());
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(path), Filler(TextWriter::kBehindAfter - 1));
  for (Call call : kCalls) {
    TextWriter chosen(kBuffer);
    ASSERT_TRUE(chosen.Create(path.c_str()));
    Script(chosen, kBuffer - 1, call, kChosenTotal);
    EXPECT_TRUE(chosen.WritingBehind());
    ASSERT_TRUE(chosen.Close());
    const std::string got = ReadFile(path);
    ASSERT_TRUE(WriteWith(path, Writing::kPlain, kBuffer - 1, call, kChosenTotal).closed);
    EXPECT_EQ(got, ReadFile(path));
  }
  TextWriter device(kBuffer);
  ASSERT_TRUE(device.Create("/dev/null"));
  Script(device, 10, Call::kText);
  EXPECT_FALSE(device.WritingBehind());
  EXPECT_TRUE(device.Close());
}

// True for a folder on ext4, which writes a file out to the disk when a
// rename replaces another with it.
bool OnExt4(const std::string& path) {
  struct statfs fs;
  return ::statfs(path.c_str(), &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0xEF53;
}

// A new name, or a file system that writes files out on its own time, is
// left to the system; a file replaced on ext4 is sent out as it is written,
// and the cache of the old file goes meanwhile, except for a source, which
// is read all the while. The bytes are those of the plain writer.
TEST(WriteBehind, SendsOutOnlyWhereTheCommitWouldWriteAllOut) {
  TempDir dir;
  TempDir other;
  const std::string plain = other / "plain.txt";
  ASSERT_TRUE(WriteWith(plain, Writing::kPlain, kBuffer + 1, Call::kLines).closed);
  const bool ext4 = OnExt4(dir.path());
  struct Case {
    const char* what;
    std::string path;
    bool exists;
    bool source;
    bool sent;
  };
  // clang-format off
  const Case cases[] = {
      {"a new name",        dir / "new.txt",       false, false, false},
      {"an old result",     dir / "old.txt",       true,  false, ext4},
      {"a source",          dir / "source.txt",    true,  true,  ext4},
      {"a file in memory",  "/dev/shm/talvix-writebehind-" + std::to_string(::getpid()),
                                                   true,  false, OnExt4("/dev/shm")},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.path.rfind("/dev/shm/", 0) == 0 && ::access("/dev/shm", W_OK) != 0) continue;
    if (c.exists) {
      const int fd = ::open(c.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "old\r\n", 5), 5);
      ::close(fd);
    }
    {
      sys::Replacement replacement;
      ASSERT_TRUE(replacement.Begin(c.path.c_str(),
                                    c.source ? sys::Target::kSource : sys::Target::kResult));
      EXPECT_EQ(replacement.FlushedAtCommit(), c.sent);
      EXPECT_EQ(replacement.OpenReplaced().IsOpen(), c.exists && !c.source);
    }
    TextWriter out(kBuffer, Writing::kBehind);
    ASSERT_TRUE(c.source ? out.Rewrite(c.path.c_str()) : out.Create(c.path.c_str()));
    Script(out, kBuffer + 1, Call::kLines);
    EXPECT_EQ(out.WritingOut(), c.sent);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadFile(c.path), ReadFile(plain));
    std::remove(c.path.c_str());
  }
}

TEST(WriteBehind, EveryFaultIsReportedAndLeavesTheOldResult) {
  TempDir dir;
  // Larger than what is sent out at a time, so that the cache of the old
  // result goes before the failure.
  const std::string old = "the old result\r\n" + Filler(kForcedTotal);
  for (Writing writing : {Writing::kPlain, Writing::kBehind}) {
    const std::string path = dir.Write("out.txt", old);
    long n = 0;
    for (;; ++n) {
      SCOPED_TRACE((writing == Writing::kBehind ? "behind, operation " : "plain, operation ") +
                   std::to_string(n));
      sys::FaultPlan plan{n};
      Written got;
      {
        sys::ScopedFaultPlan seam(plan);
        got = WriteWith(path, writing, 2 * kBuffer - 1, Call::kLargeRaw);
      }
      if (plan.seen <= n) {
        EXPECT_TRUE(got.closed);
        EXPECT_EQ(got.out, writing == Writing::kBehind && OnExt4(dir.path()));
        ASSERT_TRUE(
            WriteWith(dir / "plain.txt", Writing::kPlain, 2 * kBuffer - 1, Call::kLargeRaw).closed);
        EXPECT_EQ(ReadFile(path), ReadFile(dir / "plain.txt"));
        std::remove((dir / "plain.txt").c_str());
        break;
      }
      EXPECT_FALSE(got.closed);
      EXPECT_EQ(got.error, EIO);
      ASSERT_TRUE(ReadFile(path) == old) << "the old result changed";
      ASSERT_EQ(dir.Listing(), "out.txt\n");
    }
    EXPECT_GT(n, 6) << "every block written is counted";
  }
}

// A writer dropped while writing behind leaves the old result too.
TEST(WriteBehind, DroppedWriterLeavesTheOldResult) {
  TempDir dir;
  const std::string path = dir.Write("out.txt", "old");
  {
    TextWriter out(kBuffer, Writing::kBehind);
    ASSERT_TRUE(out.Create(path.c_str()));
    Script(out, 0, Call::kText);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(dir.Listing(), "out.txt\n");
}

// A device that fails its writes: the thread's reason reaches the caller.
TEST(WriteBehind, FailingDeviceReportsTheSystemsReason) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (Writing writing : {Writing::kPlain, Writing::kBehind}) {
    const Written got = WriteWith("/dev/full", writing, 10, Call::kRecord);
    EXPECT_FALSE(got.closed);
    EXPECT_EQ(got.error, ENOSPC);
  }
}

// A FIFO takes the bytes directly from the thread, as they stand.
TEST(WriteBehind, FifoTakesTheSameBytes) {
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TempDir other;
  const std::string plain = other / "plain.txt";
  ASSERT_TRUE(WriteWith(plain, Writing::kPlain, kBuffer + 1, Call::kLines).closed);
  // A reader is there before the writer opens, and then waits for its bytes.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TextWriter out(kBuffer, Writing::kBehind);
  ASSERT_TRUE(out.Create(fifo.c_str()));
  ASSERT_EQ(::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
  std::string got;
  std::thread drain([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<size_t>(n));
  });
  Script(out, kBuffer + 1, Call::kLines);
  EXPECT_TRUE(out.WritingBehind());
  EXPECT_TRUE(out.Close());
  drain.join();
  ::close(reader);
  EXPECT_EQ(got, ReadFile(plain));
}

}  // namespace
}  // namespace talvix
