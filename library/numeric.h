// SPDX-License-Identifier: MIT
// Numeric summaries of lists of numbers, and the decimal text they read and
// write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "outcome.h"

namespace talvix {

Outcome<int16_t> Statistic(char* data, char* ratios, char* summary, int16_t mode, int16_t log);
Outcome<int16_t> StandardDev(const char* file, char* out);

// `value` as fixed-point text with `decimals` digits after the point: its
// magnitude in decimal rounded to 16 significant digits, that rounded half up
// (away from zero) to `decimals` places, a minus sign when the value is below
// zero, integer digits without leading zeros (one 0 below 1), the point, the
// decimals. No exponent, no grouping, no plus sign; the process's locale plays
// no part. A value that is not finite gives "inf", "-inf" or "nan".
std::string FormatDecimal(double value, int decimals);

// The number at the start of `text`: white space skipped, then the longest
// prefix of the form [sign] digits [. digits] [e [sign] digits] (digits on at
// least one side of the point). No such prefix gives 0; "inf", "nan" and
// hexadecimal forms are no numbers ("0x10" reads as 0). A magnitude too large
// for a double reads as infinity, one too small as 0. The locale plays no part.
double ReadDecimal(std::string_view text);

}  // namespace talvix
