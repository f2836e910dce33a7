// SPDX-License-Identifier: MIT
// UNIXDOS: whole files between UNIX form (LF, EUC) and DOS form (CR LF,
// Shift-JIS).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "sysfiles.h"
#include "talvixf.h"

namespace talvix {
namespace {

using namespace std::string_literals;
using testing::FileExists;
using testing::Filler;
using testing::ReadFile;
using testing::TempDir;

// A DOS file of many lines across several of the converter's blocks: the
// UNIX form is each line converted and joined by LF, and converting that back
// gives the DOS file again.
TEST(UnixDos, LargeFileRoundTrip) {
  TempDir dir;
  std::string dos;
  std::string unix_form;
  const std::string pieces[] = {"\x82\xA0", "\x88\x9F", "\xE0\x40", "\xEA\xA4",
                                "\xB1",     "abc",      " ",        ","};
  for (int i = 0; i < 60000; ++i) {
    std::string line;
    for (int k = 0; k < i % 53; ++k) line += pieces[(i * 7 + k * 3) % 8];
    dos += line + "\r\n";
    std::string euc(2 * line.size() + 1, '\0');
    euc.resize(ShiftJisToEuc(line, euc.data()));
    unix_form += (i ? "\n" : "") + euc;
  }
  ASSERT_GT(dos.size(), 2u << 20);
  std::string in = dir.Write("in.txt", dos);
  std::string mid = dir / "mid.txt";
  std::string back = dir / "back.txt";
  EXPECT_EQ(UNIXDOS(in.c_str(), mid.c_str(), 0), 32767);
  EXPECT_TRUE(ReadFile(mid) == unix_form);
  EXPECT_EQ(UNIXDOS(mid.c_str(), back.c_str(), 1), 32767);
  EXPECT_TRUE(ReadFile(back) == dos);
}

TEST(UnixDos, CountsSaturate) {
  TempDir dir;
  std::string source;
  for (int i = 0; i < 40000; ++i) source += "a\n";
  std::string in = dir.Write("in.txt", source);
  std::string out = dir / "out.txt";
  EXPECT_EQ(UNIXDOS(in.c_str(), out.c_str(), 1), 32767);
  EXPECT_EQ(ReadFile(out).size(), 40000u * 3);
  EXPECT_EQ(UNIXDOS(in.c_str(), out.c_str(), 0), 32767);
  EXPECT_EQ(ReadFile(out).size(), 40000u * 2 - 1);
}

TEST(UnixDos, LongerDestinationIsReplacedWhole) {
  TempDir dir;
  std::string in = dir.Write("in.txt", "a\r\n");
  std::string out = dir.Write("out.txt", std::string(5000, 'z'));
  EXPECT_EQ(UNIXDOS(in.c_str(), out.c_str(), 0), 1);
  EXPECT_EQ(ReadFile(out), "a");
  EXPECT_EQ(UNIXDOS(in.c_str(), out.c_str(), 1), 1);
  EXPECT_EQ(ReadFile(out), "a\r\n");
}

// Two names for one file are refused before anything is opened for writing,
// so the source keeps its lines.
TEST(UnixDos, SameFileIsRefused) {
  TempDir dir;
  std::string in = dir.Write("in.txt", "abc\r\ndef\r\n");
  ASSERT_EQ(::link(in.c_str(), (dir / "hard.txt").c_str()), 0);
  ASSERT_EQ(::symlink("in.txt", (dir / "soft.txt").c_str()), 0);
  for (std::string other : {in, dir / "hard.txt", dir / "soft.txt", dir / "./in.txt"}) {
    for (int16_t direction : {0, 1}) {
      sys::FaultPlan plan{1000};  // counts the file operations
      sys::ScopedFaultPlan seam(plan);
      EXPECT_EQ(UnixDos(in.c_str(), other.c_str(), direction).value, 0) << other;
      EXPECT_EQ(plan.seen, 0) << other;
    }
  }
  EXPECT_EQ(ReadFile(in), "abc\r\ndef\r\n");
}

TEST(UnixDos, FilesThatCannotBeOpened) {
  TempDir dir;
  std::string in = dir.Write("in.txt", "a\r\n");
  std::string out = dir / "out.txt";
  EXPECT_EQ(UNIXDOS((dir / "missing.txt").c_str(), out.c_str(), 0), 0);
  EXPECT_EQ(UNIXDOS(dir.path().c_str(), out.c_str(), 1), 0);
  EXPECT_FALSE(FileExists(out));
  EXPECT_EQ(UNIXDOS(in.c_str(), (dir / "no/such/dir.txt").c_str(), 0), 0);
  EXPECT_EQ(UNIXDOS(in.c_str(), dir.path().c_str(), 1), 0);
  EXPECT_EQ(UNIXDOS(nullptr, out.c_str(), 0), 0);
  EXPECT_EQ(UNIXDOS(in.c_str(), nullptr, 0), 0);
  EXPECT_EQ(dir.Listing(), "in.txt\n");
}

TEST(UnixDos, FullDiskGivesZero) {
  TempDir dir;
  std::string in = dir.Write("in.txt", "abc\r\n\x82\xA0\r\n");
  for (int16_t direction : {0, 1}) EXPECT_EQ(UNIXDOS(in.c_str(), "/dev/full", direction), 0);
}

// Every file-system operation of a conversion fails in turn (the fault seam
// sees the core's operations, so the core is called): each failure gives 0, the source keeps its
// bytes and no other file is left behind.
TEST(UnixDos, EveryFailingOperationGivesZero) {
  TempDir dir;
  std::string source;
  for (int i = 0; source.size() < (3u << 20); ++i)
    source += Filler(static_cast<size_t>(i % 90)) + "\x82\xA0\r\n";
  std::string in = dir.Write("in.txt", source);
  std::string out = dir / "out.txt";
  for (int16_t direction : {0, 1}) {
    long operations = 0;
    for (long fail_at = 0;; ++fail_at) {
      sys::FaultPlan plan{fail_at};
      int result;
      {
        sys::ScopedFaultPlan seam(plan);
        result = UnixDos(in.c_str(), out.c_str(), direction).value;
      }
      if (plan.seen <= fail_at) {
        EXPECT_GT(result, 0);
        operations = fail_at;
        break;
      }
      EXPECT_EQ(result, 0) << "direction " << direction << ", failing operation " << fail_at;
      std::string listing = dir.Listing();
      EXPECT_TRUE(listing == "in.txt\n" || listing == "in.txt\nout.txt\n") << listing;
    }
    // Open, create, reads, writes and closes: several of each.
    EXPECT_GT(operations, 10) << "direction " << direction;
  }
  EXPECT_TRUE(ReadFile(in) == source);
}

// A file named temp.tmp in the current directory is never touched, and no
// scratch file appears.
TEST(UnixDos, TempTmpIsNeverTouched) {
  TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  dir.Write("temp.tmp", "the user's own file\n");
  dir.Write("in.txt", "abc\r\ndef\r\n");
  EXPECT_EQ(UNIXDOS("in.txt", "out.txt", 0), 2);
  EXPECT_EQ(UNIXDOS("out.txt", "back.txt", 1), 2);
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadFile(dir / "temp.tmp"), "the user's own file\n");
  EXPECT_EQ(ReadFile(dir / "out.txt"), "abc\ndef");
  EXPECT_EQ(dir.Listing(), "back.txt\nin.txt\nout.txt\ntemp.tmp\n");
}

// Conversions in the same directory at the same time do not meet.
TEST(UnixDos, ConcurrentConversions) {
  TempDir dir;
  std::vector<std::thread> threads;
  std::vector<int> results(6, -1);
  for (int t = 0; t < 6; ++t) {
    std::string source;
    for (int i = 0; i < 20000; ++i) source += std::to_string(t) + "\x82\xA0\r\n";
    dir.Write("in" + std::to_string(t), source);
  }
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      std::string in = dir / ("in" + std::to_string(t));
      std::string out = dir / ("out" + std::to_string(t));
      results[t] = UNIXDOS(in.c_str(), out.c_str(), static_cast<int16_t>(t % 2 ? 2 : 0));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(results[t], 20000);
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += (i ? "\n" : "") + std::to_string(t) + "\xA4\xA2";
    EXPECT_TRUE(ReadFile(dir / ("out" + std::to_string(t))) == expected) << t;
  }
}

}  // namespace
}  // namespace talvix
