// SPDX-License-Identifier: MIT
// The record operations against plain reference paths on generated files:
// each reference takes the file's records one by one (by the record rules
// applied a byte at a time) and does what the operation's steps say, without
// any bulk step. Result and bytes written must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "box_check.h"
#include "fileops.h"
#include "fixtures.h"
#include "records.h"
#include "reference.h"
#include "sjis_model.h"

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

int16_t Clip16(size_t n) { return static_cast<int16_t>(std::min<size_t>(n, 32767)); }

class FileOpsReference : public ::testing::TestWithParam<Generated> {
 protected:
  void SetUp() override {
    file_ = GeneratedFile(GetParam().seed, 600 * 1024, GetParam().shape);
    source_ = dir_.Write("in.txt", file_);
    result_ = dir_ / "out.txt";
    records_ = ReferenceRecords(file_);
    ASSERT_GT(records_.size(), 100u);
  }
  TempDir dir_;
  std::string file_;
  std::string source_;
  std::string result_;
  std::vector<std::string> records_;
};

TEST_P(FileOpsReference, SelectFiles) {
  const size_t n = records_.size();
  for (size_t number :
       {size_t{1}, size_t{2}, size_t{63}, size_t{64}, n / 3, n / 2 + 1, n - 1, n, n + 1, n + 50}) {
    std::string area(1024, '\x55');
    const int16_t got =
        SelectFiles(source_.c_str(), static_cast<int32_t>(number), area.data()).value;
    const std::string text = area.substr(0, area.find('\0'));
    if (number > n) {
      EXPECT_EQ(got, -1) << number;
      EXPECT_EQ(text, records_.back()) << "the area holds the last record read";
      continue;
    }
    const std::string& record = records_[number - 1];
    const std::string cut = record.substr(0, record.find_first_of("\r\n"));
    EXPECT_EQ(got, static_cast<int16_t>(cut.size())) << number;
    EXPECT_EQ(text, cut) << number;
  }
}

TEST_P(FileOpsReference, Purge) {
  // The second file holds more records than the count can: past the deleted
  // record the rest goes on uncounted once the count has saturated.
  const Shape shape = GetParam().shape;
  const size_t megabytes = shape == Shape::kRough ? 6 : 2;  // of long lines, fewer
  const std::string large = GeneratedFile(GetParam().seed, megabytes << 20, shape);
  const std::vector<std::string> many = ReferenceRecords(large);
  ASSERT_GT(many.size(), 36000u);
  const size_t n = records_.size();
  struct Case {
    const std::vector<std::string>& records;
    std::string source;
    std::vector<size_t> numbers;
  };
  const Case cases[] = {
      {records_, source_, {0, 1, 200, n / 2, n - 1, n, 32766}},
      {many, dir_.Write("large.txt", large), {0, 5, 32766}},
  };
  for (const Case& c : cases) {
    for (size_t number : c.numbers) {
      std::string expected;
      size_t written = 0;
      for (size_t i = 0; i < c.records.size(); ++i) {
        if (i == number) continue;
        expected += Stored(c.records[i]);
        ++written;
      }
      EXPECT_EQ(Purge(c.source.c_str(), result_.c_str(), static_cast<int16_t>(number)).value,
                Clip16(written))
          << c.source << " " << number;
      EXPECT_TRUE(SameBytes(ReadFile(result_), expected)) << c.source << " " << number;
    }
  }
}

// The edit record by record: each place of the search text at the start of a
// character replaced; matches never reach past the record.
std::string ReferenceEdit(const std::vector<std::string>& records, const std::string& search,
                          const std::string& replacement, size_t& count) {
  std::string out;
  count = 0;
  for (const std::string& record : records)
    out += Stored(model::Edited(record, search, replacement, count));
  return out;
}

