// SPDX-License-Identifier: MIT
// The tier switch, and the line-end finders of every tier against the plain
// one.
#include "cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lines.h"
#include "searching.h"
#include "tiers.h"

namespace talvix {
namespace {

using cpu::Tier;

TEST(Tier, NamesAndParsing) {
  for (Tier t : {Tier::None, Tier::Sse2, Tier::Ssse3, Tier::Avx2}) {
    EXPECT_EQ(cpu::ParseTier(cpu::TierName(t)), t) << cpu::TierName(t);
  }
  for (const char* other : {"", "AVX2", "avx", "sse4", "avx2 ", "avx512"}) {
    EXPECT_FALSE(cpu::ParseTier(other).has_value()) << other;
  }
}

TEST(Tier, ProcessTierNeverAboveTheMachine) {
  EXPECT_LE(static_cast<int>(cpu::ProcessTier()), static_cast<int>(cpu::MachineTier()));
  const std::vector<Tier> usable = cpu::UsableTiers();
  ASSERT_FALSE(usable.empty());
  EXPECT_EQ(usable.front(), Tier::None);
  EXPECT_EQ(usable.back(), cpu::ProcessTier());
}

#if defined(TALVIX_X86_TIERS)
// The library reads the features the C library found at start-up, or asks
// the processor itself where it cannot; either way the tier must be the one
// the compiler's own detection gives.
TEST(Tier, TheMachineTierIsWhatTheCompilerDetects) {
  __builtin_cpu_init();
  Tier expected = Tier::Ssse3;
  if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt"))
    expected = Tier::Sse2;
  else if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2"))
    expected = Tier::Avx2;
  EXPECT_EQ(cpu::MachineTier(), expected) << cpu::TierName(cpu::MachineTier());
}
#endif

TEST(Tier, ScopedTierForcesLowersAndRestores) {
  const Tier process = cpu::ProcessTier();
  EXPECT_EQ(cpu::ActiveTier(), process);
  {
    cpu::ScopedTier outer(Tier::None);
    EXPECT_EQ(cpu::ActiveTier(), Tier::None);
    EXPECT_STREQ(cpu::ActiveTierName(), "none");
    {
      // Never above what the process may use.
      cpu::ScopedTier inner(Tier::Avx2);
      EXPECT_EQ(cpu::ActiveTier(), process);
    }
    EXPECT_EQ(cpu::ActiveTier(), Tier::None);
  }
  EXPECT_EQ(cpu::ActiveTier(), process);
}

// Bytes where line ends, record ends, cuts and bytes a bit away from them are
// frequent, with LF at every place of a block somewhere; one in `spread`
// bytes is of those kinds, about. The kinds hold the bytes one above a byte
// looked for (0x0B, 0x0C, 0x1B, '-', 0x80), which a sieve may let through.
std::string LineBytes(uint32_t seed, size_t n, uint32_t spread = 64) {
  std::mt19937 random(seed);
  const char kinds[] = {'\n',   '\r',   0x1A, '\0', 'a',  ',',  '\x81', '\xFF',
                        '\x8A', '\x9A', 0x0B, 0x0C, 0x1B, 0x1C, '-',    '\x80'};
  std::string s(n, 'x');
  for (char& c : s) {
    const uint32_t r = random() % spread;
    c = r < sizeof kinds ? kinds[r] : static_cast<char>('A' + r % 26);
  }
  return s;
}

TEST(LineFinder, EveryTierAnswersAsThePlainOne) {
  const LineFinder& plain = LineFinderFor(Tier::None);
  for (Tier t : cpu::UsableTiers()) {
    SCOPED_TRACE(cpu::TierName(t));
    const LineFinder& tier = LineFinderFor(t);
    for (uint32_t seed = 0; seed < 40; ++seed) {
      const std::string s = LineBytes(seed, 300);
      for (size_t at = 0; at + 64 <= s.size(); ++at) {
        ASSERT_EQ(tier.linefeed_mask(s.data() + at), plain.linefeed_mask(s.data() + at)) << at;
        for (char b : {'\r', ',', '\x81'}) {
          ASSERT_EQ(tier.byte_mask(s.data() + at, b), plain.byte_mask(s.data() + at, b)) << at;
        }
        uint64_t cuts_tier = 0;
        uint64_t cuts_plain = 0;
        ASSERT_EQ(tier.record_marks(s.data() + at, cuts_tier),
                  plain.record_marks(s.data() + at, cuts_plain))
            << at;
        ASSERT_EQ(cuts_tier, cuts_plain) << at;
      }
      for (size_t at = 0; at < s.size(); at += 7) {
        for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31},
                         size_t{32}, size_t{33}, size_t{64}, s.size() - at}) {
          n = std::min(n, s.size() - at);
          // An exact-size copy lets a sanitizer catch any read past the n.
          const std::vector<char> piece(s.begin() + at, s.begin() + at + n);
          const char* p = piece.data();
          ASSERT_EQ(tier.find_linefeed(p, n), plain.find_linefeed(p, n)) << at << "+" << n;
          ASSERT_EQ(tier.count_linefeeds(p, n), plain.count_linefeeds(p, n)) << at << "+" << n;
          for (size_t start_cut : {SIZE_MAX, size_t{0}}) {
            size_t cut_tier = start_cut;
            size_t cut_plain = start_cut;
            ASSERT_EQ(tier.find_record_end(p, n, cut_tier), plain.find_record_end(p, n, cut_plain))
                << at << "+" << n;
            ASSERT_EQ(cut_tier, cut_plain) << at << "+" << n;
          }
        }
      }
    }
  }
}

