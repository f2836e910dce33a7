// SPDX-License-Identifier: MIT
// Text laid out the way the program shows it: lines broken only at blanks,
// never inside a word or between two kanji, and the measures that tell
// whether a text fits a box.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <functional>

namespace talvixvf {

// The width of a piece of text on one line, in pixels.
using Measure = std::function<int(const QString&)>;
Measure MeasureWith(const QFontMetrics& metrics);

// A blank where a line may break: the ASCII blank and the ideographic space.
bool IsBreakBlank(QChar c);

enum class Breaks {
  Blanks,    // only at blanks: help and notice boxes
  Japanese,  // also between Japanese characters of a word too wide: labels
};

// The lines of `text` as shown in `width` pixels. A line break (CR, CR LF or
// LF) always ends a line; a line wider than `width` breaks at its last
// blank that keeps the piece inside `width`, and the blanks at the break
// are not shown. A word wider than `width` stays whole on a line of its own;
// with Breaks::Japanese such a word breaks between Japanese characters, but
// never inside a run of Latin letters, digits and signs (a number, a name),
// before a closing mark or after an opening one.
QStringList WrapAtBlanks(const QString& text, int width, const Measure& measure,
                         Breaks breaks = Breaks::Blanks);

// The width of the widest line of `text`, lines ended only by line breaks.
int WidestLine(const QString& text, const Measure& measure);

}  // namespace talvixvf
