// SPDX-License-Identifier: MIT
// The once-per-line splitter against ExtractField called field by field, and
// RebuildLine against the rebuild done with ExtractField, over many generated
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "columns.h"
#include "fields.h"
#include "reference.h"

namespace talvix {
namespace {

struct Got {
  int16_t result;
  std::string text;
  bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
  return os << "{" << g.result << ", \"" << g.text << "\"}";
}

// Fields 1 to n as ExtractField delivers them when called one after another
// on one buffer holding the line, as the column operations call it.
std::vector<Got> ReferenceFields(int16_t mode, std::string_view line, size_t n) {
  std::string buffer(line);
  std::vector<Got> got;
  for (size_t i = 1; i <= n; ++i) {
    Field f = ExtractField(mode, static_cast<int16_t>(i), buffer.data());
    got.push_back({f.result, std::string(f.text)});
  }
  return got;
}

// The column count: calls for k = 1 to 128 on one buffer up to the first 1.
size_t ReferenceCount(int16_t mode, std::string_view line) {
  std::string buffer(line);
  size_t k = 0;
  while (k < 128 && ExtractField(mode, static_cast<int16_t>(k + 1), buffer.data()).result == 0) ++k;
  return k;
}

// The rebuild step by step: each field from ExtractField, the removed
// column's piece empty, the join text only before kept columns after the
// first, and in mode 1 with column 1 removed the first byte dropped.
std::string ReferenceRebuild(std::string_view line, size_t k, int column, int16_t mode) {
  const std::string join = mode == 1 ? "," : mode == 2 ? " " : "    ";
  std::string buffer(line);
  std::string r;
  for (size_t i = 1; i <= k; ++i) {
    Field f = ExtractField(mode, static_cast<int16_t>(i), buffer.data());
    bool removed = static_cast<int>(i) == column;
    std::string piece = removed ? "" : std::string(f.text);
    if (i == 1) {
      r = piece;
    } else if (!removed) {
      r += join + piece;
    }
  }
  if (column == 1 && mode == 1 && !r.empty()) r.erase(0, 1);
  return r;
}

// Lines made of pieces that matter to the splitter: blanks and runs of
// blanks, commas, tabs, CR and LF anywhere, Shift-JIS text (the full-width
// blank among it), long leading runs of blanks.
std::string GenerateLine(std::mt19937& rng) {
  // clang-format off
  static const std::vector<std::string> pieces = {
      " ",
      "  ",
      "   ",
      ",",
      ",,",
      "a",
      "bc",
      "def",
      "\t",
      "\r",
      "\n",
      "\r\n",
      "x y",
      " , ",
      "\x81\x40",
      "\x82\xa0\x82\xa2",
      "\x93\xfa\x96\x7b",
      "\x81\x43",
      std::string(12, ' '),
      std::string(40, 'z'),
  };
  // clang-format on
  std::uniform_int_distribution<size_t> count(0, 24);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::string line;
  for (size_t n = count(rng); n > 0; --n) line += pieces[pick(rng)];
  return line;
}

// Splits `line` into `fields` and holds each of the `asked` fields to
// ExtractField's.
void SplitAsReference(int16_t mode, const std::string& line, size_t asked, LineFields& fields) {
  const std::vector<Got> expected = ReferenceFields(mode, line, asked);
  fields.Split(mode, line, asked);
  for (size_t i = 1; i <= asked; ++i) {
    const Field f = fields.Get(i);
    ASSERT_EQ((Got{f.result, std::string(f.text)}), expected[i - 1])
        << "mode " << mode << " field " << i << " line [" << line << "]";
  }
}

const int16_t kModes[] = {1, 2, 3, 0, 7};

TEST(Splitter, FieldsMatchExtractFieldOnGeneratedLines) {
  testing::ForEachTier([] {
    std::mt19937 rng(20261220);
    for (int round = 0; round < 20000; ++round) {
      std::string line = GenerateLine(rng);
      for (int16_t mode : kModes) {
        LineFields fields(14);
        ASSERT_NO_FATAL_FAILURE(SplitAsReference(mode, line, 14, fields));
        LineFields counted(128);
        counted.Split(mode, line, 128);
        ASSERT_EQ(counted.count(), ReferenceCount(mode, line))
            << "mode " << mode << " line [" << line << "]";
      }
    }
  });
}

TEST(Splitter, RebuildMatchesFieldByFieldRebuild) {
  testing::ForEachTier([] {
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
      std::string first = GenerateLine(rng);
      std::string line = GenerateLine(rng);
      for (int16_t mode : {1, 2, 3}) {
        size_t k = ReferenceCount(mode, first);
        LineFields fields(128);
        fields.Split(mode, line, k);
        for (int column = 1; column <= static_cast<int>(k) + 1; ++column) {
          ASSERT_EQ(RebuildLine(line.data(), fields.places(), k, static_cast<size_t>(column), mode),
                    ReferenceRebuild(line, k, column, mode))
              << "mode " << mode << " k " << k << " column " << column << " line [" << line << "]";
        }
      }
    }
  });
}

// Bytes where every separator and end mark is frequent.
std::string SeparatorBytes(uint32_t seed, size_t n) {
  std::mt19937 random(seed);
  const char kinds[] = {',', ' ', '\r', '\n', '\0', '\t', '\x81', '\xFF'};
  std::string s(n, 'x');
  for (char& c : s) {
    const uint32_t r = random() % 16;
    c = r < sizeof kinds ? kinds[r] : static_cast<char>('A' + r);
  }
  return s;
}

// Every tier marks the same separator bits as the plain one, from every
// offset of the bytes.
TEST(SeparatorFinder, EveryTierFindsThePlainBits) {
  constexpr size_t kBlocks = 4;
  std::vector<uint64_t> plain_words(4 * kBlocks), tier_words(4 * kBlocks);
  const auto bits_of = [](std::vector<uint64_t>& w) {
    return SeparatorBits{w.data(), w.data() + kBlocks, w.data() + 2 * kBlocks,
                         w.data() + 3 * kBlocks};
  };
  for (cpu::Tier t : cpu::UsableTiers()) {
    SCOPED_TRACE(cpu::TierName(t));
    for (uint32_t seed = 0; seed < 20; ++seed) {
      const std::string s = SeparatorBytes(seed, 64 * kBlocks + 64);
      for (size_t at = 0; at <= 64; ++at) {
        for (size_t blocks = 1; blocks <= kBlocks - 1; ++blocks) {
          std::fill(plain_words.begin(), plain_words.end(), 0);
          std::fill(tier_words.begin(), tier_words.end(), 0);
          SeparatorFinderFor(cpu::Tier::None).find(s.data() + at, blocks, bits_of(plain_words), 1);
          SeparatorFinderFor(t).find(s.data() + at, blocks, bits_of(tier_words), 1);
          ASSERT_EQ(tier_words, plain_words) << "seed " << seed << " at " << at;
        }
      }
    }
  }
  // The plain bits are the bytes themselves.
  const std::string s = SeparatorBytes(99, 64);
  std::fill(plain_words.begin(), plain_words.end(), 0);
  SeparatorFinderFor(cpu::Tier::None).find(s.data(), 1, bits_of(plain_words), 0);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ((plain_words[0] >> i) & 1, uint64_t{s[i] == ','}) << i;
    EXPECT_EQ((plain_words[kBlocks] >> i) & 1, uint64_t{s[i] == ' '}) << i;
    EXPECT_EQ((plain_words[2 * kBlocks] >> i) & 1, uint64_t{s[i] == '\r' || s[i] == '\n'}) << i;
    EXPECT_EQ((plain_words[3 * kBlocks] >> i) & 1, uint64_t{s[i] == '\n'}) << i;
  }
}

