// SPDX-License-Identifier: MIT
#include "formlogic.h"

#include <cmath>
#include <limits>

namespace talvixvf {
namespace {

// Clamps before the cast, because casting a double outside T's range is undefined; infinities end
// at the limits too.
template <typename T>
T RoundTo(double value) {
  // NaN fails both comparisons below and would reach the cast.
  if (std::isnan(value)) return 0;
  // 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(value);  // the default mode: halves to even
  if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(rounded);
}

}  // namespace

double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == QLatin1Char(' ')) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  auto digit = [&](qsizetype at) {
    return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
  };
  // One digit on either side of the point is enough: ".5" and "5." are numbers, "-" and "." are
  // not.
  bool digits = false;
  while (digit(i)) ++i, digits = true;
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    while (digit(i)) ++i, digits = true;
  }
  if (!digits) return 0;
  qsizetype end = i;
  // The exponent counts only if a digit follows: "12e" gives 12, "12e3x" gives 12000.
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      end = j;
    }
  }
  bool ok = false;
  const double value = text.mid(start, end - start).toDouble(&ok);
  // "1e999" therefore stays infinite, and ToLong turns it into 2147483647.
  if (!ok && !std::isinf(value)) return 0;  // an overflow keeps its infinity
  return value;
}

std::int16_t ToShort(double value) { return RoundTo<std::int16_t>(value); }
std::int32_t ToLong(double value) { return RoundTo<std::int32_t>(value); }

// An empty text never enters the loop and so counts as blank; tabs and full-width blanks do not.
bool IsBlank(const QString& text) {
  for (QChar c : text)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

QString FileWindowCaption(const QString& rowCaption, const QString& rowLabel) {
  return rowCaption + QStringLiteral(" (") + rowLabel + QStringLiteral(")");
}

QString StringWindowCaption(const QString& rowCaption, const QString& rowLabel) {
  return rowCaption + QStringLiteral("  （") + rowLabel + QStringLiteral("）  ") +
         QStringLiteral("　動作試験");
}

}  // namespace talvixvf
