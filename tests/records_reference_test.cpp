// SPDX-License-Identifier: MIT
// The record reader and writer against a plain reference: the record rules
// applied one byte at a time to the whole file. Generated files of several
// buffers' length cross every buffer edge; the bulk steps (Skip, TakeLines)
// mixed at random with Next must give the records Next alone
// gives, and what the writer stores of them must be what it stores of the
// records. The reader reads by its own reads and read ahead alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "records.h"
#include "reference.h"

namespace talvix {
namespace {

using testing::Generated;
using testing::GeneratedFile;
using testing::GeneratedFiles;
using testing::GeneratedName;
using testing::ReadFile;
using testing::ReferenceRecords;
using testing::SameBytes;
using testing::Shape;
using testing::Stored;
using testing::TempDir;

class ReaderReference : public ::testing::TestWithParam<Generated> {
 protected:
  void SetUp() override {
    file_ = GeneratedFile(GetParam().seed, 700 * 1024, GetParam().shape);
    path_ = dir_.Write("in.txt", file_);
    expected_ = ReferenceRecords(file_);
  }
  TempDir dir_;
  std::string file_;
  std::string path_;
  std::vector<std::string> expected_;
};

// Buffer sizes of reader and writer: the usual one, the smallest, and the
// one of the box cut; each with both ways of reading.
struct ReaderSetup {
  size_t buffer;
  Reading reading;
};
std::vector<ReaderSetup> ReaderSetups() {
  std::vector<ReaderSetup> setups;
  for (size_t buffer : {size_t{256 * 1024}, size_t{4 * 1024}, size_t{64 * 1024}})
    for (Reading reading : {Reading::kPlain, Reading::kAhead}) setups.push_back({buffer, reading});
  return setups;
}
std::string SetupName(const ReaderSetup& setup) {
  return std::to_string(setup.buffer) + (setup.reading == Reading::kAhead ? " ahead" : " plain");
}

TEST_P(ReaderReference, NextGivesTheReferenceRecords) {
  for (const auto& [buffer, reading] : ReaderSetups()) {
    SCOPED_TRACE(SetupName({buffer, reading}));
    TextReader in(buffer, reading);
    ASSERT_TRUE(in.Open(path_.c_str()));
    ASSERT_EQ(in.ReadingAhead(), reading == Reading::kAhead);
    const std::vector<std::string> records = testing::RecordsLeft(in);
    EXPECT_FALSE(in.failed());
    ASSERT_EQ(records.size(), expected_.size());
    for (size_t i = 0; i < records.size(); ++i)
      ASSERT_EQ(records[i], expected_[i]) << "record " << i;
  }
}

TEST_P(ReaderReference, BulkStepsMixedWithNextGiveTheSameRecords) {
  for (const auto& [buffer, reading] : ReaderSetups()) {
    SCOPED_TRACE(SetupName({buffer, reading}));
    std::mt19937_64 random(GetParam().seed * 7919);
    TextReader in(buffer, reading);
    ASSERT_TRUE(in.Open(path_.c_str()));
    // Records taken by Next are written with WriteRecord; lines taken in bulk
    // with WriteLines, or as they are when they are already as stored (and
    // always so when taken uncounted); records skipped are left out. The copy must be what Write
    // stores of the rest.
    const std::string copy = dir_ / "copy.txt";
    TextWriter out(buffer);
    ASSERT_TRUE(out.Create(copy.c_str()));
    std::string expected;
    size_t at = 0;  // index of the next reference record
    size_t bulk = 0;
    std::string_view record;
    for (bool more = true; more;) {
      switch (random() % 4) {
        case 0: {
          // Few records, or many, which spans of lines are only counted for.
          const size_t most = 1 + random() % (random() % 3 ? 60 : 3000);
          const size_t skipped = in.Skip(most);
          ASSERT_LE(skipped, most);
          ASSERT_LE(at + skipped, expected_.size());
          at += skipped;
          bulk += skipped;
          break;
        }
        case 1: {
          const size_t most = random() % 2 ? SIZE_MAX : 1 + random() % 200;
          size_t taken = 0;
          bool as_stored = false;
          const std::string_view bytes = in.TakeLines(most, taken, as_stored);
          ASSERT_LE(taken, most);
          ASSERT_LE(at + taken, expected_.size());
          std::string stored;
          for (size_t i = at; i < at + taken; ++i) stored += Stored(expected_[i]);
          if (as_stored) {
            ASSERT_TRUE(SameBytes(std::string(bytes), stored))
                << "records " << at << " to " << at + taken;
            out.WriteRaw(bytes);
          } else {
            // Split at a random place that parts no CR from its LF.
            size_t cut = taken > 0 ? random() % bytes.size() : 0;
            while (cut > 0 && bytes[cut - 1] == '\r' && bytes[cut] == '\n') --cut;
            out.WriteLines(bytes.substr(0, cut));
            out.WriteLines(bytes.substr(cut));
          }
          expected += stored;
          at += taken;
          bulk += taken;
          break;
        }
        case 2: {
          // Lines taken uncounted are whole records stored as they stand.
          const std::string_view bytes = in.TakeStored();
          std::string stored;
          size_t end = at;
          while (stored.size() < bytes.size() && end < expected_.size())
            stored += Stored(expected_[end++]);
          ASSERT_TRUE(SameBytes(std::string(bytes), stored)) << "records " << at << " to " << end;
          out.WriteRaw(bytes);
          expected += stored;
          bulk += end - at;
          at = end;
          break;
        }
        default:
          if (!in.Next(record)) {
            more = false;
            break;
          }
          ASSERT_LT(at, expected_.size());
          ASSERT_EQ(record, expected_[at]) << "record " << at;
          out.WriteRecord(record);
          expected += Stored(expected_[at]);
          ++at;
      }
    }
    EXPECT_EQ(at, expected_.size());
    EXPECT_FALSE(in.failed());
    ASSERT_TRUE(out.Close());
    EXPECT_TRUE(SameBytes(ReadFile(copy), expected));
    // Ordinary files go mostly in bulk: the fast paths are in use.
    if (GetParam().shape != Shape::kRough) {
      EXPECT_GT(bulk, expected_.size() / 4);
    }
  }
}

TEST_P(ReaderReference, WriteRecordStoresWhatWriteStores) {
  const std::string copy = dir_ / "copy.txt";
  TextWriter out;
  ASSERT_TRUE(out.Create(copy.c_str()));
  std::string stored;
  for (const std::string& record : expected_) {
    out.WriteRecord(record);
    stored += Stored(record);
  }
  ASSERT_TRUE(out.Close());
  EXPECT_TRUE(SameBytes(ReadFile(copy), stored));
}

INSTANTIATE_TEST_SUITE_P(Generated, ReaderReference, ::testing::ValuesIn(GeneratedFiles(1, 6)),
                         GeneratedName);

}  // namespace
}  // namespace talvix
