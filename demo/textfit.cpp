// SPDX-License-Identifier: MIT
#include "textfit.h"

#include <algorithm>
#include <vector>

namespace talvixvf {
namespace {

// Breaks text into the lines that fit a given width, and measures how wide a text is when left
// unbroken. Both first split it at its own line breaks; a line that fits passes through untouched,
// and a wider one is cut into pieces and refilled greedily. Widths come solely from the caller's
// Measure, so the layout is tied to no particular font.
QStringList HardLines(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines.split(QLatin1Char('\n'));
}

QString WithoutBlanks(QString piece, bool front) {
  qsizetype begin = 0, end = piece.size();
  if (front)
    while (begin < end && IsBreakBlank(piece[begin])) ++begin;
  else
    while (end > begin && IsBreakBlank(piece[end - 1])) --end;
  return piece.mid(begin, end - begin);
}

// Kana, kanji, full-width forms and half-width katakana.
bool IsJapanese(QChar c) { return c.unicode() >= 0x2E80; }

// Marks that never begin a line, and marks that never end one.
bool ClosesLine(QChar c) {
  static const QString kClosing = QStringLiteral(
      "、。，．・：；？！）」』】〕ー～ぁぃぅぇぉっゃゅょァィゥェォッャュョ"
      "､｡｣ｰﾞﾟｧｨｩｪｫｬｭｮｯ");
  // Small kana are in the list too, so a pair such as きゃ is not parted.
  return kClosing.contains(c);
}
bool OpensLine(QChar c) { return QStringLiteral("（「『【〔｢").contains(c); }

// The places inside `word` where it may break between Japanese characters.
std::vector<QString> JapanesePieces(const QString& word) {
  std::vector<QString> pieces;
  qsizetype start = 0;
  for (qsizetype i = 1; i < word.size(); ++i) {
    const QChar before = word[i - 1], after = word[i];
    // Blanks in front stay with the first character of the word. The ideographic space lies above
    // 0x2E80, so without this test a cut could fall right behind it.
    if (IsBreakBlank(before)) continue;
    if (!IsJapanese(before) && !IsJapanese(after)) continue;
    // The cut positions follow from the pair on either side: 日本、A1 gives 日, then 本、, then A1.
    if (ClosesLine(after) || OpensLine(before)) continue;
    pieces.push_back(word.mid(start, i - start));
    start = i;
  }
  pieces.push_back(word.mid(start));
  return pieces;
}

// One line broken greedily: a line grows piece by piece (a word with the
// blanks in front of it) while it fits.
void Wrap(const QString& line, int width, const Measure& measure, Breaks breaks, QStringList& out) {
  std::vector<QString> pieces;
  for (qsizetype i = 0; i < line.size();) {
    qsizetype j = i;
    while (j < line.size() && IsBreakBlank(line[j])) ++j;
    while (j < line.size() && !IsBreakBlank(line[j])) ++j;
    const QString word = line.mid(i, j - i);
    // The blanks in front do not count, since they vanish if the word starts a new line.
    if (breaks == Breaks::Japanese && measure(WithoutBlanks(word, true)) > width) {
      for (const QString& piece : JapanesePieces(word)) pieces.push_back(piece);
    } else {
      pieces.push_back(word);
    }
    i = j;
  }
  QString current;
  for (const QString& piece : pieces) {
    // The test for empty lets a piece wider than the box onto a line of its own, instead of
    // putting out an empty line before it. With one unit a character and width 4, "ab cd" gives
    // "ab" and "cd", as the joined text measures 5.
    if (!current.isEmpty() && measure(current + piece) > width) {
      out << WithoutBlanks(current, false);
      current = WithoutBlanks(piece, true);
    } else {
      current += piece;
    }
  }
  out << WithoutBlanks(current, false);
}

}  // namespace

Measure MeasureWith(const QFontMetrics& metrics) {
  // The metrics are captured by copy, so the Measure may outlive the argument.
  return [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

bool IsBreakBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

QStringList WrapAtBlanks(const QString& text, int width, const Measure& measure, Breaks breaks) {
  QStringList out;
  for (const QString& line : HardLines(text)) {
    // A line that fits keeps its blanks at both ends, and an empty one stays as an empty line.
    if (measure(line) <= width)
      out << line;
    else
      Wrap(line, width, measure, breaks, out);
  }
  return out;
}

int WidestLine(const QString& text, const Measure& measure) {
  int widest = 0;
  for (const QString& line : HardLines(text)) widest = std::max(widest, measure(line));
  return widest;
}

}  // namespace talvixvf
