// SPDX-License-Identifier: MIT
// Every tier of the conversions against the plain one, exhaustively: every
// valid Shift-JIS pair and half-width katakana, and every EUC pair and kana
// code, at every place of a block of sixteen and of thirty-two bytes, in a
// string and in a line of a file, must come out as the character converted
// alone.
#include "tiers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "convert_tiers.h"
#include "cpu.h"
#include "sjis_model.h"

namespace talvix {
namespace {

using cpu::Tier;

using model::Hex;

// Every character each direction has a rule for.
std::vector<std::string> ShiftJisCharacters() {
  std::vector<std::string> all;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  for (int kana = 0xA1; kana <= 0xDF; ++kana) all.push_back({static_cast<char>(kana)});
  return all;
}

std::vector<std::string> EucCharacters() {
  std::vector<std::string> all;
  for (int e1 = 0xA1; e1 <= 0xFE; ++e1)
    for (int e2 = 0xA1; e2 <= 0xFE; ++e2)
      all.push_back({static_cast<char>(e1), static_cast<char>(e2)});
  for (int kana = 0xA1; kana <= 0xDF; ++kana) all.push_back({'\x8E', static_cast<char>(kana)});
  return all;
}

using StringConversion = size_t (*)(const Byte*, size_t, Byte*);
using LinesConversion = LinesTaken (*)(const Byte*, size_t, Byte*);

// Compares without formatting; the bytes in hex only when they differ.
#define EXPECT_BYTES(got, expected, text)                                                         \
  do {                                                                                            \
    const std::string got_ = (got);                                                               \
    const std::string expected_ = (expected);                                                     \
    if (got_ != expected_) {                                                                      \
      ADD_FAILURE() << "in " << Hex(text) << "\ngot " << Hex(got_) << "\nnot " << Hex(expected_); \
      return;                                                                                     \
    }                                                                                             \
  } while (false)

std::string Convert(StringConversion convert, const std::string& in) {
  // An exact area, as the contract of the conversions states it.
  std::vector<Byte> out(2 * in.size() + 1);
  const size_t n = convert(reinterpret_cast<const Byte*>(in.data()), in.size(), out.data());
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// The text of a place: `at` bytes in front of the character, and enough
// behind it for a whole block more. In front stands a byte above 0x7E that
// converts as itself, so that the leading run of plain bytes, which is
// copied before any block is tried, ends at once; on its own, at 0, the
// character leads the text.
struct Placed {
  std::string front;
  std::string back;
};
Placed Place(size_t at, size_t block) {
  return {at == 0 ? "" : "\xA0" + std::string(at - 1, 'a'), std::string(block + 3, 'b')};
}

class Tiers : public ::testing::TestWithParam<Tier> {};

std::string TierName(const ::testing::TestParamInfo<Tier>& info) {
  return cpu::TierName(info.param);
}

TEST_P(Tiers, EveryShiftJisCharacterAtEveryPlace) {
  const ConvertTier& plain = ConvertTierFor(Tier::None);
  const ConvertTier& tier = ConvertTierFor(GetParam());
  for (const std::string& c : ShiftJisCharacters()) {
    const std::string alone = Convert(plain.shift_jis_to_euc, c);
    for (size_t block : {16, 32}) {
      for (size_t at = 0; at < block; ++at) {
        const Placed p = Place(at, block);
        const std::string text = p.front + c + p.back;
        const std::string expected = Convert(plain.shift_jis_to_euc, p.front) + alone + p.back;
        EXPECT_BYTES(Convert(tier.shift_jis_to_euc, text), expected, text);
        if (tier.shift_jis_lines == nullptr) continue;
        // As a line of a DOS file, at the place within the block of lines.
        const std::string line = std::string(at, 'a') + c + p.back + "\r\n";
        std::vector<Byte> out(2 * line.size() + kLinesSlack);
        const LinesTaken taken = tier.shift_jis_lines(reinterpret_cast<const Byte*>(line.data()),
                                                      line.size(), out.data());
        // A user-defined or IBM extension character leaves its line to the
        // conversion of one record; every other line is taken.
        if (static_cast<unsigned char>(c[0]) >= 0xF0) {
          ASSERT_TRUE(taken.in == 0 && taken.lines == 0) << Hex(line);
          continue;
        }
        ASSERT_TRUE(taken.in == line.size() && taken.lines == 1) << Hex(line);
        EXPECT_BYTES(std::string(reinterpret_cast<const char*>(out.data()), taken.out),
                     std::string(at, 'a') + alone + p.back + "\n", line);
      }
    }
  }
}

TEST_P(Tiers, EveryEucCharacterAtEveryPlace) {
  const ConvertTier& plain = ConvertTierFor(Tier::None);
  const ConvertTier& tier = ConvertTierFor(GetParam());
  for (const std::string& c : EucCharacters()) {
    const std::string alone = Convert(plain.euc_to_shift_jis, c);
    for (size_t block : {16, 32}) {
      for (size_t at = 0; at < block; ++at) {
        // The EUC walk tries a block at every character, plain bytes too.
        const std::string front(at, 'a');
        const std::string back(block + 3, 'b');
        const std::string text = front + c + back;
        EXPECT_BYTES(Convert(tier.euc_to_shift_jis, text), front + alone + back, text);
        if (tier.euc_lines == nullptr) continue;
        const std::string line = text + "\n";
        std::vector<Byte> out(2 * line.size() + kLinesSlack);
        const LinesTaken taken =
            tier.euc_lines(reinterpret_cast<const Byte*>(line.data()), line.size(), out.data());
        ASSERT_TRUE(taken.in == line.size() && taken.lines == 1) << Hex(line);
        EXPECT_BYTES(std::string(reinterpret_cast<const char*>(out.data()), taken.out),
                     front + alone + back + "\r\n", line);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Usable, Tiers, ::testing::ValuesIn(cpu::UsableTiers()), TierName);

}  // namespace
}  // namespace talvix