// Blank runs on either side of a comma field, a field of blanks only, and
// Shift-JIS characters next to the separators, each placed at every offset of
// three blocks so that every run starts, ends or crosses a word's edge: the
// fields are ExtractField's on every tier.
TEST(Splitter, TrimmedFieldsAtEveryOffset) {
  // clang-format off
  const std::vector<std::string> runs = {
      "", " ", "  ", std::string(63, ' '), std::string(64, ' '), std::string(65, ' ')};
  const std::vector<std::string> texts = {
      "x", "x y", "\x81\x40", "\x82\xa0 \x82\xa2", "\x81", "\x81\x81"};
  // clang-format on
  testing::ForEachTier([&] {
    for (size_t offset = 0; offset < 140; offset += 3) {
      const std::string lead(offset, 'a');
      for (const std::string& before : runs) {
        for (const std::string& after : runs) {
          for (const std::string& text : texts) {
            const std::string lines[] = {
                lead + "," + before + text + after + ",z\r\n",
                lead + before + text + after + "," + before + after + "," + text + after,
                before + text + "," + lead + after + "\n",
            };
            for (const std::string& line : lines) {
              for (int16_t mode : {1, 2}) {
                LineFields fields(4);
                ASSERT_NO_FATAL_FAILURE(SplitAsReference(mode, line, 4, fields));
              }
            }
          }
        }
      }
    }
  });
}

