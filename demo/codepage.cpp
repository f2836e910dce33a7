// SPDX-License-Identifier: MIT
#include "codepage.h"

#include <iconv.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>

namespace talvixvf {
// Converts between Qt strings and the byte encodings at the library's border, with the iconv loop
// below at the centre. Each pass fills a fixed buffer and appends it to the result; a bad sequence
// is counted, replaced through `onBad` and stepped over, so one fault does not end the conversion.
// The Shift-JIS functions choose the encodings and the substitute, while FirstNotIn discards the
// output and reads only the fault count. A conversion iconv does not know gives an empty result
// with zero faults.
QByteArray Recode(const QByteArray& in, const char* to, const char* from,
                  const std::function<QByteArray(unsigned char)>& onBad, int* faults,
                  bool cutIsFault) {
  if (faults) *faults = 0;
  QByteArray out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* src = const_cast<char*>(in.constData());
  size_t left = static_cast<size_t>(in.size());
  char buffer[16384];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    // The buffer was merely full. `src` and `left` have moved on, so the next pass continues with
    // an empty buffer.
    if (errno == E2BIG) continue;
    if (errno == EINVAL && !cutIsFault) break;
    // EILSEQ or EINVAL: skip one input character.
    if (onBad) out.append(onBad(static_cast<unsigned char>(*src)));
    if (faults) ++*faults;
    size_t step = 1;
    if (std::string_view(from) == "UTF-8") {
      const auto lead = static_cast<unsigned char>(*src);
      // The lead byte tells the length, so "€" (E2 82 AC) is skipped as 3 bytes and gives one
      // substitute instead of three.
      step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    // A character cut by the end of the input has fewer bytes than its lead byte promises; without
    // the limit `left` would wrap around.
    step = std::min(step, left);
    src += step;
    left -= step;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  size_t room = sizeof buffer;
  // Without input, iconv writes the bytes that bring a stateful target back to its initial state;
  // CP932 and UTF-8 need none.
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buffer, static_cast<qsizetype>(dst - buffer));
  iconv_close(cd);
  return out;
}

namespace {

QByteArray Question(unsigned char) { return "?"; }
QByteArray Replacement(unsigned char) { return "\xEF\xBF\xBD"; }

}  // namespace

// The whole text is tried first, so a text that fits costs one conversion. Only after a fault is
// each code point converted alone to find the culprit; Recode zeroes `faults` on entry, so the
// count always concerns the current one.
std::optional<char32_t> FirstNotIn(const QString& text, const char* encoding) {
  int faults = 0;
  Recode(text.toUtf8(), encoding, "UTF-8", {}, &faults);
  if (faults == 0) return std::nullopt;
  for (char32_t c : text.toUcs4()) {
    Recode(QString::fromUcs4(&c, 1).toUtf8(), encoding, "UTF-8", {}, &faults);
    if (faults > 0) return c;
  }
  return std::nullopt;
}

QString CharacterName(char32_t c) {
  // The number is padded to four hex digits, so "A" gives U+0041. Both values go into one arg
  // call, so a "%" as the character is not taken for a place marker.
  return QStringLiteral("「%1」（U+%2）")
      .arg(QString::fromUcs4(&c, 1),
           QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
}

QByteArray ToShiftJis(const QString& text) {
  return Recode(text.toUtf8(), "CP932", "UTF-8", Question);
}

std::optional<char32_t> FirstNotInShiftJis(const QString& text) {
  return FirstNotIn(text, "CP932");
}

QString FromShiftJis(const QByteArray& bytes) {
  return QString::fromUtf8(Recode(bytes, "UTF-8", "CP932", Replacement));
}

// Cut before decoding, so the zero padding never becomes text: "AB\0\0" decodes two bytes. An area
// without a NUL is decoded whole.
QString AreaText(const QByteArray& area) {
  const qsizetype end = area.indexOf('\0');
  return FromShiftJis(end < 0 ? area : area.left(end));
}

QByteArray ToFileName(const QString& name) { return QFile::encodeName(name); }

}  // namespace talvixvf
