// SPDX-License-Identifier: MIT
// Tiers in test names and failure messages: by their names. Every test file
// that prints a tier includes this, so that all of them print it alike.
#pragma once

#include <ostream>

#include "cpu.h"

namespace talvix::cpu {

inline void PrintTo(Tier tier, std::ostream* os) { *os << TierName(tier); }

}  // namespace talvix::cpu