// Counting sums its byte counters before one could wrap: long runs of LFs,
// and LFs among other bytes, past every length where a sum is taken.
TEST(LineFinder, EveryTierCountsLongRunsOfLinefeeds) {
  for (Tier t : cpu::UsableTiers()) {
    SCOPED_TRACE(cpu::TierName(t));
    const LineFinder& tier = LineFinderFor(t);
    for (uint32_t spread : {1u, 3u, 64u}) {
      std::string s = LineBytes(spread, 20000, spread);
      if (spread == 1) s.assign(20000, '\n');
      for (size_t n :
           {size_t{247}, size_t{248}, size_t{249}, size_t{255 * 16}, size_t{255 * 16 + 1},
            size_t{255 * 32 - 1}, size_t{255 * 32}, size_t{255 * 32 + 33}, s.size()}) {
        const std::vector<char> piece(s.begin(), s.begin() + n);
        ASSERT_EQ(tier.count_linefeeds(piece.data(), n),
                  static_cast<size_t>(std::count(piece.begin(), piece.end(), '\n')))
            << spread << ": " << n;
      }
    }
  }
}

// The masks of the plain tier against the rule applied byte by byte, for the
// 64 bytes at `p`.
void ExpectPlainMasks(const char* p, const std::string& where) {
  const LineFinder& plain = LineFinderFor(Tier::None);
  uint64_t mask = 0;
  uint64_t ends = 0;
  uint64_t cuts = 0;
  for (size_t i = 0; i < 64; ++i) {
    const char c = p[i];
    mask |= uint64_t{c == '\n'} << i;
    ends |= uint64_t{c == '\n' || c == 0x1A} << i;
    cuts |= uint64_t{c == '\r' || c == '\0'} << i;
  }
  ASSERT_EQ(plain.linefeed_mask(p), mask) << where;
  for (char b : {'\r', ',', '\x81', '\0', '\x1B'}) {
    uint64_t bytes = 0;
    for (size_t i = 0; i < 64; ++i) bytes |= uint64_t{p[i] == b} << i;
    ASSERT_EQ(plain.byte_mask(p, b), bytes) << where << " byte " << int{b};
  }
  uint64_t got_cuts = 0;
  ASSERT_EQ(plain.record_marks(p, got_cuts), ends) << where;
  ASSERT_EQ(got_cuts, cuts) << where;
}

// The plain tier takes words at a time: against the rule applied byte by
// byte, at every place and length around the eight-byte words, in blocks
// with few and with many of the bytes looked for.
TEST(LineFinder, ThePlainTierFollowsTheRuleByteByByte) {
  const LineFinder& plain = LineFinderFor(Tier::None);
  for (uint32_t seed = 0; seed < 40; ++seed) {
    for (uint32_t spread : {16u, 64u, 512u}) {
      const std::string s = LineBytes(seed, 200, spread);
      for (size_t at = 0; at + 64 <= s.size(); ++at)
        ExpectPlainMasks(s.data() + at, std::to_string(spread) + "@" + std::to_string(at));
    }
    const std::string s = LineBytes(seed, 200);
    for (size_t at = 0; at < s.size(); ++at) {
      for (size_t n = 0; n <= std::min<size_t>(20, s.size() - at); ++n) {
        const std::vector<char> piece(s.begin() + at, s.begin() + at + n);
        size_t end = n;
        size_t cut = SIZE_MAX;
        for (size_t i = 0; i < n && end == n; ++i) {
          if (piece[i] == '\n' || piece[i] == 0x1A)
            end = i;
          else if ((piece[i] == '\r' || piece[i] == '\0') && cut == SIZE_MAX)
            cut = i;
        }
        size_t got_cut = SIZE_MAX;
        const char* got = plain.find_record_end(piece.data(), n, got_cut);
        ASSERT_EQ(got, end < n ? piece.data() + end : nullptr) << at << "+" << n;
        ASSERT_EQ(got_cut, cut) << at << "+" << n;
        size_t lf = 0;
        while (lf < n && piece[lf] != '\n') ++lf;
        ASSERT_EQ(plain.find_linefeed(piece.data(), n), piece.data() + lf) << at << "+" << n;
        ASSERT_EQ(plain.count_linefeeds(piece.data(), n),
                  static_cast<size_t>(std::count(piece.begin(), piece.end(), '\n')))
            << at << "+" << n;
      }
    }
  }
}

// A byte looked for at each place of a block, with the byte one above it
// (which a borrow may carry into a sieve's answer) or another one looked for
// right behind, and a run of them: the places around the eight-byte words
// and the ends of the block.
TEST(LineFinder, ThePlainMasksFindEachByteAtEachPlace) {
  using namespace std::string_literals;
  // clang-format off
  const std::string pairs[] = {
      "\n\x0B"s, "\x1A\x1B"s, "\0\x1B"s, "\r\n"s, "\0\x01"s, "\x1B\x1B"s, "\x81\x80"s,
      ",-"s, "\r\x0E"s, "\n\n"s, "\x1A\x1A"s, "\n\x1A\x1B\x1B\x1B\x0B"s, "\x1B\n\x0B"s};
  // clang-format on
  for (const std::string& pair : pairs) {
    for (size_t at = 0; at < 64; ++at) {
      std::string block(64, '\x88');  // a lead byte: no byte looked for
      block.replace(at, std::min(pair.size(), 64 - at), pair.substr(0, 64 - at));
      ExpectPlainMasks(block.data(), std::to_string(at));
      // The same among text with a line end in every other word.
      std::string busy = block;
      for (size_t w = 0; w < 64; w += 8)
        if (w + 7 < at || w > at + pair.size()) busy[w + 7] = '\n';
      ExpectPlainMasks(busy.data(), "busy " + std::to_string(at));
    }
  }
}

}  // namespace
}  // namespace talvix
