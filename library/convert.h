// Code conversions: Shift-JIS and EUC, EBCDIC to ASCII, UNIX and DOS files.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvix {

int16_t Sj2Euc(std::string_view text, char* out);
int16_t Euc2Sj(std::string_view text, char* out);
int16_t Ebc2Asc(std::string_view text, char* out);
int16_t UnixDos(const char* source, const char* result, int16_t direction);

}  // namespace talvix
