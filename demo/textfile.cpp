// SPDX-License-Identifier: MIT
#include "textfile.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "codepage.h"

namespace talvixvf {
namespace {

// Turns the raw bytes of a text file into text with LF line ends, and such text back into bytes.
// On reading, the encoding is found by trial decoding and the line ends are counted on the bytes,
// before both are normalized away. On writing, the wanted line ends go in first, then the text is
// encoded piece by piece around its escapes. No result is kept here between the two, so the caller
// has to hand the encoding, line end and escape state from DecodeText on to EncodeText.
const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::EucJp:
      return "EUC-JP";
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::ShiftJis:
      break;
  }
  return "CP932";
}

// `bytes` from `from` to UTF-8; each byte that does not decode becomes
// "\xHH" and counts in `faults`. A sequence cut by the end counts only when
// `cutIsFault`.
QByteArray Decode(const QByteArray& bytes, const char* from, int& faults, bool cutIsFault) {
  return Recode(
      bytes, "UTF-8", from,
      [](unsigned char byte) {
        return "\\x" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
      },
      &faults, cutIsFault);
}

bool HasHighBytes(const QByteArray& bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

const QRegularExpression& EscapePattern() {
  // Fits what Decode writes for the bytes 80 to FF: two upper-case hex digits, the first 8 or
  // higher. So \x82 matches, while \x41 and \x8a stay ordinary text.
  static const QRegularExpression pattern(QStringLiteral("\\\\x([89A-F][0-9A-F])"));
  return pattern;
}

}  // namespace

QString EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::EucJp:
      return QStringLiteral("EUC-JP");
    case Encoding::Utf8:
      return QStringLiteral("UTF-8");
    case Encoding::ShiftJis:
      break;
  }
  return QStringLiteral("Shift-JIS (CP932)");
}

QString LineEndName(LineEnd lineEnd) {
  switch (lineEnd) {
    case LineEnd::CrLf:
      return QStringLiteral("CR LF");
    case LineEnd::Lf:
      return QStringLiteral("LF");
    case LineEnd::Cr:
      return QStringLiteral("CR");
    case LineEnd::None:
      break;
  }
  return QStringLiteral("改行なし");
}

Encoding DetectEncoding(const QByteArray& bytes) {
  if (!HasHighBytes(bytes)) return Encoding::ShiftJis;
  constexpr std::array<Encoding, 3> kOrder = {Encoding::Utf8, Encoding::EucJp, Encoding::ShiftJis};
  std::array<int, 3> faults{};
  for (size_t i = 0; i < kOrder.size(); ++i) {
    // The decoded text is dropped here, as just the count matters. The first encoding without a
    // fault wins, so the order in kOrder decides when several fit.
    Decode(bytes, IconvName(kOrder[i]), faults[i], false);
    if (faults[i] == 0) return kOrder[i];
  }
  // None is clean: the fewest faults, Shift-JIS first among equals.
  Encoding best = Encoding::ShiftJis;
  // All three counts are filled in by now. The strict comparison below keeps Shift-JIS on a tie:
  // faults of 3, 1, 1 give Shift-JIS, and 2, 1, 3 give EUC-JP.
  int fewest = faults[2];
  for (size_t i = 0; i < 2; ++i)
    if (faults[i] < fewest) {
      fewest = faults[i];
      best = kOrder[i];
    }
  return best;
}

DecodedText DecodeText(const QByteArray& bytes) {
  DecodedText decoded;
  decoded.encoding = DetectEncoding(bytes);

  qsizetype crlf = 0, lf = 0, cr = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Both bytes of a CR LF are consumed together, or its LF would count again as a lone one:
    // "a\r\nb\r" gives one CR LF and one CR.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++crlf;
      ++i;
    } else if (bytes[i] == '\n') {
      ++lf;
    } else if (bytes[i] == '\r') {
      ++cr;
    }
  }
  const qsizetype most = std::max({crlf, lf, cr});
  // On a tie CR LF goes before LF, and LF before CR. With no line end at all, lineEnd stays None.
  if (most > 0)
    decoded.lineEnd = most == crlf ? LineEnd::CrLf : most == lf ? LineEnd::Lf : LineEnd::Cr;
  decoded.mixedLineEnds = (crlf > 0) + (lf > 0) + (cr > 0) > 1;

  int faults = 0;
  // Unlike in detection, a character cut by the end is a fault here, so its bytes show as escapes
  // and can be written back.
  QString text = QString::fromUtf8(Decode(bytes, IconvName(decoded.encoding), faults, true));
  decoded.escapes = faults;
  // Bytes of the file that already read like an escape (ASCII is the same
  // in all three encodings).
  if (faults > 0)
    decoded.escapesAmbiguous =
        EscapePattern().match(QString::fromLatin1(bytes.constData(), bytes.size())).hasMatch();
  // CR LF has to go before the lone CR, or each CR LF would become two line ends.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  decoded.text = text;
  return decoded;
}

EncodedText EncodeText(const QString& text, Encoding encoding, LineEnd lineEnd, bool escapes) {
  QString lines = text;
  if (lineEnd == LineEnd::CrLf) lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (lineEnd == LineEnd::Cr) lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));

  EncodedText encoded;
  auto append = [&](const QString& piece) {
    int faults = 0;
    encoded.bytes += Recode(piece.toUtf8(), IconvName(encoding), "UTF-8", {}, &faults);
    // Later pieces are still encoded, but the first missing character is the one kept.
    if (faults > 0 && !encoded.missing) encoded.missing = FirstNotIn(piece, IconvName(encoding));
  };
  if (escapes) {
    qsizetype from = 0;
    auto it = EscapePattern().globalMatch(lines);
    while (it.hasNext()) {
      const QRegularExpressionMatch match = it.next();
      append(lines.mid(from, match.capturedStart() - from));
      // The byte goes in directly, past Recode, since alone it need not be valid in the encoding:
      // \x82 is appended as the single byte 0x82.
      encoded.bytes.append(static_cast<char>(match.captured(1).toInt(nullptr, 16)));
      from = match.capturedEnd();
    }
    append(lines.mid(from));
  } else {
    append(lines);
  }
  if (encoded.missing) encoded.bytes.clear();
  return encoded;
}

}  // namespace talvixvf
