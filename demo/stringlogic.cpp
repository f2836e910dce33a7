// SPDX-License-Identifier: MIT
#include "stringlogic.h"

#include <QFile>

namespace talvixvf {

// Small computations without shared state, kept apart from the windows that show their results.
// Codes map to fixed texts with a default for unknown values, and the case mode steps 0, 1, 2, 0,
// with a mode outside that range also going to 0. The other functions work on raw bytes: they end
// a converted line, read a bounded first line, and find where a cut EUC text may end.
int NextCaseMode(int mode) { return mode >= 0 && mode < 2 ? mode + 1 : 0; }

QString CaseModeText(int mode) {
  switch (mode) {
    case 1:
      return QStringLiteral("大文字変換");
    case 2:
      return QStringLiteral("小文字変換");
    default:
      return QStringLiteral("無指定");
  }
}

QString TypesResultText(int result) {
  switch (result) {
    case 1:
      return QStringLiteral("文字列形式です");
    case -1:
      return QStringLiteral("整数文字列です");
    case -2:
      return QStringLiteral("実数値文字列です");
    default:
      return QStringLiteral("解析不能です");
  }
}

QString ExistsResultText(int result) {
  switch (result) {
    case 0:
      return QStringLiteral("存在します");
    case -1:
      return QStringLiteral("存在しません");
    default:
      return QStringLiteral("解析不能です");
  }
}

QByteArray ConvertedLine(const QByteArray& area) {
  // "AB", NUL, "CD" becomes "AB" and CR LF. An area without a NUL is taken whole.
  const qsizetype end = area.indexOf('\0');
  return (end < 0 ? area : area.left(end)) + "\r\n";
}

std::optional<FirstLine> ReadFirstLine(const QString& path, qsizetype limit) {
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // One read of a bounded block: the line is wanted only up to `limit` bytes,
  // so a file of one huge line is never read whole.
  QByteArray block = file.read(limit + 1);
  // An empty file is no error: it passes this check and gives an empty line.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  qsizetype end = block.size();
  for (qsizetype i = 0; i < block.size(); ++i)
    if (block[i] == '\r' || block[i] == '\n') {
      end = i;
      break;
    }
  // The one byte read beyond the limit tells a full line from a longer one. With limit 4, "abcd"
  // and a line end give end 4 and no cut; "abcde" gives end 5, so "abcd" is returned with cut set.
  return FirstLine{block.left(std::min(end, limit)), end > limit};
}

qsizetype EucCharacterStart(const QByteArray& euc) {
  qsizetype at = 0;
  while (at < euc.size()) {
    const auto lead = static_cast<unsigned char>(euc[at]);
    const qsizetype length = lead < 0x80 ? 1 : lead == 0x8F ? 3 : 2;
    // A character whose tail is missing is left out: for A4 A2 A4 the first pair moves to 2, the
    // next would need 4 of 3 bytes, and 2 is returned.
    if (at + length > euc.size()) break;
    at += length;
  }
  return at;
}

}  // namespace talvixvf
