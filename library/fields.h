// SPDX-License-Identifier: MIT
// The field model: a line as a row of comma- or blank-separated fields.
//
// A blank is the byte 0x20 and nothing else. The separators and end marks
// used here (0x00, 0x0A, 0x0D, 0x20, 0x2C) never occur as the second byte of a
// Shift-JIS double-byte character, so no routine here tracks lead bytes.
//
// Comma mode (mode 1): the text ends at its first CR, LF or NUL; fields lie
// between commas, empty ones included; a field is delivered with its outer
// blanks removed, and a field of blanks only as it is.
//
// Blank mode (every other mode): the text is first normalised in place
// (NormaliseBlankText); fields are maximal runs of bytes other than blank,
// NUL, CR and LF, walked over the text's length before normalising. A field
// ended by a blank counts at once; a final field ended by NUL, CR or LF ends
// the walk and counts only as the field after the counted ones.
//
// There are no length limits: every text is handled whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "outcome.h"

namespace talvix {

// What ExtractField delivers: its result (0 found, 1 not found or nothing to
// split) and the text that CopyPadded writes into the output area (the empty
// view writes nothing, so the area stays the empty text).
struct Field {
  int16_t result;
  std::string_view text;
};

// Field `n` (1-origin; numbers below 1 read as 1) of the NUL-terminated
// `text`. In blank mode `text` is normalised in place; the returned view may
// point into it.
Field ExtractField(int16_t mode, int16_t n, char* text);

// Writes a field into a caller's area as ExtractField's callers see it: the
// empty text first, then the field followed by three zero bytes.
void DeliverField(const Field& field, char* out);

// EXTRACT: field `n` of `text` delivered into `out`; 0, or 1 when the text
// has no such field (a refusal of `n`).
Outcome<int16_t> Extract(int16_t mode, int16_t n, char* text, char* out);

// Removes leading and trailing blanks of the NUL-terminated `text` in place
// and returns the new length; a text of blanks only is left as it is and gives
// 0. CR and LF count as non-blank.
size_t TrimBlanks(char* text);

// The trimmed view of `text`, as TrimBlanks would leave it (a view of blanks
// only stays whole).
std::string_view TrimmedView(std::string_view text);

// Blank-mode preparation in place: the text from its first non-blank byte,
// without trailing blanks, moved to the start and ended by a NUL. A text that
// is one non-blank byte, alone or followed by blanks, and a text of blanks
// only, are left entirely unchanged. Bytes behind the new NUL keep what they
// held. Returns the length of the text as it now stands.
size_t NormaliseBlankText(char* text);

// Writes each byte of `src` followed by three zero bytes, so `dst` receives
// the text and three zero bytes; an empty `src` leaves `dst` untouched.
void CopyPadded(std::string_view src, char* dst);

}  // namespace talvix