// Lines whose fields stand one blank apart, or have one blank on either side
// of each comma, and their near misses (a blank more or less, a field of
// blanks only, a comma or blank at an end, CR inside, a tab or a Shift-JIS
// character next to a blank or a comma), each placed at every offset of
// three blocks so that every separator meets a word's edge: the fields and
// the rebuilt lines are those of ExtractField on every tier.
TEST(Splitter, OneBlankShapesAndNearMissesAtEveryOffset) {
  // clang-format off
  const std::vector<std::string> middles = {
      " , ", " ,  ", "  , ", " ,", ", ", " , , ", " ,   , ", ",", " ", "  ", " \r ",
      " , \x81\x40 , ", " ,\r, ", "\t, ", " ,\t", " , \t", "\x82\xa0 , ", " ,\x82\xa0", "\x81 , ",
      " , \x81"};
  const std::vector<std::string> ends = {"", " ", ",", " ,", " , ", "\r\n", " \r\n", "\n"};
  // clang-format on
  testing::ForEachTier([&] {
    for (size_t offset = 0; offset < 140; ++offset) {
      const std::string lead(offset, 'a');
      for (const std::string& middle : middles) {
        for (const std::string& end : ends) {
          const std::string lines[] = {
              lead + middle + "b" + end,
              "x" + middle + lead + " , c d , e" + end,
              lead + " b c" + middle + "d" + end,
              middle + end,
          };
          for (const std::string& line : lines) {
            for (int16_t mode : {1, 2}) {
              LineFields fields(6);
              ASSERT_NO_FATAL_FAILURE(SplitAsReference(mode, line, 6, fields));
              const size_t k = std::min<size_t>(fields.count(), 4);
              for (size_t column = 1; column <= k + 1; ++column) {
                ASSERT_EQ(RebuildLine(line.data(), fields.places(), k, column, mode),
                          ReferenceRebuild(line, k, static_cast<int>(column), mode))
                    << "mode " << mode << " column " << column << " line [" << line << "]";
              }
            }
          }
        }
      }
    }
  });
}

// The limit stops the walk early without changing the fields found before it.
TEST(Splitter, LimitKeepsEarlierFields) {
  LineFields fields(8);
  fields.Split(1, "a, b ,c,d\n", 2);
  EXPECT_EQ(fields.count(), 2u);
  EXPECT_EQ(fields.Get(2).text, "b");
  EXPECT_EQ(fields.Get(3).result, 1);
  fields.Split(2, "  a b c", 8);  // a capacity smaller than asked is the bound
  EXPECT_EQ(fields.count(), 3u);
  fields.Split(2, "a b c d e f g h i j", 20);
  EXPECT_EQ(fields.count(), 8u);
}

// Lines far beyond the old 128-byte blank-mode and 258-byte comma-field limits
// are split whole.
TEST(Splitter, LongLinesAndFieldsAreWhole) {
  std::string long_field(3000, 'q');
  for (int16_t mode : {1, 2}) {
    std::string line = std::string(500, ' ') + long_field + (mode == 1 ? "," : " ") + "end\n";
    LineFields fields(3);
    ASSERT_NO_FATAL_FAILURE(SplitAsReference(mode, line, 3, fields));
    EXPECT_EQ(fields.Get(1).text.size(), 3000u);
  }
}

}  // namespace
}  // namespace talvix
