// SPDX-License-Identifier: MIT
// The terminal's encoding: texts typed in UTF-8 reach the library in its own
// encodings (CP932, EUC-JP, EBCDIC), and the texts it gives back reach the
// terminal in UTF-8. File names and file contents are never converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvix::cli {

// True when the locale the environment names is a UTF-8 one: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty decides, by its
// codeset ("ja_JP.UTF-8", "C.utf8"). None of them set means the C locale.
bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang);

// `text` converted from the encoding `from` to `to` (names as iconv knows
// them); nothing when a byte sequence has no counterpart or the conversion
// is unknown. Nothing is ever replaced by a question mark.
std::optional<std::string> Recode(std::string_view text, const char* to, const char* from);

}  // namespace talvix::cli
