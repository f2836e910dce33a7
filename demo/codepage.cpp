// SPDX-License-Identifier: MIT
#include "codepage.h"

#include <iconv.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <string_view>

namespace talvixvf {
namespace {

// One conversion through iconv. `onBadInput` is written for each input
// sequence that the target lacks or that is not valid input; such a sequence
// skips one UTF-8 character of UTF-8 input, else one byte. `bad` counts them.
QByteArray Recode(const QByteArray& in, const char* to, const char* from,
                  const QByteArray& onBadInput, int* bad = nullptr) {
  QByteArray out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* src = const_cast<char*>(in.constData());
  size_t left = static_cast<size_t>(in.size());
  char buffer[4096];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one input character.
    out.append(onBadInput);
    if (bad) ++*bad;
    size_t step = 1;
    if (std::string_view(from) == "UTF-8") {
      const auto lead = static_cast<unsigned char>(*src);
      step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    step = std::min(step, left);
    src += step;
    left -= step;
  }
  char* dst = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buffer, static_cast<qsizetype>(dst - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

QByteArray ToShiftJis(const QString& text) { return Recode(text.toUtf8(), "CP932", "UTF-8", "?"); }

std::optional<char32_t> FirstNotInShiftJis(const QString& text) {
  int bad = 0;
  Recode(text.toUtf8(), "CP932", "UTF-8", {}, &bad);
  if (bad == 0) return std::nullopt;
  for (char32_t c : text.toUcs4()) {
    int faults = 0;
    Recode(QString::fromUcs4(&c, 1).toUtf8(), "CP932", "UTF-8", {}, &faults);
    if (faults > 0) return c;
  }
  return std::nullopt;
}

QString FromShiftJis(const QByteArray& bytes) {
  return QString::fromUtf8(Recode(bytes, "UTF-8", "CP932", "\xEF\xBF\xBD"));
}

QString AreaText(const QByteArray& area) {
  const qsizetype end = area.indexOf('\0');
  return FromShiftJis(end < 0 ? area : area.left(end));
}

QByteArray ToFileName(const QString& name) { return QFile::encodeName(name); }

}  // namespace talvixvf
