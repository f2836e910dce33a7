// SPDX-License-Identifier: MIT
// Small functions on strings and 16-bit integers.
#pragma once

#include <cstdint>
#include <string_view>

#include "outcome.h"

namespace talvix {

int16_t Before(std::string_view text, std::string_view key, char* out);
int16_t After(std::string_view text, std::string_view key, char* out);
Outcome<int16_t> EntryName(std::string_view path, char* out, int16_t mode);
int16_t Types(char* text);
int16_t HighByte(int16_t value);
int16_t LowByte(int16_t value);
int16_t PackInt(int16_t high, int16_t low);

}  // namespace talvix
