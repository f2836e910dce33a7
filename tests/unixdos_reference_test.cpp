// SPDX-License-Identifier: MIT
// UNIXDOS against a plain reference path: the file's records taken one by
// one by the record rules applied a byte at a time, each record's text (cut
// at its first CR or LF) converted by the string conversion, then joined as
// the direction asks. The conversion in blocks of whole lines must give the
// same bytes and the same count for files of every shape, and for the
// sequences that end a block or stop it, at every place in a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "reference.h"

namespace talvix {
namespace {

using namespace std::string_literals;
using testing::Generated;
using testing::GeneratedFile;
using testing::GeneratedFiles;
using testing::GeneratedName;
using testing::ReadFile;
using testing::ReferenceRecords;
using testing::SameBytes;
using testing::Shape;
using testing::TempDir;

std::string LineTextOf(const std::string& record) {
  return record.substr(0, record.find_first_of("\r\n"));
}

std::string CutAtNul(std::string text) { return text.substr(0, text.find('\0')); }

// The UNIX form of a DOS file: each line's text from Shift-JIS, joined by LF.
std::string ReferenceToUnix(const std::string& file) {
  std::string out;
  bool first = true;
  for (const std::string& record : ReferenceRecords(file)) {
    const std::string text = LineTextOf(record);
    std::string euc(2 * text.size() + 2, '\0');
    euc.resize(ShiftJisToEuc(text, euc.data()));
    if (!first) out += '\n';
    out += CutAtNul(euc);
    first = false;
  }
  return out;
}

// The DOS form of a UNIX file: each line's text from EUC, its LFs (an invalid
// pair can give one) and its end stored as CR LF.
std::string ReferenceToDos(const std::string& file) {
  std::string out;
  for (const std::string& record : ReferenceRecords(file)) {
    const std::string text = LineTextOf(record);
    std::string sj(text.size() + 2, '\0');
    sj.resize(EucToShiftJis(text, sj.data()));
    for (char c : CutAtNul(sj)) {
      if (c == '\n') out += '\r';
      out += c;
    }
    out += "\r\n";
  }
  return out;
}

int Count16(const std::string& file) {
  return static_cast<int>(std::min<size_t>(ReferenceRecords(file).size(), 32767));
}

// EUC lines of random shape: plain bytes, pairs of JIS X 0208, half-width
// katakana, LF or CR LF at the end; rough files add what the blocks leave to
// the walk of one record: three-byte codes, bytes outside the pairs, kana
// prefixes before other bytes, leads at the end of a line, lone CRs, NULs,
// long lines, and on some seeds a 0x1A.
std::string GeneratedEuc(uint64_t seed, size_t bytes, bool rough) {
  std::mt19937_64 random(seed);
  auto below = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
  auto high = [&](size_t lo, size_t hi) { return static_cast<char>(lo + below(hi - lo + 1)); };
  std::string file;
  while (file.size() < bytes) {
    const bool odd = rough || below(40) == 0;
    size_t length = below(80);
    if (odd && below(15) == 0) length = 1000 + below(1200);
    std::string line;
    while (line.size() < length) {
      switch (below(odd ? 12 : 8)) {
        case 0:
        case 1:
          line += high(0xA1, 0xFE);
          line += high(0xA1, 0xFE);
          break;
        case 2:
          line += '\x8E';
          line += high(0xA1, 0xDF);
          break;
        case 3:
          line += ',';
          break;
        case 4:
        case 5:
        case 6:
          line += high('0', 'z');
          break;
        case 7:
          line += "99";
          break;
        case 8:
          line += "\x8F"s + high(0xA1, 0xFE) + high(0xA1, 0xFE);
          break;
        case 9:
          line += "\x7F\x80\xA0\xFF\x8E"s.substr(below(5), 1);
          break;
        case 10:
          line += "\x8E"s + high('a', 'z');
          break;
        default:
          line += "\r\0\xA4"s.substr(below(3), 1);
          break;
      }
    }
    file += line;
    file += odd && below(4) == 0 ? "\r\n" : below(30) == 0 ? "\r\n" : "\n";
    if (odd && below(10) == 0) file += "\r";
  }
  if (rough && seed % 3 == 0) file.insert(file.size() - below(2000) - 1, 1, '\x1a');
  if (seed % 2 == 0) file += "\xB0\xA1 last line without its line end";
  return file;
}

class UnixDosReference : public ::testing::TestWithParam<Generated> {
 protected:
  TempDir dir_;
};

TEST_P(UnixDosReference, DosFileToUnix) {
  const std::string file = GeneratedFile(GetParam().seed, 600 * 1024, GetParam().shape);
  const std::string in = dir_.Write("in.txt", file);
  const std::string out = dir_ / "out.txt";
  EXPECT_EQ(UnixDos(in.c_str(), out.c_str(), 0).value, Count16(file));
  EXPECT_TRUE(SameBytes(ReadFile(out), ReferenceToUnix(file)));
}

TEST_P(UnixDosReference, UnixFileToDos) {
  const std::string file =
      GeneratedEuc(GetParam().seed, 600 * 1024, GetParam().shape == Shape::kRough);
  const std::string in = dir_.Write("in.txt", file);
  const std::string out = dir_ / "out.txt";
  EXPECT_EQ(UnixDos(in.c_str(), out.c_str(), 1).value, Count16(file));
  EXPECT_TRUE(SameBytes(ReadFile(out), ReferenceToDos(file)));
}

INSTANTIATE_TEST_SUITE_P(Generated, UnixDosReference, ::testing::ValuesIn(GeneratedFiles(21, 24)),
                         GeneratedName);

// One file whose lines put a sequence at every place against the 32-byte
// blocks: after a prefix of 0 to 70 bytes of pairs, kana and letters, and
// before the same text again. Among the sequences are pairs and kana across
// a block's end, line ends in all their forms, and what stops the blocks.
TEST(UnixDosSequences, AtEveryPlaceOfABlock) {
  const std::string sjis_filler =
      "\x82\xA0"
      "ab\xB1\xB2\x88\x9F"
      "c,\xE0\x40\xDF"
      "1";
  const std::string euc_filler =
      "\xA4\xA2"
      "ab\x8E\xB1\x8E\xB2\xB0\xA1"
      "c,\xD0\xA1"
      "1";
  // clang-format off
  const std::vector<std::string> sjis_sequences = {
      "\x82\xA0"s, "\xB1\xB1"s, "\r\n"s, "\n"s, "\r\r\n"s, "\x82\r\n"s, "\x82\n"s, "\x81\xFE"s,
      "\x81\x7F"s, "\x81,"s, "\x80\xA0\xF0\xFF"s, "\r"s, "\x82\xA0\r\n\r\n"s, "\r\n\r\n\r\n"s,
      // User-defined and IBM extension characters, a lead 0xF0-0xFC as the
      // second byte of a character, and one before the line end.
      "\xFB\xFC"s, "\xFA\xB1\xF0\x40"s, "\x82\xF0\xFC\x4B"s, "\xF9\r\n"s, "\xFC\xFC\xFC"s};
  // clang-format on
  const std::vector<std::string> euc_sequences = {"\xA4\xA2"s,
                                                  "\x8E\xB1"s,
                                                  "\n"s,
                                                  "\r\n"s,
                                                  "\r"s,
                                                  "\xA4\n"s,
                                                  "\x8E\n"s,
                                                  "\x8E"
                                                  "a"s,
                                                  "\x8F\xA1\xA1"s,
                                                  "\x7F"s,
                                                  "\xA1\x6B"s,
                                                  "\xFF\xA1"s,
                                                  "\n\n\n"s,
                                                  "\xA4\xA2\x8E"s};
  for (bool to_dos : {false, true}) {
    const std::string& filler = to_dos ? euc_filler : sjis_filler;
    const std::string end = to_dos ? "\n" : "\r\n";
    std::string file;
    for (const std::string& sequence : to_dos ? euc_sequences : sjis_sequences) {
      for (size_t at = 0; at <= 70; ++at) {
        std::string prefix;
        while (prefix.size() < at) prefix += filler;
        file += prefix.substr(0, at) + sequence + filler + filler + end;
        file += filler.substr(0, at % filler.size()) + end;  // moves the next line along
      }
    }
    TempDir dir;
    const std::string in = dir.Write("in.txt", file);
    const std::string out = dir / "out.txt";
    EXPECT_EQ(UnixDos(in.c_str(), out.c_str(), to_dos ? 1 : 0).value, Count16(file)) << to_dos;
    EXPECT_TRUE(SameBytes(ReadFile(out), to_dos ? ReferenceToDos(file) : ReferenceToUnix(file)))
        << to_dos;
  }
}

// Lines of 1000 to 1026 bytes, at every place against the blocks: those up to
// the record limit arrive whole, longer ones in pieces.
TEST(UnixDosSequences, LinesAroundTheRecordLimit) {
  for (bool to_dos : {false, true}) {
    const std::string pair = to_dos ? "\xB0\xA1" : "\x88\x9F";
    const std::string end = to_dos ? "\n" : "\r\n";
    std::string file;
    for (size_t shift = 0; shift < 32; ++shift) {
      for (size_t length = 1000; length <= 1026; ++length) {
        std::string line = std::string(shift, 'a') + end;
        while (line.size() < length + shift + end.size())
          line += (line.size() % 7 == 0) ? pair : "x";
        file += line.substr(0, shift + end.size()) + line.substr(shift + end.size(), length) + end;
      }
    }
    TempDir dir;
    const std::string in = dir.Write("in.txt", file);
    const std::string out = dir / "out.txt";
    EXPECT_EQ(UnixDos(in.c_str(), out.c_str(), to_dos ? 1 : 0).value, Count16(file)) << to_dos;
    EXPECT_TRUE(SameBytes(ReadFile(out), to_dos ? ReferenceToDos(file) : ReferenceToUnix(file)))
        << to_dos;
  }
}

}  // namespace
}  // namespace talvix
