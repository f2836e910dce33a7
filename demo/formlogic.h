// SPDX-License-Identifier: MIT
// The plain rules of the windows, kept out of the widgets: reading numbers
// from fields, blank fields, and captions built from a menu row.
#pragma once

#include <QString>
#include <cstdint>

namespace talvixvf {

// The decimal number the text starts with after leading blanks: an optional
// sign, digits, an optional fraction and an optional exponent. 0 when the
// text starts with none ("12abc" gives 12, "abc" gives 0).
double LeadingNumber(const QString& text);

// A number rounded to the nearest integer, halves to the even neighbour,
// and held to the range of the width (beyond it the nearest end).
std::int16_t ToShort(double value);
std::int32_t ToLong(double value);

// Empty or only ASCII blanks.
bool IsBlank(const QString& text);

// The caption of a file window opened from a menu row: the row button's
// caption, a blank, "(", the row's function label and ")".
QString FileWindowCaption(const QString& rowCaption, const QString& rowLabel);
// The caption of a string window: the row button's caption, "  （", the
// label, "）  " and "　動作試験".
QString StringWindowCaption(const QString& rowCaption, const QString& rowLabel);

}  // namespace talvixvf
