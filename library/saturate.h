// SPDX-License-Identifier: MIT
// Counts as 16- and 32-bit results: a larger count is given as the largest
// value of the result.
#pragma once

#include <cstdint>

namespace talvix {

inline int16_t Saturate16(int64_t count) {
  return static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
}
inline int32_t Saturate32(int64_t count) {
  return static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
}

}  // namespace talvix
