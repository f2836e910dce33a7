// SPDX-License-Identifier: MIT
// Text as it crosses into the library: Shift-JIS (CP932) for texts, the file
// system's own encoding for file names, and areas read up to their first NUL.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace talvixvf {

// One conversion through iconv from `from` to `to`. Each input sequence
// that the target lacks or that is not valid input is replaced by what
// `onBad` gives for its first byte (nothing without `onBad`) and skips one
// UTF-8 character of UTF-8 input, else one byte; `faults` counts them. A
// sequence cut by the end of the input is a fault only when `cutIsFault`;
// otherwise it ends the conversion.
QByteArray Recode(const QByteArray& in, const char* to, const char* from,
                  const std::function<QByteArray(unsigned char)>& onBad, int* faults = nullptr,
                  bool cutIsFault = true);

// The first character of `text` that the iconv encoding `encoding` cannot
// hold, or nothing.
std::optional<char32_t> FirstNotIn(const QString& text, const char* encoding);

// A character as messages name it: "「€」（U+20AC）".
QString CharacterName(char32_t c);

// The text in CP932, converted with the C library's iconv. A character that
// CP932 lacks becomes "?"; the windows refuse such texts before they call
// (FirstNotInShiftJis).
QByteArray ToShiftJis(const QString& text);

// The first character of `text` that CP932 cannot hold, or nothing.
std::optional<char32_t> FirstNotInShiftJis(const QString& text);

// CP932 bytes as text. A byte sequence that is not CP932 becomes U+FFFD, one
// per byte, and the bytes after it are decoded as usual.
QString FromShiftJis(const QByteArray& bytes);

// The bytes of an area up to its first NUL, decoded from CP932.
QString AreaText(const QByteArray& area);

// A file name as the file system spells it (UTF-8 on Linux).
QByteArray ToFileName(const QString& name);

}  // namespace talvixvf