TEST_P(FileOpsReference, EditFiles) {
  struct Edit {
    std::string search;
    std::string replacement;
  };
  // clang-format off
  const std::vector<Edit> edits = {
      {"99", "XX"},
      {"9", ""},
      {"99", "9999"},
      {"9,", "\n"},  // a line end in the replacement
      {"\x88\x9f", "<kanji>"},
      // As long as the search text, as stored: written over the copied lines.
      {"\x88\x9f", "\x82\xa0"},
      {"<phrase:0123456789abcdefghijklmnopqrst>", "[PHRASE:0123456789ABCDEFGHIJKLMNOPQRST]"},
      {"9\x88", "@@"},
      {"<phrase:0123456789abcdefghijklmnopqrst>", "P"},  // longer than a block of places
      {"st>9", "_"},
      {"9\n", "!\n"},  // a line end in the search text: only at the end of a line
      {"\r", "<CR>"},
      {",", ",,"},
      {"", "never"},
      // One byte for one byte, the translate pass: bytes that are never a
      // second byte, bytes that may be one ('@' 0x40, '9' is not, 0x80,
      // 0xA5), a lead byte, and replacements that end up beside line ends.
      {",", ";"},
      {"9", "X"},
      {"@", "a"},
      {"\x80", "b"},
      {"\xa5", "\x82"},
      {"\x88", "L"},
      {" ", "\x81"},
      {"a", "\r"},
      {"9", "\n"},
  };
  // clang-format on
  for (const Edit& e : edits) {
    size_t count = 0;
    const std::string expected = ReferenceEdit(records_, e.search, e.replacement, count);
    EXPECT_EQ(EditFiles(source_.c_str(), result_.c_str(), e.search, e.replacement).value,
              Clip16(count))
        << e.search;
    EXPECT_TRUE(SameBytes(ReadFile(result_), expected)) << e.search;
  }
}

TEST_P(FileOpsReference, BoxPieceOfEveryEdgeOverGeneratedRecords) {
  for (size_t r = 0; r < records_.size(); r += 37) {
    std::string content = records_[r];
    if (!content.empty() && content.back() == '\n') content.pop_back();
    content = content.substr(0, 48);
    ASSERT_NO_FATAL_FAILURE(
        testing::ExpectEveryBoxPieceAsModel(content, "record " + std::to_string(r)));
  }
}

TEST_P(FileOpsReference, ScopeFiles) {
  struct Box {
    int16_t start_record, start_byte, end_record, end_byte, option;
  };
  const int16_t n = static_cast<int16_t>(std::min<size_t>(records_.size(), 32000));
  // clang-format off
  const std::vector<Box> boxes = {
      {0, 0, 5, 10, 1},        {1, 3, 2, 40, 0},           {200, 5, 900, 30, 1},
      {200, 5, 900, 30, 0},    {static_cast<int16_t>(n - 10), 0, 32767, 1023, 1},
      {n, 0, 32767, 5, 0},     {static_cast<int16_t>(n / 2), 1, static_cast<int16_t>(n / 2), 2, 1},
      // Whole files, cut in bulk: edges on lead and second bytes, narrow
      // boxes, and boxes beyond the end of most lines.
      {0, 5, 32767, 30, 1},    {0, 5, 32767, 30, 0},       {0, 0, 32767, 1, 0},
      {0, 0, 32767, 2, 1},     {0, 1, 32767, 3, 1},        {0, 1, 32767, 3, 0},
      {0, 29, 32767, 31, 0},   {0, 29, 32767, 31, 1},      {0, 60, 32767, 1023, 1},
      {0, 68, 32767, 69, 0},   {0, 0, 32767, 1023, 0},
  };
  // clang-format on
  for (const Box& b : boxes) {
    std::string expected;
    size_t written = 0;
    for (size_t i = static_cast<size_t>(b.start_record);
         i <= static_cast<size_t>(b.end_record) && i < records_.size(); ++i) {
      std::string_view content = records_[i];
      if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
      expected += model::BoxPiece(std::string(content), b.start_byte, b.end_byte, b.option == 1);
      expected += "\r\n";
      ++written;
    }
    EXPECT_EQ(ScopeFiles(source_.c_str(), result_.c_str(), b.start_record, b.start_byte,
                         b.end_record, b.end_byte, b.option)
                  .value,
              Clip16(written))
        << b.start_record << " " << b.start_byte << " " << b.end_byte << " " << b.option;
    EXPECT_TRUE(SameBytes(ReadFile(result_), expected))
        << b.start_record << " " << b.start_byte << " " << b.end_byte << " " << b.option;
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, FileOpsReference, ::testing::ValuesIn(GeneratedFiles(11, 14)),
                         GeneratedName);

}  // namespace
}  // namespace talvix
