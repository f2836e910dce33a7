// SPDX-License-Identifier: MIT
// Reading ahead against reading plain: the same records, byte for byte, with
// a line end, a lone CR, a 0x1A or a NUL at every place around the edges of
// the blocks read ahead, behind short lines and lines at the record limit.
// Under the fault seam every failed open, read or close is reported
// whichever way the file is read, and the records before it are the file's.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "records.h"
#include "reference.h"
#include "sysfiles.h"

namespace talvix {
namespace {

using testing::Filler;
using testing::TempDir;

constexpr size_t kBlock = 4 * 1024;  // the smallest buffer

struct Delivered {
  bool opened = false;
  std::vector<std::string> records;
  bool failed = false;
  int error = 0;
};

Delivered ReadWith(const std::string& path, Reading reading) {
  TextReader in(kBlock, reading);
  Delivered got;
  got.opened = in.Open(path.c_str());
  EXPECT_EQ(in.ReadingAhead(), got.opened && reading == Reading::kAhead);
  if (got.opened) got.records = testing::RecordsLeft(in);
  got.failed = in.failed();
  got.error = in.error();
  return got;
}

std::string ReadingName(Reading reading) {
  return reading == Reading::kAhead   ? "ahead"
         : reading == Reading::kPlain ? "plain"
                                      : "ahead from the second buffer";
}

std::string Lines(size_t length, size_t until) {
  std::string lines;
  while (lines.size() + length + 2 <= until) lines += Filler(length) + "\r\n";
  return lines;
}

TEST(ReadAhead, SameRecordsAsPlainAtEveryBlockEdge) {
  // clang-format off
  const std::string kOdd[] = {"\r\n", "\r", "\n", "\x1a", std::string(1, '\0'), "\r\x1a", "\r\r\n",
                              std::string("\0\x1a", 2), std::string("\x1a\0", 2)};
  // clang-format on
  TempDir dir;
  for (size_t line : {size_t{30}, size_t{1021}, size_t{1023}, size_t{1100}}) {
    for (size_t k = 0; k < std::size(kOdd); ++k) {
      const std::string& odd = kOdd[k];
      for (size_t edge : {kBlock, 2 * kBlock}) {
        for (size_t at = edge - 3; at <= edge + 2; ++at) {
          SCOPED_TRACE("lines of " + std::to_string(line) + ", odd bytes at " + std::to_string(at) +
                       ", case " + std::to_string(k));
          std::string file = Lines(line, at);
          file += Filler(at - file.size()) + odd;
          file += Lines(line, 4 * kBlock - file.size());
          const std::string path = dir.Write("in.txt", file);
          const Delivered plain = ReadWith(path, Reading::kPlain);
          const Delivered ahead = ReadWith(path, Reading::kAhead);
          const Delivered chosen = ReadWith(path, Reading::kChosen);
          ASSERT_EQ(ahead.records, plain.records);
          ASSERT_EQ(chosen.records, plain.records);
          EXPECT_FALSE(plain.failed);
          EXPECT_FALSE(ahead.failed);
          EXPECT_FALSE(chosen.failed);
        }
      }
    }
  }
}

// Fails each operation of `read` in turn under the fault seam, from the first
// on, until a run meets no failure (`n` then counts the operations): a run that
// fails reports EIO, and delivers the records of `all` up to the one the failed
// read cut short.
void WalkFaults(const std::function<Delivered()>& read, const std::vector<std::string>& all,
                const std::string& name, long& n) {
  for (n = 0;; ++n) {
    SCOPED_TRACE(name + ", operation " + std::to_string(n));
    sys::FaultPlan plan{n};
    Delivered got;
    {
      sys::ScopedFaultPlan seam(plan);
      got = read();
    }
    if (plan.seen <= n) {
      EXPECT_FALSE(got.failed);
      EXPECT_EQ(got.records, all);
      return;
    }
    EXPECT_TRUE(!got.opened || got.failed);
    if (got.failed) {
      EXPECT_EQ(got.error, EIO) << "the reason of the failed read or close";
    }
    ASSERT_LE(got.records.size(), all.size());
    for (size_t i = 0; i + 1 < got.records.size(); ++i) ASSERT_EQ(got.records[i], all[i]);
  }
}

TEST(ReadAhead, EveryFaultIsReportedWhicheverWayTheFileIsRead) {
  TempDir dir;
  const std::string path =
      dir.Write("in.txt", testing::GeneratedFile(5, 6 * kBlock, testing::Shape::kRough));
  const std::vector<std::string> all = ReadWith(path, Reading::kPlain).records;
  for (Reading reading : {Reading::kPlain, Reading::kAhead, Reading::kChosen}) {
    long n = 0;
    WalkFaults([&] { return ReadWith(path, reading); }, all, ReadingName(reading), n);
    EXPECT_GT(n, 3) << "open, reads and close are counted";
  }
}

// A file that another program cuts short or lengthens while it is read:
// whichever way it is read, the records delivered are those of the file as
// it stood, up to where its bytes ran out or ended, without a failure.
// Takes the first record from `in`, then cuts the file at `path` (of `length`
// bytes) to `size` bytes, or adds `added` to it where `size` lies past its
// end, and reads on to the end: every record delivered, joined.
std::string ReadAcrossChange(TextReader& in, const std::string& path, size_t length, size_t size,
                             const std::string& added) {
  std::string_view record;
  EXPECT_TRUE(in.Next(record));
  std::string delivered(record);
  if (size <= length) {
    std::filesystem::resize_file(path, size);
  } else {
    std::ofstream(path, std::ios::binary | std::ios::app) << added;
  }
  while (in.Next(record)) delivered += record;
  EXPECT_FALSE(in.failed());
  return delivered;
}

TEST(ReadAhead, FileThatShrinksOrGrowsWhileItIsRead) {
  TempDir dir;
  const std::string original = Lines(50, 8 * kBlock);
  const std::string added = Lines(70, 4 * kBlock);
  for (Reading reading : {Reading::kPlain, Reading::kAhead, Reading::kChosen}) {
    for (const size_t size : {size_t{0}, kBlock / 2, 3 * kBlock + 7, original.size() + 1}) {
      SCOPED_TRACE(ReadingName(reading) + ", cut to or grown past " + std::to_string(size));
      const std::string path = dir.Write("in.txt", original);
      TextReader in(kBlock, reading);
      ASSERT_TRUE(in.Open(path.c_str(), sys::ReadLock::kNone));
      const std::string delivered = ReadAcrossChange(in, path, original.size(), size, added);
      std::string whole;
      for (const std::string& r : testing::ReferenceRecords(original + added)) whole += r;
      ASSERT_LE(delivered.size(), whole.size());
      EXPECT_EQ(delivered, whole.substr(0, delivered.size()));
      EXPECT_GE(delivered.size(), kBlock / 52 * 51) << "the lines read before the change";
    }
  }
}

// A reader that stops before the end, or opens another file while reading
// ahead, ends its thread first and delivers the new file whole.
TEST(ReadAhead, StopsBeforeTheEndAndOpensAnother) {
  TempDir dir;
  const std::string first = dir.Write("a.txt", Lines(50, 20 * kBlock));
  const std::string second = dir.Write("b.txt", Lines(70, 10 * kBlock));
  TextReader in(kBlock, Reading::kAhead);
  std::string_view record;
  ASSERT_TRUE(in.Open(first.c_str()));
  ASSERT_TRUE(in.Next(record));
  ASSERT_TRUE(in.Open(second.c_str()));
  std::vector<std::string> records;
  while (in.Next(record)) records.emplace_back(record);
  EXPECT_EQ(records, ReadWith(second, Reading::kPlain).records);
  ASSERT_TRUE(in.Open(first.c_str()));
  ASSERT_TRUE(in.Next(record));
  EXPECT_TRUE(in.Close());
}

// Blocks larger than the buffer are read by two threads at once, each at
// its place in the file; the records are those read plain, with odd bytes
// at the edges of the blocks and a file that ends on an edge, short of one
// or just past one; a failed read or close at any step is reported, and a
// file cut short or lengthened meanwhile ends where its bytes ran out.
TEST(ReadAhead, TwoReadersAtTheirPlacesGiveTheRecordsInOrder) {
  constexpr size_t kLarge = 2 * kBlock;
  TempDir dir;
  const auto read = [&](const std::string& path, Reading reading, Delivered& got) {
    TextReader in(kBlock, reading);
    in.ReadAheadInBlocksOf(kLarge);
    got.opened = in.Open(path.c_str());
    if (got.opened) got.records = testing::RecordsLeft(in);
    got.failed = in.failed();
    got.error = in.error();
  };
  // clang-format off
  const std::string kOdd[] = {"\r\n", "\r", "\x1a", std::string(1, '\0'), "\r\r\n"};
  // clang-format on
  for (size_t size : {5 * kLarge, 5 * kLarge - 1, 5 * kLarge + 1, 6 * kLarge + 700}) {
    for (size_t k = 0; k < std::size(kOdd); ++k) {
      for (size_t edge : {kLarge, 2 * kLarge, 3 * kLarge}) {
        for (size_t at = edge - 2; at <= edge + 1; ++at) {
          SCOPED_TRACE("file of " + std::to_string(size) + ", odd bytes at " + std::to_string(at) +
                       ", case " + std::to_string(k));
          std::string file = Lines(40, at);
          file += Filler(at - file.size()) + kOdd[k];
          file += Lines(40, size - 2 - file.size());
          file += Filler(size - file.size());
          ASSERT_EQ(file.size(), size);
          const std::string path = dir.Write("in.txt", file);
          Delivered plain, ahead, chosen;
          read(path, Reading::kPlain, plain);
          read(path, Reading::kAhead, ahead);
          read(path, Reading::kChosen, chosen);
          ASSERT_EQ(ahead.records, plain.records);
          ASSERT_EQ(chosen.records, plain.records);
          EXPECT_FALSE(ahead.failed);
          EXPECT_FALSE(chosen.failed);
        }
      }
    }
  }
  const std::string path =
      dir.Write("rough.txt", testing::GeneratedFile(7, 9 * kLarge, testing::Shape::kRough));
  Delivered all;
  read(path, Reading::kPlain, all);
  for (Reading reading : {Reading::kAhead, Reading::kChosen}) {
    long n = 0;
    WalkFaults(
        [&] {
          Delivered got;
          read(path, reading, got);
          return got;
        },
        all.records, ReadingName(reading), n);
    EXPECT_GT(n, 6) << "open, every block's read and close are counted";
  }
  const std::string original = Lines(50, 10 * kLarge);
  const std::string added = Lines(70, 4 * kLarge);
  std::string whole;
  for (const std::string& r : testing::ReferenceRecords(original + added)) whole += r;
  for (const size_t cut : {size_t{0}, 3 * kLarge, 3 * kLarge + 9, original.size() + 1}) {
    SCOPED_TRACE("cut to or grown past " + std::to_string(cut));
    const std::string grown = dir.Write("grown.txt", original);
    TextReader in(kBlock, Reading::kAhead);
    in.ReadAheadInBlocksOf(kLarge);
    ASSERT_TRUE(in.Open(grown.c_str(), sys::ReadLock::kNone));
    const std::string delivered = ReadAcrossChange(in, grown, original.size(), cut, added);
    ASSERT_LE(delivered.size(), whole.size());
    EXPECT_EQ(delivered, whole.substr(0, delivered.size()));
  }
}

// A file no larger than the buffer, and anything but a regular file, are
// read plain unless told otherwise; a larger regular file is read ahead once
// its first buffer is used up, and a call that stops before pays for no
// thread.
TEST(ReadAhead, ChosenForRegularFilesLargerThanTheBuffer) {
  TempDir dir;
  TextReader in(kBlock);
  std::string_view record;
  ASSERT_TRUE(in.Open(dir.Write("small.txt", Lines(50, kBlock)).c_str()));
  while (in.Next(record)) EXPECT_FALSE(in.ReadingAhead());
  ASSERT_TRUE(in.Open(dir.Write("large.txt", Lines(50, 3 * kBlock)).c_str()));
  const size_t first = kBlock / 52;  // the whole lines of the first buffer
  for (size_t i = 0; i < first; ++i) {
    ASSERT_TRUE(in.Next(record));
    EXPECT_FALSE(in.ReadingAhead());
  }
  ASSERT_TRUE(in.Next(record));  // the line across the buffer's edge
  EXPECT_TRUE(in.ReadingAhead());
  EXPECT_TRUE(in.Close());
  ASSERT_TRUE(in.Open("/dev/zero"));
  EXPECT_FALSE(in.ReadingAhead());
}

}  // namespace
}  // namespace talvix
