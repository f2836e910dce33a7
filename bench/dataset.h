// SPDX-License-Identifier: MIT
// The benchmark data: comma-separated lines of Japanese text, built from a
// seed so that every run on every machine sees the same bytes.
//
// Each line has 6 to 8 columns: a record number, a code that often holds
// "99", a word of two to five kanji (column 3, the one the column benchmarks
// work on), a word of half-width katakana, an amount, a word of hiragana with
// digits, and on some lines a kanji-and-katakana word and a date. No field
// holds a blank, a comma, a backslash or a tilde, so field splitting and the
// code conversions of every tool see the same text.
//
// Every double-byte character is a cell of JIS X 0208 (hiragana of row 4,
// kanji of rows 16 to 46) and is written in both encodings at once:
//   EUC:        row + 0xA0, cell + 0xA0
//   Shift-JIS:  lead (row - 1) / 2 + 0x81 (rows 1-62) or + 0xC1 (rows 63-94);
//               trail cell + 0x3F (odd row, cells 1-63), cell + 0x40 (odd
//               row, cells 64-94), cell + 0x9E (even row)
// Half-width katakana 0xA1-0xDF is one byte in Shift-JIS and 0x8E, byte in EUC.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace talvix::bench {

// A small fast generator with a fixed sequence for a given seed.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from `low` to `high`, both included.
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
  }

 private:
  uint64_t state_;
};

// One line in both encodings, each without its line end.
struct Line {
  std::string sjis;
  std::string euc;
};

class LineMaker {
 public:
  explicit LineMaker(uint64_t seed) : random_(seed) {}

  // The line with record number `number`; `columns` of 0 picks 6 to 8.
  void Make(uint64_t number, Line& line, int columns = 0) {
    line.sjis.clear();
    line.euc.clear();
    if (columns == 0) columns = random_.Between(6, 8);
    for (int c = 1; c <= columns; ++c) {
      if (c > 1) Ascii(line, ",");
      switch (c) {
        case 1:
          Number(line, number, 7);
          break;
        case 2:
          Code(line);
          break;
        case 3:
          Kanji(line, random_.Between(2, 5));
          break;
        case 4:
          Katakana(line, random_.Between(3, 8));
          break;
        case 5:
          Digits(line, random_.Between(1, 7));
          break;
        case 6:
          Hiragana(line, random_.Between(1, 3));
          Digits(line, random_.Between(1, 3));
          break;
        case 7:
          Kanji(line, random_.Between(1, 3));
          Katakana(line, random_.Between(1, 3));
          break;
        default:
          Date(line);
          break;
      }
    }
  }

  // A shorter line for the second file of a join: number, kanji, digits.
  void MakeShort(uint64_t number, Line& line) {
    line.sjis.clear();
    line.euc.clear();
    Number(line, number, 7);
    Ascii(line, ",");
    Kanji(line, random_.Between(1, 4));
    Ascii(line, ",");
    Code(line);
  }

 private:
  static void Ascii(Line& line, const std::string& text) {
    line.sjis += text;
    line.euc += text;
  }
  void Number(Line& line, uint64_t number, int width) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    Ascii(line, text);
  }
  void Digits(Line& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random_.Between(0, 9));
    Ascii(line, text);
  }
  // Four to six digits, with "99" inside on about a third of the lines.
  void Code(Line& line) {
    Digits(line, random_.Between(1, 3));
    if (random_.Between(0, 2) == 0) Ascii(line, "99");
    Digits(line, random_.Between(1, 3));
  }
  void Date(Line& line) {
    char text[16];
    std::snprintf(text, sizeof text, "2026-%02d-%02d", random_.Between(1, 12),
                  random_.Between(1, 28));
    Ascii(line, text);
  }
  static void Cell(Line& line, int row, int cell) {
    line.euc += static_cast<char>(row + 0xA0);
    line.euc += static_cast<char>(cell + 0xA0);
    int lead = (row - 1) / 2 + (row <= 62 ? 0x81 : 0xC1);
    int trail = (row % 2 == 1) ? cell + (cell <= 63 ? 0x3F : 0x40) : cell + 0x9E;
    line.sjis += static_cast<char>(lead);
    line.sjis += static_cast<char>(trail);
  }
  void Kanji(Line& line, int count) {
    for (int i = 0; i < count; ++i) Cell(line, random_.Between(16, 46), random_.Between(1, 94));
  }
  void Hiragana(Line& line, int count) {
    for (int i = 0; i < count; ++i) Cell(line, 4, random_.Between(1, 83));
  }
  void Katakana(Line& line, int count) {
    for (int i = 0; i < count; ++i) {
      char byte = static_cast<char>(random_.Between(0xA6, 0xDD));
      line.sjis += byte;
      line.euc += '\x8E';
      line.euc += byte;
    }
  }

  Random random_;
};

}  // namespace talvix::bench
