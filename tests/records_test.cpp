// SPDX-License-Identifier: MIT
// The record model: what the reader delivers and what the writer stores.
#include "records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace talvix {
namespace {

using testing::Filler;
using testing::ReadFile;
using testing::TempDir;

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. The check of failed() comes after the last record, since a read error would
// otherwise look like a shorter file.
std::vector<std::string> ReadAll(const std::string& path) {
  TextReader in;
  EXPECT_TRUE(in.Open(path.c_str()));
  std::vector<std::string> records = testing::RecordsLeft(in);
  EXPECT_FALSE(in.failed());
  return records;
}

struct ReadCase {
  const char* name;
  std::string file;
  std::vector<std::string> records;
};

// Test names and failures show a case by its name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTest, DeliversRecords) {
  TempDir dir;
  EXPECT_EQ(ReadAll(dir.Write("f.txt", GetParam().file)), GetParam().records);
}

// 1023 bytes fill a record, so the LF after them becomes a record of its own, as in Line1023.
const std::string k1023 = Filler(1023);
// One byte less leaves room for the LF: 1022 + 1 = 1023, a single record.
const std::string k1022 = Filler(1022);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderTest,
    ::testing::Values(
        ReadCase{"CrLfArrivesAsLf", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        ReadCase{"LfStaysLf", "ab\ncd\n", {"ab\n", "cd\n"}},
        ReadCase{"LastLineWithoutLf", "ab\ncd", {"ab\n", "cd"}},
        ReadCase{"LoneCrIsAByte", "a\rb\r\n", {"a\rb\n"}},
        ReadCase{"CrCrLfKeepsOneCr", "a\r\r\n", {"a\r\n"}},
        ReadCase{"CrAtEndOfFile", "ab\r", {"ab\r"}},
        ReadCase{"SubEndsFile", "ab\ncd\x1a" "ef\n", {"ab\n", "cd"}},
        ReadCase{"SubAtStart", "\x1a" "ab\n", {}},
        ReadCase{"CrBeforeSub", "ab\r\x1a\n", {"ab\r"}},
        ReadCase{"EmptyFile", "", {}},
        ReadCase{"NulEndsRecordText", std::string("ab\0cd\nef\n", 9), {"ab", "ef\n"}},
        ReadCase{"BlankLine", "\r\n\r\n", {"\n", "\n"}},
        ReadCase{"Line1022", k1022 + "\r\n", {k1022 + "\n"}},
        ReadCase{"Line1023", k1023 + "\r\n", {k1023, "\n"}},
        ReadCase{"Line1024", k1023 + "x\r\n", {k1023, "x\n"}},
        ReadCase{"Line1025", k1023 + "xy\n", {k1023, "xy\n"}},
        ReadCase{"LineOver2046", k1023 + k1023 + "z\n", {k1023, k1023, "z\n"}},
        ReadCase{"Exactly2046", k1023 + k1023 + "\n", {k1023, k1023, "\n"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A CR LF pair split by the reader's buffer edge still arrives as LF, and a
// file much larger than the buffer arrives whole.
TEST(Reader, LargeFileAcrossBufferEdges) {
  TempDir dir;
  std::string file;
  std::vector<std::string> expected;
  for (int i = 0; i < 60000; ++i) {
    // Lengths run from 0 to 36 and letters from 'a' to 't'. As 37 and 20 share no factor, a pair
    // recurs only after 740 lines, which helps a lost or repeated stretch to show.
    std::string line = Filler(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 20));
    file += line + "\r\n";
    expected.push_back(line + "\n");
  }
  EXPECT_EQ(ReadAll(dir.Write("big.txt", file)), expected);
}

TEST(Reader, OpenFailsForMissingFileAndDirectory) {
  TempDir dir;
  TextReader in;
  EXPECT_FALSE(in.Open((dir / "missing").c_str()));
  // A directory can be opened for reading on POSIX systems, so a successful open call alone would
  // not be enough to refuse it. The same reader is used again after its first failure.
  EXPECT_FALSE(in.Open(dir.path().c_str()));
}

TEST(Writer, LfIsStoredAsCrLf) {
  TempDir dir;
  std::string path = dir / "out.txt";
  TextWriter out;
  ASSERT_TRUE(out.Create(path.c_str()));
  out.Write("ab\n");
  out.Write("cd\r\n");  // a CR already before the LF stays: CR CR LF
  out.Write("ef");
  // WriteRaw adds no CR, so this LF is stored alone, unlike those given to Write.
  out.WriteRaw("\n");
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(path), "ab\r\ncd\r\r\nef\n");
}

// On Linux /dev/full opens normally and fails each write with ENOSPC. Create therefore succeeds,
// and the error has to be known by the time Close returns.
TEST(Writer, FullDiskIsReported) {
  TextWriter out;
  ASSERT_TRUE(out.Create("/dev/full"));
  out.Write("ab\n");
  EXPECT_FALSE(out.Close());
}

// Holds because each LF in the original follows a CR: the reader drops that CR and the writer puts
// it back. A lone LF would come back as CR LF, and text after a NUL or 0x1A would be lost.
TEST(Writer, RoundTripOfRecordsRestoresTheFile) {
  TempDir dir;
  // Read as five records: "x\n", two of 1023 bytes without an LF, "tail\n" and "last". Those
  // without an LF must be written with nothing added, or the long line would be broken up.
  std::string original = "x\r\n" + k1023 + k1023 + "tail\r\nlast";
  std::string copy = dir / "copy.txt";
  TextWriter out;
  ASSERT_TRUE(out.Create(copy.c_str()));
  for (const std::string& record : ReadAll(dir.Write("in.txt", original))) out.Write(record);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(copy), original);
}

}  // namespace
}  // namespace talvix
