// SPDX-License-Identifier: MIT
// The raw record family, ADDFILES and INSCOLFILES.
#include "merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "records.h"
#include "sysfiles.h"
#include "talvixf.h"

namespace talvix {
namespace {

using testing::FileExists;
using testing::Filler;
using testing::ReadFile;
using testing::TempDir;

// One call of RawReadRecord: its result and the bytes stored before the NUL
// (the first 1025 bytes for -4).
struct Read {
  int result;
  std::string bytes;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << "{" << r.result << ", " << r.bytes.size() << " bytes \"" << r.bytes.substr(0, 20)
            << "\"}";
}

// Reads the file byte by byte as one system call per byte would: the
// reference for the buffered reader.
class ByteByByte {
 public:
  explicit ByteByByte(std::string data) : data_(std::move(data)) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  Read Next() {
    std::string stored;
    for (;;) {
      if (pos_ >= data_.size()) return {static_cast<int>(stored.size()), stored};
      char b = data_[pos_++];
      if (b == '\n' || b == 0x1A) return {static_cast<int>(stored.size()), stored};
      stored += b;
      if (stored.size() > kRawRecordMax) return {-4, stored};
    }
  }

 private:
  std::string data_;
  size_t pos_ = 0;
};

Read ReadOne(RawReader& in) {
  // An area of exactly 1025 bytes, so that a sanitizer sees any write behind it.
  std::vector<char> area(kRawRecordMax + 1, '#');
  size_t text = SIZE_MAX;
  int result = RawReadRecord(area.data(), in, text);
  if (result < 0) return {result, std::string(area.data(), area.size())};
  EXPECT_EQ(area[static_cast<size_t>(result)], '\0');
  // The text is the record up to its first CR or NUL, as CutLineEnd cuts it.
  EXPECT_EQ(text, std::strcspn(area.data(), "\r\n"));
  return {result, std::string(area.data(), static_cast<size_t>(result))};
}

struct RawCase {
  const char* name;
  std::string file;
  std::vector<Read> reads;
};
void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class RawReadTest : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawReadTest, DeliversRecords) {
  TempDir dir;
  RawReader in;
  ASSERT_TRUE(in.Open(dir.Write("f.bin", GetParam().file).c_str()));
  std::vector<Read> got;
  for (size_t i = 0; i < GetParam().reads.size(); ++i) got.push_back(ReadOne(in));
  EXPECT_EQ(got, GetParam().reads);
  EXPECT_FALSE(in.failed());
}

const std::string k1024 = Filler(1024);
const std::string k1030 = Filler(1030);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RawReadTest,
    ::testing::Values(
        RawCase{"CrKeptBeforeLf", "ab\r\ncd\r\n", {{3, "ab\r"}, {3, "cd\r"}, {0, ""}, {0, ""}}},
        RawCase{"EmptyLineReadsAsEndAndReadingGoesOn",
                "ab\n\ncd",
                {{2, "ab"}, {0, ""}, {2, "cd"}, {0, ""}}},
        RawCase{"LastRecordWithoutLf", "xy", {{2, "xy"}, {0, ""}}},
        RawCase{"SubEndsRecordOnly",
                "ab\x1a"
                "cd\n",
                {{2, "ab"}, {2, "cd"}, {0, ""}}},
        RawCase{"SubAtStart",
                "\x1a"
                "ab",
                {{0, ""}, {2, "ab"}, {0, ""}}},
        RawCase{"NulIsStored", std::string("a\0b\n", 4), {{3, std::string("a\0b", 3)}}},
        RawCase{"LoneCr", "\r\n", {{1, "\r"}, {0, ""}}},
        RawCase{"Exactly1024", k1024 + "\nz", {{1024, k1024}, {1, "z"}}},
        RawCase{"Exactly1024AtEnd", k1024, {{1024, k1024}, {0, ""}}},
        RawCase{"Over1024GoesOnBehind1025th",
                k1030 + "\nz",
                {{-4, k1030.substr(0, 1025)}, {5, k1030.substr(1025)}, {1, "z"}}},
        RawCase{"Exactly1025ThenLf", k1024 + "x\nz", {{-4, k1024 + "x"}, {0, ""}, {1, "z"}}},
        RawCase{"EmptyFile", "", {{0, ""}, {0, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Generated files larger than the read buffer, with records of every length
// around 1024 and line ends split by the buffer edges: the same results as
// reading byte by byte, and each record's text where CutLineEnd ends it.
TEST(RawRead, MatchesByteByByteReading) {
  std::mt19937 rng(99);
  TempDir dir;
  for (int round = 0; round < 6; ++round) {
    std::string data;
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<size_t> length(0, 40);
    std::uniform_int_distribution<size_t> near_limit(1018, 1030);
    while (data.size() < 700 * 1024) {
      int k = kind(rng);
      size_t n = k == 0 ? near_limit(rng) : length(rng);
      data += Filler(n, static_cast<char>('a' + k));
      // Lone CRs and NULs inside records, some of them on both sides of a
      // buffer's edge, where the text of a record ends.
      data += k == 1   ? "\x1a"
              : k == 2 ? "\r"
              : k == 3 ? "\r\n"
              : k == 4 ? "\n\n"
              : k == 5 ? std::string(1, '\0')
                       : "\n";
    }
    RawReader in;
    ASSERT_TRUE(in.Open(dir.Write("f.bin", data).c_str()));
    ByteByByte reference(data);
    size_t calls = 0;
    while (!reference.AtEnd()) {
      ASSERT_EQ(ReadOne(in), reference.Next()) << "call " << calls;
      ++calls;
    }
    EXPECT_EQ(ReadOne(in), (Read{0, ""}));
    EXPECT_FALSE(in.failed());
  }
}

TEST(RawRead, ReadErrorIsReported) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "ab\ncd\n");
  RawReader in;
  ASSERT_TRUE(in.Open(path.c_str()));
  sys::FaultPlan plan{0};  // the first read fails
  sys::ScopedFaultPlan seam(plan);
  EXPECT_EQ(ReadOne(in), (Read{0, ""}));
  EXPECT_TRUE(in.failed());
}

// ---- The record routines, the reference model of ADDFILES ----------------
//
// The join written literally with the routines that build raw records, each
// on NUL-terminated areas. ADDFILES gives the bytes these give.

// Cuts `text` at its first CR, LF or NUL: writes `zero_bytes` zero bytes from
// there on and returns the new length.
size_t CutLineEnd(char* text, size_t zero_bytes) {
  size_t p = std::strcspn(text, "\r\n");
  std::memset(text + p, 0, zero_bytes);
  return p;
}

// Cuts both records (three-byte form) and writes the first followed by the
// second into `destination`, followed by three zero bytes. Returns the joined
// length; 0 leaves `destination` untouched.
size_t JoinRecords(char* first, char* second, char* destination) {
  size_t a = CutLineEnd(first, 3);
  size_t b = CutLineEnd(second, 3);
  if (a + b == 0) return 0;
  std::memmove(destination, first, a);
  std::memmove(destination + a, second, b);
  std::memset(destination + a + b, 0, 3);
  return a + b;
}

// Cuts `source` (three-byte form) and copies it into `destination` as
// JoinRecords does; an empty source leaves `destination` untouched. Returns 1.
int16_t CopyRecord(char* destination, char* source) {
  size_t l = CutLineEnd(source, 3);
  if (l > 0) {
    std::memmove(destination, source, l);
    std::memset(destination + l, 0, 3);
  }
  return 1;
}

// The separator byte, then the source up to its first NUL, CR or LF, then a
// NUL. Returns 1, or 0 without writing anything in mode 0.
int16_t PrefixSeparator(const Separator& separator, char* destination, const char* source) {
  if (separator.mode == 0) return 0;
  size_t l = std::strcspn(source, "\r\n");
  std::memmove(destination + 1, source, l);
  destination[0] = separator.byte;
  destination[l + 1] = '\0';
  return 1;
}

// The source up to its first NUL, CR or LF, then the separator byte and a
// NUL. Returns 1, or 0 without writing anything in mode 0.
int16_t SuffixSeparator(const Separator& separator, char* destination, const char* source) {
  if (separator.mode == 0) return 0;
  size_t l = std::strcspn(source, "\r\n");
  std::memmove(destination, source, l);
  destination[l] = separator.byte;
  destination[l + 1] = '\0';
  return 1;
}

// CutLineEnd: the length, and exactly the given number of zero bytes from
// the cut on.
TEST(RawBuild, CutLineEnd) {
  struct Case {
    std::string text;
    size_t length;
  };
  for (const Case& c :
       {Case{"ab\r\n", 2}, Case{"a\rb\n", 1}, Case{"abc", 3}, Case{"\n", 0}, Case{"", 0}}) {
    for (size_t zeros : {3u, 4u}) {
      std::string area = c.text + std::string(8, '#');
      area[c.text.size()] = '\0';
      EXPECT_EQ(CutLineEnd(area.data(), zeros), c.length) << c.text;
      EXPECT_EQ(area.substr(c.length, zeros), std::string(zeros, '\0')) << c.text;
      // The byte behind the zeros is what stood there: the text, its NUL, or
      // the filler behind it.
      size_t behind = c.length + zeros;
      char expected = behind < c.text.size()    ? c.text[behind]
                      : behind == c.text.size() ? '\0'
                                                : '#';
      EXPECT_EQ(area[behind], expected) << c.text;
    }
  }
}

TEST(RawBuild, JoinAndCopy) {
  char first[8] = "ab\r";
  char second[8] = "cd\n";
  char destination[16];
  std::memset(destination, '#', sizeof destination);
  EXPECT_EQ(JoinRecords(first, second, destination), 4u);
  EXPECT_EQ(std::string(destination, 8), std::string("abcd\0\0\0#", 8));

  char empty1[8] = "\r\n";
  char empty2[8] = "";
  EXPECT_EQ(JoinRecords(empty1, empty2, destination), 0u);
  EXPECT_EQ(destination[0], 'a');  // untouched

  char source[8] = "xy\rz";
  std::memset(destination, '#', sizeof destination);
  EXPECT_EQ(CopyRecord(destination, source), 1);
  EXPECT_EQ(std::string(destination, 6), std::string("xy\0\0\0#", 6));
  char lone[8] = "\r";
  EXPECT_EQ(CopyRecord(destination, lone), 1);
  EXPECT_EQ(destination[0], 'x');  // untouched
}

TEST(RawBuild, SeparatorRoutines) {
  const Separator comma = SetSeparator(1);
  EXPECT_EQ(comma.byte, ',');
  EXPECT_EQ(SetSeparator(2).byte, ' ');
  EXPECT_EQ(SetSeparator(3).byte, '\t');
  char destination[16];
  EXPECT_EQ(PrefixSeparator(comma, destination, "xy\r"), 1);
  EXPECT_STREQ(destination, ",xy");
  EXPECT_EQ(PrefixSeparator(comma, destination, "\r"), 1);
  EXPECT_STREQ(destination, ",");
  EXPECT_EQ(SuffixSeparator(comma, destination, "xy\r"), 1);
  EXPECT_STREQ(destination, "xy,");
  EXPECT_EQ(SuffixSeparator(comma, destination, "a\rb"), 1);
  EXPECT_STREQ(destination, "a,");

  const Separator none = SetSeparator(0);
  std::strcpy(destination, "kept");
  EXPECT_EQ(PrefixSeparator(none, destination, "xy"), 0);
  EXPECT_EQ(SuffixSeparator(none, destination, "xy"), 0);
  EXPECT_STREQ(destination, "kept");
}

// ---- ADDFILES -------------------------------------------------------------

// The result naming an input with a doubled separator, and a full disk:
// refused, the inputs kept and nothing left behind.
TEST(AddFiles, ResultThatCannotBeWrittenIsRefused) {
  TempDir dir;
  std::string base = dir.Write("base.txt", "a\n");
  std::string join = dir.Write("join.txt", "1\n");
  EXPECT_EQ(ADDFILES(base.c_str(), join.c_str(), (dir.path() + "//join.txt").c_str(), 0, 1), -3);
  EXPECT_EQ(ADDFILES(base.c_str(), join.c_str(), "/dev/full", 0, 1), -3);
  EXPECT_EQ(ReadFile(base), "a\n");
  EXPECT_EQ(ReadFile(join), "1\n");
  EXPECT_EQ(dir.Listing(), "base.txt\njoin.txt\n");
}

// A failure at any file-system step gives a failure value, never a count.
TEST(AddFiles, FailureAtAnyStepIsNoCount) {
  for (long n = 0;; ++n) {
    TempDir dir;
    std::string base = dir.Write("base.txt", "a\nb\n");
    std::string join = dir.Write("join.txt", "1\n2\n");
    std::string result = dir / "res.txt";
    sys::FaultPlan plan{n};
    int32_t got;
    {
      sys::ScopedFaultPlan seam(plan);
      got = AddFiles(base.c_str(), join.c_str(), result.c_str(), 0, 1).value;
    }
    if (plan.seen <= n) {
      EXPECT_EQ(got, 2);
      EXPECT_EQ(ReadFile(result), "a,1\r\nb,2\r\n");
      EXPECT_GT(n, 4);
      break;
    }
    EXPECT_LT(got, 0) << "operation " << n << " failing";
  }
}

// The record forms built literally with the record routines, the
// areas cleared at every step, and records read byte by byte: the reference
// for ADDFILES on generated files.
std::string ReferenceAddFiles(const std::string& base_bytes, const std::string& join_bytes,
                              int start, int16_t mode, int32_t& count) {
  const Separator sep = SetSeparator(mode);
  ByteByByte base_in(base_bytes), join_in(join_bytes);
  char base[kRawAreaSize + 4], join[kRawAreaSize + 4], output[2200], joined[2200], prefixed[2200];
  std::string written;
  count = 0;
  auto clear = [&] {
    std::memset(base, 0, sizeof base);
    std::memset(join, 0, sizeof join);
    std::memset(output, 0, sizeof output);
    std::memset(joined, 0, sizeof joined);
  };
  auto read = [](ByteByByte& in, char* area) {
    Read r = in.Next();
    std::memcpy(area, r.bytes.data(), r.bytes.size());
    return r.result;
  };
  auto write = [&] {
    written += std::string(output) + "\r\n";
    ++count;
  };
  auto pair = [&] {
    if (sep.mode != 0) {
      PrefixSeparator(sep, prefixed, join);
      CopyRecord(join, prefixed);
      CutLineEnd(base, 4);
    }
    JoinRecords(base, join, joined);
    CopyRecord(output, joined);
    write();
  };
  auto base_alone = [&] {
    if (sep.mode != 0) {
      CutLineEnd(base, 4);
      SuffixSeparator(sep, output, base);
    } else {
      CopyRecord(output, base);
    }
    write();
  };
  auto join_alone = [&] {
    if (sep.mode != 0) {
      PrefixSeparator(sep, output, join);
    } else {
      CopyRecord(output, join);
    }
    write();
  };
  auto empty = [&] {
    if (sep.mode != 0) output[0] = sep.byte;
    write();
  };
  bool base_end = false, join_end = false;
  for (int s = 0; s < -start; ++s) {
    clear();
    if (!join_end && read(join_in, join) > 0) {
      join_alone();
    } else {
      join_end = true;
      empty();
    }
  }
  for (int s = 0; s < start; ++s) {
    clear();
    if (!base_end && read(base_in, base) > 0) {
      base_alone();
    } else {
      base_end = true;
      empty();
    }
  }
  while (!(base_end && join_end)) {
    clear();
    if (!base_end) {
      if (read(base_in, base) <= 0) {
        base_end = true;
      } else if (join_end) {
        base_alone();
      } else if (read(join_in, join) <= 0) {
        join_end = true;
        base_alone();
      } else {
        pair();
      }
    } else if (read(join_in, join) <= 0) {
      join_end = true;
    } else {
      join_alone();
    }
  }
  return written;
}

std::string GenerateRecords(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {
      "a", "bc", " ", ",", "\t", "\r", "\x93\xfa", std::string("\0", 1), "\x1a", "\r\n"};
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<size_t> length(0, 6);
  std::uniform_int_distribution<int> records(0, 12);
  std::string data;
  for (int r = records(rng); r > 0; --r) {
    for (size_t n = length(rng); n > 0; --n) data += pieces[pick(rng)];
    data += r % 5 == 0 ? "\n" : "\r\n";
  }
  if (records(rng) == 0) data += "\n\nafter\n";  // a bare LF line somewhere
  return data;
}

TEST(AddFiles, MatchesRecordRoutinesOnGeneratedFiles) {
  std::mt19937 rng(3);
  TempDir dir;
  std::uniform_int_distribution<int> start(-5, 5);
  for (int round = 0; round < 400; ++round) {
    std::string base_bytes = GenerateRecords(rng);
    std::string join_bytes = GenerateRecords(rng);
    std::string base = dir.Write("base" + std::to_string(round), base_bytes);
    std::string join = dir.Write("join" + std::to_string(round), join_bytes);
    int16_t p = static_cast<int16_t>(start(rng));
    for (int16_t mode : {0, 1, 2, 3}) {
      // A new result name each time: emptying a file is slow on some file systems.
      std::string result = dir / ("res" + std::to_string(round) + "-" + std::to_string(mode));
      int32_t expected_count;
      std::string expected = ReferenceAddFiles(base_bytes, join_bytes, p, mode, expected_count);
      ASSERT_EQ(AddFiles(base.c_str(), join.c_str(), result.c_str(), p, mode).value,
                expected_count);
      ASSERT_EQ(ReadFile(result), expected) << "start " << p << " mode " << mode;
    }
  }
}

// Records of every kind for files larger than the read buffer: lengths up to
// `longest` bytes, lone CRs, CR LF pairs, NULs, 0x1A bytes and, with `empty`,
// empty records and records run together by a lone CR or a NUL, many of them
// on both sides of a block's edge.
std::string LargeRecords(std::mt19937& rng, size_t size, size_t longest, bool empty = true) {
  std::string data;
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<size_t> length(empty ? 0 : 1, 70);
  std::uniform_int_distribution<size_t> near_limit(1018, longest);
  while (data.size() < size) {
    const int k = kind(rng);
    data += Filler(k == 0 ? near_limit(rng) : length(rng), static_cast<char>('a' + k));
    data += k == 1   ? "\x1a"
            : k == 2 ? (empty ? "\r" : "\rz\n")
            : k == 3 ? "\r\n"
            : k == 4 ? (empty ? "\n\n" : "\n")
            : k == 5 ? (empty ? std::string(1, '\0') : std::string("\0z\n", 3))
                     : "\n";
  }
  return data;
}

// Records taken where they stand in the buffer, mixed with records copied out
// as RawReadRecord copies them, on every way of reading (a file chosen to be
// read ahead is read ahead from its second buffer): the results of reading
// byte by byte.
TEST(RawRead, TakenInPlaceMatchesByteByByteReading) {
  std::mt19937 rng(7);
  TempDir dir;
  for (Reading reading : {Reading::kPlain, Reading::kAhead, Reading::kChosen}) {
    for (int round = 0; round < 3; ++round) {
      const std::string data = LargeRecords(rng, 700 * 1024, 1030);
      RawReader in(reading);
      ASSERT_TRUE(in.Open(dir.Write("f.bin", data).c_str()));
      ByteByByte reference(data);
      for (size_t call = 0; !reference.AtEnd(); ++call) {
        const Read expected = reference.Next();
        const char* record = nullptr;
        size_t size = 0;
        size_t text = 0;
        if (call % 4 != 0 && RawTakeRecord(in, record, size, text)) {
          const std::string got(record, size);
          ASSERT_EQ((Read{static_cast<int>(size), got}), expected) << "call " << call;
          ASSERT_EQ(text, std::min(got.find_first_of(std::string("\r\0", 2)), size))
              << "call " << call;
        } else {
          ASSERT_EQ(ReadOne(in), expected) << "call " << call;
        }
      }
      EXPECT_EQ(ReadOne(in), (Read{0, ""}));
      EXPECT_FALSE(in.failed());
      EXPECT_EQ(in.ReadingAhead(), reading != Reading::kPlain);
    }
  }
}

// Files larger than the read buffer, read ahead: the join of the record
// routines, and under the fault seam either that whole join or a failure
// value with no result left behind.
TEST(AddFiles, MatchesRecordRoutinesOnLargeFiles) {
  std::mt19937 rng(11);
  TempDir dir;
  // No empty record: each file is read to its end.
  const std::string base_bytes = LargeRecords(rng, 600 * 1024, 1020, false);
  const std::string join_bytes = LargeRecords(rng, 500 * 1024, 1020, false);
  const std::string base = dir.Write("base.txt", base_bytes);
  const std::string join = dir.Write("join.txt", join_bytes);
  for (int16_t start : {-3, 0, 5}) {
    const std::string result = dir / ("res" + std::to_string(start));
    int32_t expected_count = 0;
    const std::string expected =
        ReferenceAddFiles(base_bytes, join_bytes, start, 1, expected_count);
    ASSERT_EQ(AddFiles(base.c_str(), join.c_str(), result.c_str(), start, 1).value, expected_count);
    ASSERT_EQ(ReadFile(result), expected) << "start " << start;
    // Both files are joined to their ends.
    EXPECT_GE(expected_count, std::count(base_bytes.begin(), base_bytes.end(), '\n'));
  }
  int32_t expected_count = 0;
  const std::string expected = ReferenceAddFiles(base_bytes, join_bytes, 0, 1, expected_count);
  for (long n = 0;; ++n) {
    const std::string result = dir / ("faulted" + std::to_string(n));
    sys::FaultPlan plan{n};
    int32_t got;
    {
      sys::ScopedFaultPlan seam(plan);
      got = AddFiles(base.c_str(), join.c_str(), result.c_str(), 0, 1).value;
    }
    // A step whose failure changes nothing (closing a file read to its end
    // after the result took its name) may give the whole result.
    if (got >= 0 || plan.seen <= n) {
      EXPECT_EQ(got, expected_count) << "operation " << n << " failing";
      EXPECT_EQ(ReadFile(result), expected) << "operation " << n << " failing";
      if (plan.seen <= n) break;
    } else {
      EXPECT_FALSE(FileExists(result)) << "operation " << n << " failing";
    }
  }
}

// ---- The separator byte kept between calls, and INSCOLFILES -----------------

// Before any call has set the byte, a mode outside 0 to 3 joins as mode 0:
// no NUL byte cuts the join record off. Runs in a fresh process, where no
// call has set the byte yet.
TEST(MergeSeparatorDeathTest, NeverSetJoinsAsModeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TempDir dir;
        std::string base = dir.Write("base.txt", "a\nb\n");
        std::string join = dir.Write("join.txt", "1\n");
        std::string result = dir / "res.txt";
        bool ok = AddFiles(base.c_str(), join.c_str(), result.c_str(), 0, 9).value == 2 &&
                  ReadFile(result) == "a1\r\nb\r\n";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Calls in different modes at once each join with their own byte.
TEST(MergeSeparator, ConcurrentCallsKeepTheirOwnByte) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "x\n";
  std::string base = dir.Write("base.txt", lines);
  std::vector<int> bad(3, 0);
  std::vector<std::thread> threads;
  for (int16_t mode = 1; mode <= 3; ++mode) {
    threads.emplace_back([&, mode] {
      std::string result = dir / ("res" + std::to_string(mode));
      std::string expected;
      char sep = mode == 1 ? ',' : mode == 2 ? ' ' : '\t';
      for (int i = 0; i < 3000; ++i) expected += std::string("x") + sep + "x\r\n";
      for (int round = 0; round < 20; ++round) {
        if (AddFiles(base.c_str(), base.c_str(), result.c_str(), 0, mode).value != 3000 ||
            ReadFile(result) != expected)
          ++bad[static_cast<size_t>(mode - 1)];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(bad, (std::vector<int>{0, 0, 0}));
}

TEST(InsCol, ReadFailureGivesMinusOne) {
  TempDir dir;
  std::string path = dir.Write("f.txt", "abc\n");
  sys::FaultPlan plan{1};  // the open succeeds, the read fails
  sys::ScopedFaultPlan seam(plan);
  EXPECT_EQ(InsColFiles(path.c_str(), 1).value, -1);
}

}  // namespace
}  // namespace talvix
