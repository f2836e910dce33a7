// SPDX-License-Identifier: MIT
// Every tier of the conversions against the plain one, exhaustively: every
// valid Shift-JIS pair and half-width katakana, and every EUC pair and kana
// code, at every place of a block of sixteen and of thirty-two bytes, in a
// string and in a line of a file, must come out as the character converted
// alone.
#include "tiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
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
using TextConversion = size_t (*)(const Byte*, size_t, Byte*, size_t&);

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

// The text an EUC conversion gives as that of EUC2SJ, up to its first NUL;
// the bytes written behind it must be those of the plain tier.
std::string ConvertText(TextConversion convert, const std::string& in) {
  std::vector<Byte> out(2 * in.size() + 1);
  size_t text = 0;
  const size_t n = convert(reinterpret_cast<const Byte*>(in.data()), in.size(), out.data(), text);
  std::vector<Byte> plain(2 * in.size() + 1);
  const size_t m =
      ConvertTierFor(Tier::None)
          .euc_to_shift_jis(reinterpret_cast<const Byte*>(in.data()), in.size(), plain.data());
  if (n != m || !std::equal(out.begin(), out.begin() + static_cast<long>(n), plain.begin())) {
    return "(bytes differ from the plain tier's)";
  }
  return std::string(reinterpret_cast<const char*>(out.data()), text);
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

// Behind the character of a string: nothing, so that it ends the text, and
// a long text, so that its block stands far from the end.
const std::string kLongBack(200, 'b');

TEST_P(Tiers, EveryShiftJisCharacterAtEveryPlace) {
  const ConvertTier& plain = ConvertTierFor(Tier::None);
  const ConvertTier& tier = ConvertTierFor(GetParam());
  ASSERT_NE(tier.shift_jis_lines, nullptr);  // every tier has a walk of lines
  for (const std::string& c : ShiftJisCharacters()) {
    const std::string alone = Convert(plain.shift_jis_to_euc, c);
    for (size_t block : {16, 32}) {
      for (size_t at = 0; at < block; ++at) {
        const Placed p = Place(at, block);
        const std::string front = Convert(plain.shift_jis_to_euc, p.front);
        for (const std::string& back : {p.back, std::string(), kLongBack}) {
          const std::string text = p.front + c + back;
          EXPECT_BYTES(Convert(tier.shift_jis_to_euc, text), front + alone + back, text);
        }
        // As a line of a DOS file, at the place within the block of lines.
        const std::string line = std::string(at, 'a') + c + p.back + "\r\n";
        std::vector<Byte> out(2 * line.size() + kLinesSlack);
        const LinesTaken taken = tier.shift_jis_lines(reinterpret_cast<const Byte*>(line.data()),
                                                      line.size(), out.data());
        // A walk may leave the line of a user-defined or IBM extension
        // character to the conversion of one record; every other line it
        // takes.
        if (static_cast<unsigned char>(c[0]) >= 0xF0 && taken.in == 0 && taken.lines == 0) continue;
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
  ASSERT_NE(tier.euc_lines, nullptr);
  for (const std::string& c : EucCharacters()) {
    const std::string alone = Convert(plain.euc_to_shift_jis, c);
    for (size_t block : {16, 32}) {
      for (size_t at = 0; at < block; ++at) {
        // The EUC walk tries a block at every character, plain bytes too.
        const std::string front(at, 'a');
        const std::string back(block + 3, 'b');
        for (const std::string& behind : {back, std::string(), kLongBack}) {
          const std::string text = front + c + behind;
          EXPECT_BYTES(Convert(tier.euc_to_shift_jis, text), front + alone + behind, text);
          EXPECT_BYTES(ConvertText(tier.euc_to_shift_jis_text, text), front + alone + behind, text);
        }
        const std::string text = front + c + back;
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

// The lines of `text` up to its last LF as UNIXDOS writes them, one record
// at a time: each line's text, cut at its first CR or LF, converted by the
// plain string conversion and cut at a NUL; from EUC its LFs and its end are
// written as CR LF, from Shift-JIS it ends with LF.
std::string RecordByRecord(const std::string& text, bool from_euc) {
  const ConvertTier& plain = ConvertTierFor(Tier::None);
  std::string out;
  for (size_t at = 0, lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1) {
    const std::string line = text.substr(at, lf - at);
    std::string converted = Convert(from_euc ? plain.euc_to_shift_jis : plain.shift_jis_to_euc,
                                    line.substr(0, line.find('\r')));
    converted = converted.substr(0, converted.find('\0'));
    for (char c : converted) out += from_euc && c == '\n' ? std::string("\r\n") : std::string(1, c);
    out += from_euc ? "\r\n" : "\n";
  }
  return out;
}

// The walks of whole lines take many bytes at once (32 on the AVX2 tier).
// Each sequence stands at each of 16 places, behind plain bytes and
// behind characters above 0x7F, and the text is cut at every length, so that
// it ends within a word and within a character. A walk gives back whole
// lines only, converted as one record each; those marked `taken` every walk
// must take, the others it may leave to the record.
struct LineCase {
  const char* bytes;
  size_t size;
  bool taken;
};
// clang-format off
#define CASE(text, taken) {text, sizeof(text) - 1, taken}
const LineCase kShiftJisLineCases[] = {
    CASE("\x82\xA0", true), CASE("\xB1\xB2\xB3", true), CASE("\x81\x7F\x88\xF0", true),
    CASE("\x80\xA0\xFD\xFF", true), CASE("\r\n\n", true), CASE("\x9F\xFC\xE0\x40", true),
    CASE("\xEF\x9E\x81\x9F", true), CASE("\t\v", true),
    // A lone CR, a lead before a line end, second bytes outside 0x40-0xFC
    // and the user-defined and IBM extension characters.
    CASE("\r", false), CASE("\r\r\n", false), CASE("\x82\r\n", false), CASE("\x82\n", false),
    CASE("\x81\xFE", false), CASE("\x81,", false), CASE("\xFA\x40", false),
    CASE("\xF0\x9F\xFC\xFC", false), CASE("\xB1\xFB\xFC", false), CASE("\xE0\r", false),
    CASE("\xFC\xFE", false), CASE("\x82\xF0\x82\xFE", false), CASE("\xF9\n", false),
};
const LineCase kEucLineCases[] = {
    CASE("\xA4\xA2", true), CASE("\x8E\xB1\x8E\xDF", true), CASE("\r\n\n", true),
    CASE("\xA1\xFE\xFE\xA1", true), CASE("\x8E\xE0", true), CASE("\t\v", true),
    // Three-byte codes, bytes outside the pairs, a prefix before a plain byte
    // or a line end, a lead before a line end, a lone CR.
    CASE("\x8F\xA1\xA1", false), CASE("\x7F", false), CASE("\xFF\xA1", false),
    CASE("\xA0", false), CASE("\x80\x9F", false), CASE("\x8E" "a", false), CASE("\x8E\n", false),
    CASE("\xA4\n", false), CASE("\xA1\x6B", false), CASE("\r", false), CASE("\r\r\n", false),
    // A three-byte prefix before a line end or a plain byte, 0x7F as a lead,
    // a pair that converts to a NUL.
    CASE("\x8F\n", false), CASE("\x8F\r\n", false), CASE("\x8F" "a", false),
    CASE("\x7F\xA1", false), CASE("\xA1\x61", false), CASE("\xA4\xA2\x8E", false),
};
#undef CASE
// clang-format on

TEST_P(Tiers, LinesAtEveryPlaceOfAWordAndEveryEnd) {
  const ConvertTier& tier = ConvertTierFor(GetParam());
  for (bool from_euc : {false, true}) {
    const LinesConversion walk = from_euc ? tier.euc_lines : tier.shift_jis_lines;
    ASSERT_NE(walk, nullptr);
    const std::string end = from_euc ? "\n" : "\r\n";
    const std::string high = from_euc ? "\xB0\xA1" : "\xB1";  // one character
    const std::span<const LineCase> cases = from_euc
                                                ? std::span<const LineCase>(kEucLineCases)
                                                : std::span<const LineCase>(kShiftJisLineCases);
    for (const LineCase& c : cases) {
      const std::string sequence(c.bytes, c.size);
      for (size_t at = 0; at < 16; ++at) {
        for (bool behind_high : {false, true}) {
          std::string front;
          while (behind_high && front.size() + high.size() <= at) front += high;
          front.resize(at, 'a');
          const std::string text =
              front + sequence + "xyz" + end + "ab" + end + front + sequence + end;
          for (size_t n = 0; n <= text.size(); ++n) {
            // An exact area: a walk reading past the `n` bytes shows under
            // the sanitizers.
            const std::vector<Byte> in(text.begin(), text.begin() + static_cast<long>(n));
            std::vector<Byte> out(2 * n + kLinesSlack);
            const LinesTaken taken = walk(in.data(), n, out.data());
            const std::string cut = text.substr(0, n);
            const std::string whole = cut.substr(0, cut.rfind('\n') + 1);
            ASSERT_LE(taken.in, n);
            const std::string part = text.substr(0, taken.in);
            ASSERT_TRUE(part.empty() || part.back() == '\n') << Hex(cut);
            ASSERT_EQ(taken.lines, static_cast<size_t>(std::count(part.begin(), part.end(), '\n')))
                << Hex(cut);
            if (c.taken) {
              ASSERT_EQ(taken.in, whole.size()) << Hex(cut);
            }
            EXPECT_BYTES(std::string(reinterpret_cast<const char*>(out.data()), taken.out),
                         RecordByRecord(part, from_euc), cut);
          }
        }
      }
    }
  }
}

// Lines whose records are 1020 to 1026 bytes, ended by LF and by CR LF,
// behind plain bytes and pairs: a walk takes whole lines of at most a
// record, and never a longer one, which arrives from the reader in pieces.
TEST_P(Tiers, LinesAroundTheRecordLimit) {
  const ConvertTier& tier = ConvertTierFor(GetParam());
  for (bool from_euc : {false, true}) {
    const LinesConversion walk = from_euc ? tier.euc_lines : tier.shift_jis_lines;
    ASSERT_NE(walk, nullptr);
    const std::string pair = from_euc ? "\xB0\xA1" : "\x88\x9F";
    for (const std::string end : {"\n", "\r\n"}) {
      for (size_t record = 1020; record <= 1026; ++record) {
        for (size_t shift = 0; shift < 4; ++shift) {
          std::string text = std::string(shift, 'a');
          while (text.size() + 1 < record) text += text.size() % 5 == 0 ? pair : "x";
          text.resize(record - 1, 'y');
          text += end + "ab" + end;
          std::vector<Byte> out(2 * text.size() + kLinesSlack);
          const LinesTaken taken =
              walk(reinterpret_cast<const Byte*>(text.data()), text.size(), out.data());
          if (record > 1023) {
            ASSERT_EQ(taken.in, 0u) << record << " " << shift << " " << from_euc;
          } else {
            ASSERT_TRUE(taken.in == 0 || taken.in == text.size()) << record << " " << from_euc;
          }
          EXPECT_BYTES(std::string(reinterpret_cast<const char*>(out.data()), taken.out),
                       RecordByRecord(text.substr(0, taken.in), from_euc), text);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Usable, Tiers, ::testing::ValuesIn(cpu::UsableTiers()), TierName);

}  // namespace
}  // namespace talvix
