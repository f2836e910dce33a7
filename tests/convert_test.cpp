// SPDX-License-Identifier: MIT
// SJ2EUC, EUC2SJ and EBC2ASC: byte vectors, every JIS X 0208 cell against the
// C library's iconv and the row-and-cell arithmetic, every IBM extension code
// of CP932 against the code iconv gives the same character, a CP932 staff
// list through UNIXDOS and back, every EBCDIC byte.
#include "convert.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "talvixf.h"

namespace talvix {
namespace {

// A caller's area of exactly `size` bytes, filled with '#' so that the bytes
// written show and a write past the end is caught by the address sanitizer.
std::vector<char> Area(size_t size) { return std::vector<char>(size, '#'); }

// Converts `in` whole with iconv; nothing when iconv refuses it.
std::optional<std::string> Iconv(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || src_left != 0) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

// Runs a conversion export on `in` with an area of exactly the size its
// contract asks for; returns the result and the bytes written before the
// NUL that ends them.
struct Converted {
  int result;
  std::string bytes;
};

Converted RunSj2Euc(const std::string& in) {
  std::vector<char> area = Area(2 * in.size() + 1);
  int r = SJ2EUC(in.c_str(), area.data());
  size_t n = r > 0 ? static_cast<size_t>(r) : 0;
  EXPECT_EQ(area[n], r > 0 ? '\0' : '#') << "no NUL behind the result";
  return {r, std::string(area.data(), n)};
}

Converted RunEuc2Sj(const std::string& in) {
  std::vector<char> area = Area(in.size() + 2);
  int r = EUC2SJ(in.c_str(), area.data());
  size_t n = r > 0 ? static_cast<size_t>(r) : 0;
  // A result that is empty but for a prefix's NUL gives 0 too.
  EXPECT_EQ(area[n], in.empty() ? '#' : '\0') << "no NUL behind the result";
  return {r, std::string(area.data(), n)};
}

std::string Hex(const std::string& s) {
  std::string h;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    h += b;
  }
  return h;
}

// ---- Vectors ----------------------------------------------------------------

struct Vector {
  const char* name;
  std::string in;
  std::string out;
};

// Test names and failures show a case by its name.
void PrintTo(const Vector& c, std::ostream* os) { *os << c.name; }

class Sj2EucTest : public ::testing::TestWithParam<Vector> {};

TEST_P(Sj2EucTest, Converts) {
  Converted c = RunSj2Euc(GetParam().in);
  EXPECT_EQ(Hex(c.bytes), Hex(GetParam().out));
  EXPECT_EQ(c.result, static_cast<int>(GetParam().out.size()));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Vectors, Sj2EucTest,
    ::testing::Values(
        Vector{"Ascii", "ABC", "ABC"},
        Vector{"Hiragana", "\x82\xA0", "\xA4\xA2"},
        Vector{"LeadE0Trail40", "\xE0\x40", "\xDF\xA1"},
        Vector{"LeadE0Trail9F", "\xE0\x9F", "\xE0\xA1"},
        Vector{"LeadEFTrailFC", "\xEF\xFC", "\xFE\xFE"},
        Vector{"FirstCell", "\x81\x40", "\xA1\xA1"},
        Vector{"Trail7EThen80", "\x81\x7E\x81\x80", "\xA1\xDF\xA1\xE0"},
        Vector{"Kana", "\xB1", "\x8E\xB1"},
        Vector{"KanaFirstAndLast", "\xA1\xDF", "\x8E\xA1\x8E\xDF"},
        Vector{"AsciiRunKeepsCrLf", "AB\r\n", "AB\r\n"},
        Vector{"CrLfAfterKanjiIsLf", "\x82\xA0\r\n", "\xA4\xA2\n"},
        Vector{"CrLfInRunThenAfterKanji", "a\r\n\x82\xA0\r\nb\r\n", "a\r\n\xA4\xA2\nb\n"},
        Vector{"LoneCrAfterKanji", "\xB1\rx\r", "\x8E\xB1\rx\r"},
        Vector{"CrCrLfAfterKanji", "\xB1\r\r\n", "\x8E\xB1\r\n"},
        Vector{"ControlsInLeadingRun", "\x01\t\x1A\x7E", "\x01\t\x1A\x7E"},
        // A lead byte at the end is paired with the NUL behind the text.
        Vector{"Lead81AtEnd", "\x81", "\xA1\x61"},
        Vector{"LeadEFAtEnd", "a\xEF", "a\xFD\x61"},
        // Other bytes pass one by one.
        Vector{"OtherBytes", "\x7F\x80\xA0\xFD\xFE\xFF", "\x7F\x80\xA0\xFD\xFE\xFF"},
        // A user-defined character (lead 0xF0-0xF9) is copied whole: its
        // second byte is never converted on its own.
        Vector{"UserDefinedWithKanaByte", "\xF0\xB1", "\xF0\xB1"},
        Vector{"UserDefinedWithLeadByte", "\xF5\x82\x82\xA0", "\xF5\x82\xA4\xA2"},
        Vector{"UserDefinedWithAscii", "\xF9\x40", "\xF9\x40"},
        Vector{"UserDefinedLeadAtEnd", "a\xF0", "a\xF0"},
        // An IBM extension character becomes the EUC code of its twin: 髙 of
        // 0xEE 0xE0, 﨑 of 0xED 0x95, ∵ of the JIS X 0208 code 0x81 0xE6, ㈱
        // of NEC row 13 (0x87 0x8A), ⅰ of 0xEE 0xEF.
        Vector{"IbmTaka", "\xFB\xFC", "\xFC\xE2"},
        Vector{"IbmSaki", "\xFA\xB1", "\xF9\xF5"},
        Vector{"IbmBecauseToJis", "\xFA\x5B", "\xA2\xE8"},
        Vector{"IbmKabushikiToRow13", "\xFA\x58", "\xAD\xEA"},
        Vector{"IbmSmallRomanOne", "\xFA\x40", "\xFC\xF1"},
        Vector{"IbmLastCode", "\xFC\x4B", "\xFC\xEE"},
        Vector{"IbmLeadWithoutCodeCopied", "\xFC\x50\xFA\x30", "\xFC\x50\xFA\x30"},
        Vector{"IbmLeadAtEnd", "\x82\xA0\xFB", "\xA4\xA2\xFB"},
        // The trail byte is not checked: invalid ones still give two bytes.
        Vector{"Trail7F", "\x81\x7F", "\xA1\xE0"},
        Vector{"TrailFE", "\x81\xFE", "\xA2\x00"s},
        Vector{"TrailFF", "\x81\xFF", "\xA2\x01"},
        Vector{"TrailIsCr", "\x81\r\n", "\xA1\x6E\n"},
        Vector{"MixedLine", "x\xB1\x82\xA0y", "x\x8E\xB1\xA4\xA2y"}),
    [](const auto& info) { return std::string(info.param.name); });

class Euc2SjTest : public ::testing::TestWithParam<Vector> {};

TEST_P(Euc2SjTest, Converts) {
  Converted c = RunEuc2Sj(GetParam().in);
  EXPECT_EQ(Hex(c.bytes), Hex(GetParam().out));
  EXPECT_EQ(c.result, static_cast<int>(GetParam().out.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Euc2SjTest,
    ::testing::Values(
        Vector{"Ascii", "ABC", "ABC"},
        Vector{"Hiragana", "\xA4\xA2", "\x82\xA0"},
        Vector{"LeadDF", "\xDF\xA1", "\xE0\x40"},
        Vector{"LeadE0", "\xE0\xA1", "\xE0\x9F"},
        Vector{"LeadFE", "\xFE\xFE", "\xEF\xFC"},
        Vector{"Kana", "\x8E\xB1", "\xB1"},
        Vector{"CrLfKept", "\xA4\xA2\r\n", "\x82\xA0\r\n"},
        // The prefix 0x8F is dropped, its next byte written alone, and the
        // third byte starts the next character.
        Vector{"JisX0212", "\x8F\xB0\xA4\xA2", "\xB0\x82\xA0"},
        Vector{"JisX0212ThirdByteAscii", "\x8F\xA2\x41", "\xA2\x41"},
        Vector{"FFPasses", "\xFF" "a", "\xFF" "a"},
        Vector{"Lead7F", "\x7F\x41", "\x70\xE1"},
        Vector{"Lead80", "\x80\xA1", "\x70\x9F"},
        // A lead byte at the end is paired with the NUL behind the text.
        Vector{"LeadAtEnd", "a\xA1", "a\x81\xA0"},
        // A prefix at the end writes that NUL, which ends the result.
        Vector{"KanaPrefixAtEnd", "a\x8E", "a"},
        Vector{"JisX0212PrefixAtEnd", "ab\x8F", "ab"},
        // A pair that converts to a zero byte ends the result too.
        Vector{"PairGivesNul", "x\xA1\x61y", "x\x81"},
        // An invalid pair can give a line feed.
        Vector{"PairGivesLineFeed", "\xA1\x6B", "\x81\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, EmptyInputLeavesAreaUntouched) {
  std::vector<char> area = Area(8);
  EXPECT_EQ(SJ2EUC("", area.data()), 0);
  EXPECT_EQ(EUC2SJ("", area.data()), 0);
  EXPECT_EQ(SJ2EUC(nullptr, area.data()), 0);
  EXPECT_EQ(EUC2SJ(nullptr, area.data()), 0);
  EXPECT_EQ(area, Area(8));
  EXPECT_EQ(SJ2EUC("a", nullptr), 0);
  EXPECT_EQ(EUC2SJ("a", nullptr), 0);
}

// ---- Every JIS X 0208 cell ----------------------------------------------------

// The Shift-JIS code of row r, cell c (both 1 to 94), from the row-and-cell
// arithmetic: two rows share a lead byte, odd rows take the trail bytes
// 0x40-0x9E without 0x7F, even rows 0x9F-0xFC.
std::string ShiftJisOfCell(int r, int c) {
  int s1 = ((r - 1) >> 1) + (r <= 62 ? 0x81 : 0xC1);
  int s2 = (r % 2 == 1) ? c + 0x3F + (c >= 64 ? 1 : 0) : c + 0x9E;
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

std::string EucOfCell(int r, int c) { return {static_cast<char>(0xA0 + r), static_cast<char>(0xA0 + c)}; }

TEST(JisCells, AgreeWithArithmeticAndIconvAndInvert) {
  int iconv_checked = 0;
  for (int r = 1; r <= 94; ++r) {
    for (int c = 1; c <= 94; ++c) {
      std::string sj = ShiftJisOfCell(r, c);
      std::string euc = EucOfCell(r, c);
      Converted to_euc = RunSj2Euc(sj);
      Converted to_sj = RunEuc2Sj(euc);
      ASSERT_EQ(to_euc.result, 2);
      ASSERT_EQ(to_sj.result, 2);
      ASSERT_EQ(Hex(to_euc.bytes), Hex(euc)) << "row " << r << " cell " << c;
      ASSERT_EQ(Hex(to_sj.bytes), Hex(sj)) << "row " << r << " cell " << c;
      // The cells that iconv knows (the assigned characters) it converts the
      // same way in both directions.
      std::optional<std::string> iconv_euc = Iconv(sj, "EUC-JP", "SHIFT_JIS");
      std::optional<std::string> iconv_sj = Iconv(euc, "SHIFT_JIS", "EUC-JP");
      if (iconv_euc && iconv_sj) {
        ASSERT_EQ(Hex(*iconv_euc), Hex(euc)) << "row " << r << " cell " << c;
        ASSERT_EQ(Hex(*iconv_sj), Hex(sj)) << "row " << r << " cell " << c;
        ++iconv_checked;
      }
    }
  }
  // JIS X 0208 assigns 6879 characters.
  EXPECT_EQ(iconv_checked, 6879);
}

// Whole texts of mixed characters in both directions agree with iconv and
// convert back to themselves.
TEST(JisCells, MixedTextAgreesWithIconv) {
  std::string sj;
  for (int r = 1; r <= 94; r += 3) {
    for (int c = 1; c <= 94; c += 7) {
      std::string cell = ShiftJisOfCell(r, c);
      if (!Iconv(cell, "EUC-JP", "SHIFT_JIS")) continue;
      sj += cell;
      sj += static_cast<char>('a' + (r + c) % 26);
      if (c % 2 == 1) sj += static_cast<char>(0xA1 + (r * c) % 63);  // half-width katakana
    }
  }
  std::optional<std::string> expected = Iconv(sj, "EUC-JP", "SHIFT_JIS");
  ASSERT_TRUE(expected);
  Converted euc = RunSj2Euc(sj);
  EXPECT_EQ(Hex(euc.bytes), Hex(*expected));
  Converted back = RunEuc2Sj(euc.bytes);
  EXPECT_EQ(Hex(back.bytes), Hex(sj));
}

// ---- CP932 extension characters ----------------------------------------------

// The character iconv's CP932 gives a two-byte code, or 0 when it has none.
char32_t Cp932Character(const std::string& code) {
  std::optional<std::string> utf32 = Iconv(code, "UTF-32LE", "CP932");
  if (!utf32 || utf32->size() != 4) return 0;
  char32_t c = 0;
  for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>((*utf32)[i]);
  return c;
}

bool HaveCp932() {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

// Every IBM extension code (lead 0xFA-0xFC) converts as its twin does: of the
// other codes iconv's CP932 gives the same character, the JIS X 0208 one,
// else that of NEC row 13 (lead 0x87), else an NEC-selected one (lead 0xED
// or 0xEE). EUC2SJ brings back a code of the same character.
TEST(IbmExtension, EveryCodeConvertsAsItsTwin) {
  if (!HaveCp932()) GTEST_SKIP() << "iconv has no CP932";
  std::map<char32_t, std::vector<std::string>> codes;  // each character's codes, in order
  std::vector<std::pair<std::string, char32_t>> ibm;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t c = Cp932Character(code);
      if (c == 0) continue;
      if (lead >= 0xFA) ibm.push_back({code, c});
      if (lead < 0xF0) codes[c].push_back(code);
    }
  }
  auto rank = [](const std::string& code) {
    const unsigned char lead = static_cast<unsigned char>(code[0]);
    return lead == 0xED || lead == 0xEE ? 2 : lead == 0x87 ? 1 : 0;
  };
  ASSERT_EQ(ibm.size(), 388u);
  for (const auto& [code, c] : ibm) {
    const std::vector<std::string>& others = codes[c];
    ASSERT_FALSE(others.empty()) << Hex(code);
    std::string twin = others[0];
    for (const std::string& other : others)
      if (rank(other) < rank(twin)) twin = other;
    const Converted euc = RunSj2Euc(code);
    ASSERT_EQ(euc.result, 2) << Hex(code);
    ASSERT_EQ(Hex(euc.bytes), Hex(RunSj2Euc(twin).bytes)) << Hex(code) << "twin " << Hex(twin);
    ASSERT_EQ(Cp932Character(RunEuc2Sj(euc.bytes).bytes), c) << Hex(code);
  }
}

// The same codes through nkf, the peer UNIX users convert such files with:
// each IBM extension code on a line of its own gives the same EUC bytes.
TEST(IbmExtension, EveryCodeAsNkfConvertsIt) {
  if (std::system("nkf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no nkf";
  testing::TempDir dir;
  std::string codes;
  for (int lead = 0xFA; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F || (lead == 0xFC && trail > 0x4B)) continue;
      codes += {static_cast<char>(lead), static_cast<char>(trail), '\n'};
    }
  }
  const std::string in = dir.Write("ibm.txt", codes);
  const std::string out = dir / "nkf.txt";
  ASSERT_EQ(std::system(("nkf -S -e -x " + in + " >" + out).c_str()), 0);
  EXPECT_EQ(Hex(testing::ReadFile(out)), Hex(RunSj2Euc(codes).bytes));
}

// A staff list exported from Windows: 髙橋, 山﨑, 德 and ⅱ as IBM extension
// codes, ① and ㈱ of NEC row 13, half-width katakana, full-width blanks, and
// a line of IBM codes whose twins are JIS X 0208 or row 13 codes (㈱ ∵ ￢).
// DOS form to UNIX form and back keeps every character.
TEST(IbmExtension, StaffListRoundTripKeepsEveryCharacter) {
  const std::string staff =
      "\x8E\xD0\x88\xF5\x94\xD4\x8D\x86,\x8E\x81\x96\xBC,\xCC\xD8\xB6\xDE\xC5,\x8F\x8A\x91\xAE\r\n"
      "1001,\xFB\xFC\x8B\xB4\x81\x40\x88\xEA\x98\x59,\xC0\xB6\xCA\xBC \xB2\xC1\xDB\xB3,"
      "\x87\x8A\x8E\x52\xFA\xB1\x8F\xA4\x8E\x96\r\n"
      "1002,\x8E\x52\xFA\xB1\x81\x40\xFA\xBA\x8E\x71,\xD4\xCF\xBB\xDE\xB7 \xC9\xD8\xBA,"
      "\x87\x40\x89\x63\x8B\xC6\x95\x94\r\n"
      "1003,\xFA\xBA\x89\x69\x81\x40\xFB\xFC\x8E\x75,\xC4\xB8\xC5\xB6\xDE \xC0\xB6\xBC,"
      "\xFA\x41\x89\xDB\x81\xE6\x81\xCA\r\n"
      "1004,\xFA\x58\xFA\x5B\xFA\x54\r\n";
  testing::TempDir dir;
  const std::string dos = dir.Write("staff.txt", staff);
  const std::string unix_form = dir / "staff.unix";
  const std::string back = dir / "staff.dos";
  ASSERT_EQ(UNIXDOS(dos.c_str(), unix_form.c_str(), 0), 5);
  ASSERT_EQ(UNIXDOS(unix_form.c_str(), back.c_str(), 1), 5);
  const std::string euc = testing::ReadFile(unix_form);
  const std::string result = testing::ReadFile(back);
  // 髙 and 﨑 in UNIX form: the EUC codes of 0xEE 0xE0 and 0xED 0x95.
  EXPECT_NE(euc.find("1001,\xFC\xE2"), std::string::npos) << Hex(euc);
  EXPECT_NE(euc.find("\xBB\xB3\xF9\xF5"), std::string::npos) << Hex(euc);
  // The lines come back with the twins in place of the IBM codes.
  EXPECT_NE(result.find("1001,\xEE\xE0\x8B\xB4\x81\x40"), std::string::npos) << Hex(result);
  EXPECT_NE(result.find("1004,\x87\x8A\x81\xE6\x81\xCA\r\n"), std::string::npos) << Hex(result);
  EXPECT_EQ(result.size(), staff.size());
  if (!HaveCp932()) GTEST_SKIP() << "iconv has no CP932";
  const std::optional<std::string> before = Iconv(staff, "UTF-8", "CP932");
  const std::optional<std::string> after = Iconv(result, "UTF-8", "CP932");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(*after, *before);
}

// ---- Walks of the conversions ---------------------------------------------------

// The conversion of a whole text, put together from conversions of single
// characters: the leading run of bytes up to 0x7E unchanged, then character
// by character, each one converted alone. Texts are cut into characters by
// the byte classes, independently of the library's walk.
std::string ComposedSj2Euc(const std::string& in) {
  std::string out;
  size_t i = 0;
  while (i < in.size() && static_cast<unsigned char>(in[i]) <= 0x7E) out += in[i++];
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead) {
      std::string pair = in.substr(i, 2);
      out += RunSj2Euc(pair).bytes;
      i += 2;
    } else if (c >= 0xA1 && c <= 0xDF) {
      out += "\x8E";
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
      out += '\n';
      i += 2;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

std::string ComposedEuc2Sj(const std::string& in) {
  std::string out;
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c <= 0x7E || c == 0xFF) {
      out += static_cast<char>(c);
      ++i;
    } else if (c == 0x8E || c == 0x8F) {
      out += i + 1 < in.size() ? in[i + 1] : '\0';
      i += 2;
    } else {
      // The pair's bytes as they are written, a zero byte among them.
      char pair[4] = {};
      out.append(pair, EucToShiftJis(in.substr(i, 2), pair));
      i += 2;
    }
  }
  return out.substr(0, out.find('\0'));  // the result ends at its first NUL
}

// Random texts over the bytes that matter, at every length up to 64 and so
// at every offset against the eight-byte steps of the copy loops.
TEST(Walk, RandomTextsMatchCharacterByCharacter) {
  const std::string alphabet =
      "aZ0 \r\n\t\x01\x7E\x7F\x80\x81\x82\x9F\xA0\xA1\xB1\xDF\xE0\xEF\xF0\xFC\xFE\xFF"s;
  std::mt19937 pick(12345);
  for (int round = 0; round < 20000; ++round) {
    size_t length = 1 + pick() % 64;
    std::string text;
    // Mostly plain bytes, so that runs of every length occur.
    int plain_share = static_cast<int>(pick() % 100);
    for (size_t i = 0; i < length; ++i) {
      char ch = static_cast<int>(pick() % 100) < plain_share
                    ? static_cast<char>('A' + pick() % 26)
                    : alphabet[pick() % alphabet.size()];
      if (ch == '\0') ch = 'n';
      text += ch;
    }
    ASSERT_EQ(Hex(RunSj2Euc(text).bytes), Hex(ComposedSj2Euc(text))) << Hex(text);
    ASSERT_EQ(Hex(RunEuc2Sj(text).bytes), Hex(ComposedEuc2Sj(text))) << Hex(text);
  }
}

// Sequences that end a fast block or cannot be taken into one, at every
// offset inside a text of pairs and letters: a lead whose trail lies beyond
// the block, a lead followed by a letter, 0x7F, 0xFF, the prefixes, CR LF.
TEST(Walk, SequencesAtEveryOffset) {
  const std::string filler = "\xA4\xA2" "ab\xB0\xA1\xB0\xA1" "c\xA4\xA2\xA4\xA2";
  for (const std::string& sequence :
       {"\xA1" "A"s, "\x7F" "A"s, "\x7F\xA1"s, "\xFF\xA1\xA1"s, "\x8E\xB1"s, "\x8F\xA1\xA1"s,
        "\xA1\xA1\xA1"s, "\x80\xA1"s, "\xA0\xA1"s, "\r\n"s, "\x82\xA0\r\n"s, "\xB1\xB1"s,
        "\xFB\xFC"s, "\xFA\xB1\xF0\xF0"s, "\x82\xF0\xA1"s, "\xF9"s, "\xFC\x4B\xFC"s}) {
    for (size_t at = 0; at <= 24; ++at) {
      std::string text = (filler + filler).substr(0, at) + sequence + filler + filler;
      ASSERT_EQ(Hex(RunSj2Euc(text).bytes), Hex(ComposedSj2Euc(text))) << Hex(text);
      ASSERT_EQ(Hex(RunEuc2Sj(text).bytes), Hex(ComposedEuc2Sj(text))) << Hex(text);
      text = (filler + filler).substr(0, at) + sequence;
      ASSERT_EQ(Hex(RunSj2Euc(text).bytes), Hex(ComposedSj2Euc(text))) << Hex(text);
      ASSERT_EQ(Hex(RunEuc2Sj(text).bytes), Hex(ComposedEuc2Sj(text))) << Hex(text);
    }
  }
}

// Every byte value as the last byte of a text, after a run long enough for
// the eight-byte steps.
TEST(Walk, EveryByteAtTheEnd) {
  for (int b = 1; b < 256; ++b) {
    for (const std::string& head : {""s, "abcdefghijk"s, "\xB1" "abcdefghijk"s}) {
      std::string text = head + static_cast<char>(b);
      ASSERT_EQ(Hex(RunSj2Euc(text).bytes), Hex(ComposedSj2Euc(text))) << Hex(text);
      ASSERT_EQ(Hex(RunEuc2Sj(text).bytes), Hex(ComposedEuc2Sj(text))) << Hex(text);
    }
  }
}

// Inputs longer than a 16-bit count are converted whole; the result says
// 32767.
TEST(Walk, LongInputConvertsWholeAndSaturates) {
  std::string sj;
  while (sj.size() < 40000) sj += "\x82\xA0\xB1x";
  std::vector<char> area = Area(2 * sj.size() + 1);
  EXPECT_EQ(SJ2EUC(sj.c_str(), area.data()), 32767);
  std::string whole(area.data());
  EXPECT_EQ(whole.size(), sj.size() / 4 * 5);
  std::vector<char> back = Area(whole.size() + 2);
  EXPECT_EQ(EUC2SJ(whole.c_str(), back.data()), 32767);
  EXPECT_EQ(std::string(back.data()), sj);
}

// ---- EBC2ASC ----------------------------------------------------------------

// The mapped codes, as runs: the EBCDIC code of the first character and the
// ASCII characters of the run in order.
struct EbcdicRun {
  int first;
  std::string ascii;
};

const std::vector<EbcdicRun> kEbcdicRuns = {
    {0x00, "\x00\x01\x02\x03"s}, {0x05, "\t"},           {0x07, "\x7F"},
    {0x0B, "\x0B\x0C\r\x0E\x0F\x10\x11\x12\x13"},        {0x15, "\n"},
    {0x16, "\b"},                {0x18, "\x18\x19"},     {0x1C, "\x1C\x1D\x1E\x1F"},
    {0x26, "\x17"},              {0x27, "\x1B"},         {0x2D, "\x05\x06\x07"},
    {0x32, "\x16"},              {0x37, "\x04"},         {0x3C, "\x14\x15"},
    {0x3F, "\x1A"},              {0x40, " "},            {0x4A, "[.<(+!"},
    {0x50, "&"},                 {0x5A, "]$*);^"},       {0x60, "-/"},
    {0x6A, "|,%_>?"},            {0x79, "`:#@'=\""},     {0x81, "abcdefghi"},
    {0x91, "jklmnopqr"},         {0xA1, "~"},            {0xA2, "stuvwxyz"},
    {0xC0, "{"},                 {0xC1, "ABCDEFGHI"},    {0xD0, "}"},
    {0xD1, "JKLMNOPQR"},         {0xE0, "\\"},           {0xE2, "STUVWXYZ"},
    {0xF0, "0123456789"},
};

std::vector<int> ExpectedEbcdicTable() {
  std::vector<int> table(256, -1);
  for (const EbcdicRun& run : kEbcdicRuns) {
    for (size_t i = 0; i < run.ascii.size(); ++i) {
      table[run.first + i] = static_cast<unsigned char>(run.ascii[i]);
    }
  }
  return table;
}

TEST(Ebcdic, EveryByteAgainstTheTable) {
  std::vector<int> table = ExpectedEbcdicTable();
  std::vector<int> targets(128, 0);
  for (int b = 0; b < 256; ++b) {
    ASSERT_EQ(EbcdicToAscii(static_cast<unsigned char>(b)), table[b]) << "EBCDIC " << b;
    // Each byte alone through the conversion: one byte and its NUL, or
    // nothing written at all.
    char byte = static_cast<char>(b);
    std::vector<char> area = Area(2);
    int r = Ebc2Asc(std::string_view(&byte, 1), area.data());
    if (table[b] < 0) {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(area, Area(2));
    } else {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(area[0], static_cast<char>(table[b]));
      EXPECT_EQ(area[1], '\0');
      ++targets[table[b]];
    }
  }
  // 128 codes are mapped, onto every ASCII code once.
  EXPECT_EQ(targets, std::vector<int>(128, 1));
}

// Code page 500 as iconv knows it agrees on every byte, apart from our two
// choices: NL (0x15) is LF and LF (0x25) has none; 0x6A is the vertical bar
// and 0xBB has none. Codes whose character lies outside 7-bit ASCII are -1.
TEST(Ebcdic, AgreesWithCodePage500) {
  int checked = 0;
  for (int b = 0; b < 256; ++b) {
    if (b == 0x15 || b == 0x25 || b == 0x6A || b == 0xBB) continue;
    std::optional<std::string> latin = Iconv(std::string(1, static_cast<char>(b)), "ISO-8859-1", "IBM500");
    if (!latin) continue;
    ASSERT_EQ(latin->size(), 1u);
    unsigned char code = static_cast<unsigned char>((*latin)[0]);
    EXPECT_EQ(EbcdicToAscii(static_cast<unsigned char>(b)), code < 0x80 ? code : -1) << "EBCDIC " << b;
    ++checked;
  }
  EXPECT_EQ(checked, 252);
  EXPECT_EQ(EbcdicToAscii(0x15), '\n');
  EXPECT_EQ(EbcdicToAscii(0x25), -1);
  EXPECT_EQ(EbcdicToAscii(0x6A), '|');
  EXPECT_EQ(EbcdicToAscii(0xBB), -1);
}

struct EbcdicCase {
  const char* name;
  const char* in;
  int result;
  const char* out;  // nullptr: area untouched
};

// Test names and failures show a case by its name.
void PrintTo(const EbcdicCase& c, std::ostream* os) { *os << c.name; }

class Ebc2AscTest : public ::testing::TestWithParam<EbcdicCase> {};

TEST_P(Ebc2AscTest, Converts) {
  const EbcdicCase& c = GetParam();
  std::vector<char> area = Area(std::strlen(c.in) + 1);
  EXPECT_EQ(EBC2ASC(c.in, area.data()), c.result);
  if (c.out) {
    EXPECT_EQ(std::string(area.data()), c.out);
  } else {
    EXPECT_EQ(area, Area(std::strlen(c.in) + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ebc2AscTest,
    ::testing::Values(EbcdicCase{"Letters", "\xC1\xC2\xC3", 3, "ABC"},
                      EbcdicCase{"Digits", "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9", 10, "0123456789"},
                      EbcdicCase{"LowerSpaceUpper", "\x81\x40\xE9", 3, "a Z"},
                      EbcdicCase{"SemicolonPlus", "\x5E\x4E", 2, ";+"},
                      EbcdicCase{"TrailingLfStops", "\xC1\x25", 1, "A"},
                      EbcdicCase{"AsciiLfStops", "\xC1\x0A", 1, "A"},
                      EbcdicCase{"TrailingNlIsLf", "\xC1\x15", 2, "A\n"},
                      EbcdicCase{"CrStaysCr", "\xC1\x0D", 2, "A\r"},
                      EbcdicCase{"StopsInMiddle", "\xC1\x04\xC2", 1, "A"},
                      EbcdicCase{"Bracket", "\x4A", 1, "["},
                      EbcdicCase{"FirstUnmapped", "\x41\xC1", 0, nullptr},
                      EbcdicCase{"Empty", "", 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ebcdic, LongInputSaturates) {
  std::string in(40000, '\xC1');
  std::vector<char> area = Area(in.size() + 1);
  EXPECT_EQ(EBC2ASC(in.c_str(), area.data()), 32767);
  EXPECT_EQ(std::string(area.data()), std::string(40000, 'A'));
  EXPECT_EQ(EBC2ASC("\xC1", nullptr), 0);
}

}  // namespace
}  // namespace talvix
