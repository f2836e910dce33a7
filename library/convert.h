// SPDX-License-Identifier: MIT
// Code conversions: Shift-JIS and EUC, EBCDIC to ASCII, UNIX and DOS files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "outcome.h"

namespace talvix {

// The exports: the converted text and its NUL in `out`, the length as a
// 16-bit result (longer results are given as 32767); 0 for an empty input,
// which leaves `out` untouched.
int16_t Sj2Euc(std::string_view text, char* out);
int16_t Euc2Sj(std::string_view text, char* out);
int16_t Ebc2Asc(std::string_view text, char* out);
Outcome<int16_t> UnixDos(const char* source, const char* result, int16_t direction);

// The conversions proper, for texts of any length: the bytes written to `out`
// (no NUL added). A lead byte that ends `text` is paired with a zero byte, as
// the NUL behind a text would be. `out` must hold 2 * size + 1 bytes for
// Shift-JIS to EUC and size + 1 for EUC to Shift-JIS.
size_t ShiftJisToEuc(std::string_view text, char* out);
size_t EucToShiftJis(std::string_view text, char* out);

// The ASCII code of an EBCDIC byte, or -1 when it has none.
int16_t EbcdicToAscii(unsigned char c);

}  // namespace talvix
