// SPDX-License-Identifier: MIT
// SJ2EUC, EUC2SJ and EBC2ASC beyond the case table: every JIS X 0208 cell against the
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

using namespace std::string_literals;

// ---- Every JIS X 0208 cell ----------------------------------------------------

// The Shift-JIS code of row r, cell c (both 1 to 94), from the row-and-cell
// arithmetic: two rows share a lead byte, odd rows take the trail bytes
// 0x40-0x9E without 0x7F, even rows 0x9F-0xFC.
std::string ShiftJisOfCell(int r, int c) {
  int s1 = ((r - 1) >> 1) + (r <= 62 ? 0x81 : 0xC1);
  int s2 = (r % 2 == 1) ? c + 0x3F + (c >= 64 ? 1 : 0) : c + 0x9E;
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

std::string EucOfCell(int r, int c) {
  return {static_cast<char>(0xA0 + r), static_cast<char>(0xA0 + c)};
}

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
// at every offset against the eight-byte steps of the copy loops; then
// longer ones, up to 400 bytes, whose blocks of 32 bytes stand at every
// place, far from the end and near it.
TEST(Walk, RandomTextsMatchCharacterByCharacter) {
  const std::string alphabet =
      "aZ0 \r\n\t\x01\x7E\x7F\x80\x81\x82\x9F\xA0\xA1\xB1\xDF\xE0\xEF\xF0\xFC\xFE\xFF"s;
  std::mt19937 pick(12345);
  for (int round = 0; round < 24000; ++round) {
    size_t length = 1 + pick() % (round < 20000 ? 64 : 400);
    std::string text;
    // Mostly plain bytes, so that runs of every length occur.
    int plain_share = static_cast<int>(pick() % 100);
    for (size_t i = 0; i < length; ++i) {
      char ch = static_cast<int>(pick() % 100) < plain_share ? static_cast<char>('A' + pick() % 26)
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
  const std::string filler =
      "\xA4\xA2"
      "ab\xB0\xA1\xB0\xA1"
      "c\xA4\xA2\xA4\xA2";
  for (const std::string& sequence :
       {"\xA1"
        "A"s,
        "\x7F"
        "A"s,
        "\x7F\xA1"s, "\xFF\xA1\xA1"s, "\x8E\xB1"s, "\x8F\xA1\xA1"s, "\xA1\xA1\xA1"s, "\x80\xA1"s,
        "\xA0\xA1"s, "\r\n"s, "\x82\xA0\r\n"s, "\xB1\xB1"s, "\xFB\xFC"s, "\xFA\xB1\xF0\xF0"s,
        "\x82\xF0\xA1"s, "\xF9"s, "\xFC\x4B\xFC"s}) {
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
// the eight-byte steps, and after texts of more than one and many blocks of
// 32 bytes.
TEST(Walk, EveryByteAtTheEnd) {
  std::string pairs;
  while (pairs.size() < 150)
    pairs +=
        "\xB0\xA1"
        "a";
  for (int b = 1; b < 256; ++b) {
    for (const std::string& head : {""s, "abcdefghijk"s,
                                    "\xB1"
                                    "abcdefghijk"s,
                                    pairs.substr(0, 40), pairs.substr(0, 41), pairs}) {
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

// clang-format off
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
// clang-format on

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
    std::optional<std::string> latin =
        Iconv(std::string(1, static_cast<char>(b)), "ISO-8859-1", "IBM500");
    if (!latin) continue;
    ASSERT_EQ(latin->size(), 1u);
    unsigned char code = static_cast<unsigned char>((*latin)[0]);
    EXPECT_EQ(EbcdicToAscii(static_cast<unsigned char>(b)), code < 0x80 ? code : -1)
        << "EBCDIC " << b;
    ++checked;
  }
  EXPECT_EQ(checked, 252);
  EXPECT_EQ(EbcdicToAscii(0x15), '\n');
  EXPECT_EQ(EbcdicToAscii(0x25), -1);
  EXPECT_EQ(EbcdicToAscii(0x6A), '|');
  EXPECT_EQ(EbcdicToAscii(0xBB), -1);
}

TEST(Ebcdic, LongInputSaturates) {
  std::string in(40000, '\xC1');
  std::vector<char> area = Area(in.size() + 1);
  EXPECT_EQ(EBC2ASC(in.c_str(), area.data()), 32767);
  EXPECT_EQ(std::string(area.data()), std::string(40000, 'A'));
  EXPECT_EQ(EBC2ASC("\xC1", nullptr), 0);
}

}  // namespace
}  // namespace talvix
