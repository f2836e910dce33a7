// The record-by-record join of two files, over raw records and the separator
// state that the merge calls share.
#pragma once

#include <cstdint>

namespace talvix {

int32_t AddFiles(const char* base, const char* join, const char* result, int16_t start,
                 int16_t mode);

int32_t InsColFiles(const char* file, int16_t mode);

}  // namespace talvix
