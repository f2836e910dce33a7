// Numeric summaries of lists of numbers.
#pragma once

#include <cstdint>
#include <string>

namespace talvix {

int16_t Statistic(char* data, char* ratios, char* summary, int16_t mode, int16_t log);
int16_t StandardDev(const char* file, char* out);

}  // namespace talvix
