// SPDX-License-Identifier: MIT
// BEFORE, AFTER, ENTRYNAME, TYPES, HIGHBYTE, LOWBYTE and PACKINT through the
// exports, as a caller sees them: the character-walk model, long texts and
// every byte value. The single calls are rows of the case table.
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

// ---- HIGHBYTE, LOWBYTE, PACKINT ------------------------------------------------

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
