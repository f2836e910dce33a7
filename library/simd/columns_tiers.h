// SPDX-License-Identifier: MIT
// The speed tiers of the column operations, each in a file of its own; each
// finds the same separator bits as the plain tier in columns.cpp, which
// offers a tier only where the processor can run it.
#pragma once

#include "columns.h"

namespace talvix::simd {

#if defined(__x86_64__) || defined(__i386__)
extern const ColumnTier kColumnsSse2;
extern const ColumnTier kColumnsAvx2;
#endif

}  // namespace talvix::simd
