// SPDX-License-Identifier: MIT
// Text as it crosses into the library: Shift-JIS (CP932) for texts, the file
// system's own encoding for file names, and areas read up to their first NUL.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvixvf {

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
