// SPDX-License-Identifier: MIT
// Text files as the text viewer reads and saves them: the encoding told by
// which of Shift-JIS (CP932), EUC-JP and UTF-8 decodes the bytes cleanly,
// the line ends, and bytes that none decodes shown as escapes "\xHH".
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvixvf {

enum class Encoding { ShiftJis, EucJp, Utf8 };
enum class LineEnd { CrLf, Lf, Cr, None };

// "Shift-JIS (CP932)", "EUC-JP", "UTF-8"; "CR LF", "LF", "CR", "改行なし".
QString EncodingName(Encoding encoding);
QString LineEndName(LineEnd lineEnd);

// The encoding of `bytes`: UTF-8 when they hold more than ASCII and decode
// as UTF-8, else EUC-JP when they decode as EUC-JP, else Shift-JIS when they
// decode as CP932; of bytes that none decodes cleanly, the one with the
// fewest faults (Shift-JIS first among equals). Plain ASCII is Shift-JIS. A
// character cut by the end of `bytes` is no fault.
Encoding DetectEncoding(const QByteArray& bytes);

struct DecodedText {
  QString text;  // lines ended by LF
  Encoding encoding = Encoding::ShiftJis;
  LineEnd lineEnd = LineEnd::None;
  bool mixedLineEnds = false;  // more than one kind; `lineEnd` is the most used
  int escapes = 0;             // bytes shown as "\xHH"
  // The file itself holds text that reads like an escape: its escapes could
  // not be told apart on saving.
  bool escapesAmbiguous = false;
};

DecodedText DecodeText(const QByteArray& bytes);

struct EncodedText {
  QByteArray bytes;
  std::optional<char32_t> missing;  // the first character the encoding lacks
};

// The text as a file in `encoding` with `lineEnd` after each line but the
// last (LF in the text), and with `escapes` each "\xHH" of 80 to FF back as
// its byte. `bytes` is empty when a character is missing.
EncodedText EncodeText(const QString& text, Encoding encoding, LineEnd lineEnd, bool escapes);

}  // namespace talvixvf
