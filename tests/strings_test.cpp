// SPDX-License-Identifier: MIT
// BEFORE, AFTER, ENTRYNAME, TYPES, HIGHBYTE, LOWBYTE and PACKINT through the
// exports, as a caller sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sjis_model.h"
#include "talvixf.h"

namespace {

// A caller's area of exactly `size` bytes, filled with '#' so that every byte
// the function writes shows, and so that a write past the end is caught by
// the address sanitizer.
std::vector<char> Area(size_t size) { return std::vector<char>(size, '#'); }
std::string Text(const std::vector<char>& area) { return std::string(area.data()); }

// ---- BEFORE and AFTER -------------------------------------------------------

struct SplitCase {
  const char* name;
  const char* text;
  const char* key;
  int before;
  const char* before_area;  // nullptr: untouched
  int after;
  const char* after_area;  // nullptr: untouched
};

// Test names and failures show a case by its name.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, BeforeAndAfter) {
  const SplitCase& c = GetParam();
  std::vector<char> area = Area(256);
  EXPECT_EQ(BEFORE(c.text, c.key, area.data()), c.before);
  if (c.before_area) {
    EXPECT_EQ(Text(area), c.before_area);
  } else {
    EXPECT_EQ(area, Area(256));
  }
  area = Area(256);
  EXPECT_EQ(AFTER(c.text, c.key, area.data()), c.after);
  if (c.after_area) {
    EXPECT_EQ(Text(area), c.after_area);
  } else {
    EXPECT_EQ(area, Area(256));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(
        SplitCase{"CommaList", "AAAA,BBBB,CCCCC", ",", 4, "AAAA", 10, "BBBB,CCCCC"},
        SplitCase{"LeadingBlanks", "  ab cd", " ", 2, "ab", 6, " ab cd"},
        SplitCase{"BlanksBeforeKeyKept", "abc , d", ",", 4, "abc ", 2, " d"},
        SplitCase{"KeyAtEnd", "abc,", ",", 3, "abc", 0, nullptr},
        SplitCase{"KeyAtFirstNonBlank", "  ,abc", ",", 0, "", 3, "abc"},
        SplitCase{"KeyMissing", "  abc", ";", 0, "abc", 0, nullptr},
        SplitCase{"OneByteText", "a", "a", 0, nullptr, 0, nullptr},
        SplitCase{"EmptyText", "", ",", 0, nullptr, 0, nullptr},
        SplitCase{"EmptyKey", "abc", "", 0, nullptr, 0, nullptr},
        SplitCase{"BlankText", "    ", "x", 0, nullptr, 0, nullptr},
        SplitCase{"SeveralByteKey", "a-b--c", "--", 3, "a-b", 1, "c"},
        SplitCase{"KeyLongerThanText", "ab", "abc", 0, "ab", 0, nullptr},
        SplitCase{"KeyIsWholeText", "ab", "ab", 0, "", 0, nullptr},
        SplitCase{"CaseMatters", "abcABC", "B", 4, "abcA", 1, "C"},
        // An occurrence counts only where it begins a character: 0x83 0x5C
        // is one character whose second byte is a backslash.
        SplitCase{"KeyOnlyInsideDoubleByte", "x\x83\\y", "\\", 0, "x\x83\\y", 0, nullptr},
        // 'ソフト表示\abc': ソ and 表 end in 0x5C.
        SplitCase{"BackslashAfterKanjiEndingIn5C", "\x83\x5c\x83\x74\x83\x67\x95\x5c\x8e\xa6\\abc", "\\",
                  10, "\x83\x5c\x83\x74\x83\x67\x95\x5c\x8e\xa6", 3, "abc"},
        // The full-width blank 0x81 0x40 holds no '@'.
        SplitCase{"AtAfterFullWidthBlank", "a\x81\x40@b", "@", 3, "a\x81\x40", 1, "b"},
        // A key of two bytes inside 'xあ' then at 'あ' itself.
        SplitCase{"KanjiKeyInsideKanji", "\x81\x82\xa0\x82\xa0!", "\x82\xa0", 3, "\x81\x82\xa0", 1, "!"},
        // A byte that is never a second byte is found wherever it stands.
        SplitCase{"KeyThatIsNoSecondByte", "a\x82,b", ",", 2, "a\x82", 1, "b"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Texts of bytes that matter to matching (lead bytes of every kind, second
// bytes that are leads themselves, half-width katakana, blanks) against the
// walk one character at a time, with keys whose first byte can be a second
// byte (@ \\ A | ~ and 0x80-0xFC) and keys whose first byte cannot.
std::string MatchText(std::mt19937& pick) {
  static const std::string alphabet =
      " @\\A|~,\x80\x81\x83\x9f\xa1\xdf\xe0\xef\xf0\xfa\xfc\xfd\x40\x5c";
  std::string text;
  for (size_t n = pick() % 24; n > 0; --n) text += alphabet[pick() % alphabet.size()];
  return text;
}

const char* const kMatchKeys[] = {
    "@",    "\\",       "A",        "|",  "~",        "\x80",     "\x81", "\x9f",  "\xa1", "\xe0",
    "\xfc", "\x83\x5c", "\x5c\x81", "A|", "\xfa\xfc", "\xfc\x40", " ",    ",\x81", "\xfd"};

TEST(Split, KeysAgreeWithCharacterWalk) {
  std::mt19937 pick(4242);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = MatchText(pick);
    for (const std::string key : kMatchKeys) {
      const std::vector<size_t> places = talvix::model::KeyPlaces(text, key);
      // BEFORE searches from the first non-blank byte on, where a character
      // begins.
      const size_t first = text.find_first_not_of(' ');
      std::vector<char> area = Area(64);
      const int before = BEFORE(text.c_str(), key.c_str(), area.data());
      if (text.size() >= 2 && first != std::string::npos) {
        const std::vector<size_t> from_first = talvix::model::KeyPlaces(text.substr(first), key);
        const size_t before_at = from_first.empty() ? std::string::npos : first + from_first[0];
        const size_t stop = before_at == std::string::npos ? text.size() : before_at;
        ASSERT_EQ(Text(area), text.substr(first, stop - first))
            << talvix::model::Hex(text) << "/" << key;
        ASSERT_EQ(before, before_at == std::string::npos ? 0 : static_cast<int>(stop - first))
            << talvix::model::Hex(text) << "/" << key;
      }
      area = Area(64);
      const int after = AFTER(text.c_str(), key.c_str(), area.data());
      const bool found =
          text.size() >= 2 && !places.empty() && places[0] + key.size() < text.size();
      ASSERT_EQ(after, found ? static_cast<int>(text.size() - places[0] - key.size()) : 0)
          << talvix::model::Hex(text) << "/" << key;
      if (found) {
        ASSERT_EQ(Text(area), text.substr(places[0] + key.size()));
      }
    }
    // ENTRYNAME: the name after the last backslash that begins a character.
    const std::vector<size_t> slashes = talvix::model::KeyPlaces(text, "\\");
    const std::string name = slashes.empty() ? text : text.substr(slashes.back() + 1);
    std::vector<char> area = Area(64);
    const int length = ENTRYNAME(text.c_str(), area.data(), 0);
    ASSERT_EQ(length, text.size() >= 2 ? static_cast<int>(name.size()) : 0)
        << talvix::model::Hex(text);
    if (length > 0) {
      ASSERT_EQ(Text(area), name) << talvix::model::Hex(text);
    }
  }
}

TEST(Split, ResultFillsAreaExactly) {
  std::string text = std::string(255, 'a') + "=" + std::string(255, 'b');
  std::vector<char> area = Area(256);
  EXPECT_EQ(BEFORE(text.c_str(), "=", area.data()), 255);
  EXPECT_EQ(Text(area), std::string(255, 'a'));
  area = Area(256);
  EXPECT_EQ(AFTER(text.c_str(), "=", area.data()), 255);
  EXPECT_EQ(Text(area), std::string(255, 'b'));
}

TEST(Split, LongResultSaturates) {
  std::string text = std::string(40000, 'a') + "=" + std::string(40000, 'b');
  std::vector<char> area = Area(40001);
  EXPECT_EQ(BEFORE(text.c_str(), "=", area.data()), 32767);
  EXPECT_EQ(Text(area).size(), 40000u);
  area = Area(40001);
  EXPECT_EQ(AFTER(text.c_str(), "=", area.data()), 32767);
  EXPECT_EQ(Text(area).size(), 40000u);
}

TEST(Split, NullArgumentsGiveZero) {
  std::vector<char> area = Area(16);
  EXPECT_EQ(BEFORE(nullptr, ",", area.data()), 0);
  EXPECT_EQ(AFTER("a,b", nullptr, area.data()), 0);
  EXPECT_EQ(BEFORE("a,b", ",", nullptr), 0);
  EXPECT_EQ(AFTER("a,b", ",", nullptr), 0);
  EXPECT_EQ(area, Area(16));
}

// ---- ENTRYNAME --------------------------------------------------------------

// The working area of the case conversion is not limited.
TEST(EntryName, LongNamesConvertWhole) {
  std::string name(1000, 'q');
  std::string path = "C:\\dir\\" + name;
  std::vector<char> area = Area(name.size() + 1);
  EXPECT_EQ(ENTRYNAME(path.c_str(), area.data(), 1), 1000);
  EXPECT_EQ(Text(area), std::string(1000, 'Q'));
}

// Every byte value as a one-byte name behind a backslash: only ASCII letters
// change case, and a lead byte keeps the byte after it as it is.
TEST(EntryName, EveryByteValue) {
  for (int c = 1; c < 256; ++c) {
    if (c == '\\') continue;
    for (int mode : {1, 2}) {
      std::string path = std::string("\\") + static_cast<char>(c) + "a";
      std::vector<char> area = Area(8);
      ASSERT_EQ(ENTRYNAME(path.c_str(), area.data(), static_cast<int16_t>(mode)), 2);
      char expected = static_cast<char>(c);
      if (mode == 1 && c >= 'a' && c <= 'z') expected = static_cast<char>(c - 32);
      if (mode == 2 && c >= 'A' && c <= 'Z') expected = static_cast<char>(c + 32);
      bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      char second = lead || mode == 2 ? 'a' : 'A';
      EXPECT_EQ(Text(area), std::string({expected, second})) << "byte " << c << " mode " << mode;
    }
  }
}

// ---- TYPES ------------------------------------------------------------------

TEST(Types, LongTextIsTrimmedWhole) {
  std::string text = std::string(300, ' ') + std::string(400, '7') + std::string(300, ' ');
  EXPECT_EQ(TYPES(text.data()), -1);
  EXPECT_EQ(std::string(text.c_str()), std::string(400, '7'));
}

TEST(Types, NullTextCannotBeClassified) { EXPECT_EQ(TYPES(nullptr), -4); }

// ---- HIGHBYTE, LOWBYTE, PACKINT ------------------------------------------------

TEST(Bytes, Examples) {
  EXPECT_EQ(HIGHBYTE(-1), 255);
  EXPECT_EQ(HIGHBYTE(256), 1);
  EXPECT_EQ(HIGHBYTE(255), 0);
  EXPECT_EQ(HIGHBYTE(-32768), 128);
  EXPECT_EQ(LOWBYTE(-1), 255);
  EXPECT_EQ(LOWBYTE(256), 0);
  EXPECT_EQ(LOWBYTE(511), 255);
  EXPECT_EQ(PACKINT(1, 2), 258);
  EXPECT_EQ(PACKINT(255, 255), -1);
  EXPECT_EQ(PACKINT(128, 0), -32768);
  EXPECT_EQ(PACKINT(257, 2), 258);
  EXPECT_EQ(PACKINT(1, -254), 258);
}

// Every 16-bit value splits into its two bytes and packs back into itself.
TEST(Bytes, EveryValueRoundTrips) {
  for (int v = -32768; v <= 32767; ++v) {
    int16_t value = static_cast<int16_t>(v);
    int16_t high = HIGHBYTE(value);
    int16_t low = LOWBYTE(value);
    ASSERT_GE(high, 0);
    ASSERT_LE(high, 255);
    ASSERT_GE(low, 0);
    ASSERT_LE(low, 255);
    ASSERT_EQ(high * 256 + low, static_cast<uint16_t>(value));
    ASSERT_EQ(PACKINT(high, low), value);
    // Only the low byte of each argument counts.
    ASSERT_EQ(PACKINT(static_cast<int16_t>(high | 0x7F00), static_cast<int16_t>(low - 256)), value);
  }
}

}  // namespace
