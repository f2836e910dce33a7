// SPDX-License-Identifier: MIT
// What the string and numeric windows compute apart from their widgets: the
// case mode of `Func4`, the texts beside `Types` and `Exists`, and the
// one-line files of the code-conversion windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvixvf {

// The case mode of `entryname` in `Func4`: 0 as is, 1 upper, 2 lower; each
// press of "変換ﾓｰﾄﾞ" moves to the next, 2 wraps to 0.
int NextCaseMode(int mode);
QString CaseModeText(int mode);

// What `TYP` shows beside the result of `Types`, and `EXIS` beside that of
// `Exists`.
QString TypesResultText(int result);
QString ExistsResultText(int result);

// The line `S2E` writes: the area's bytes up to its first NUL, then CR LF.
QByteArray ConvertedLine(const QByteArray& area);

// The first line of a file without its line end (CR LF, CR or LF), or
// nothing when the file cannot be opened or read. Only the first `limit`
// bytes of the line are kept; `cut` tells that it was longer.
struct FirstLine {
  QByteArray bytes;
  bool cut = false;
};
std::optional<FirstLine> ReadFirstLine(const QString& path, qsizetype limit);

// The length of the longest start of `euc` that ends between two EUC
// characters (a byte below 0x80, a pair of bytes from 0xA1, 0x8E and one
// byte, 0x8F and two bytes).
qsizetype EucCharacterStart(const QByteArray& euc);

}  // namespace talvixvf
