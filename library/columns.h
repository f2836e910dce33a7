// Column operations: remove, quote or clip one column of every line.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvix {

int32_t CutColFiles(const char* source, const char* result, int16_t column, int16_t mode);

int32_t QuoteFiles(const char* source, const char* result, std::string_view selection,
                   int16_t mode, int16_t quote_kind, int16_t overwrite);

int32_t Dextract(const char* source, const char* clip, int16_t column, int16_t mode);

}  // namespace talvix
